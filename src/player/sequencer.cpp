#include "player/sequencer.h"

#include "player/synthEngine.h"
#include "smf/playLength.h"

#include <algorithm>

namespace player {

SequencerDevice::SequencerDevice() = default;

// Destroying the engine stops the audio at once and joins its thread.
SequencerDevice::~SequencerDevice() = default;

void SequencerDevice::command(const char* name)
{
    m_lastCommand = QString::fromLatin1(name);
    m_error = NoError;
    m_errorText.clear();
}

void SequencerDevice::fail(Error code, const std::string& message)
{
    m_error = code;
    m_errorText = QStringLiteral("Sequencer: ") + QString::fromStdString(message);
}

void SequencerDevice::close()
{
    command("Close");
    m_song.reset();
    m_from.reset();
    if (m_engine)
        m_engine->load(nullptr);
}

void SequencerDevice::open()
{
    command("Open");
    // Opening replaces whatever was open, as Close would.
    m_song.reset();
    m_from.reset();
    if (m_engine)
        m_engine->load(nullptr);

    if (m_deviceType.compare(QLatin1String("Sequencer"), Qt::CaseInsensitive) != 0) {
        fail(ErrDeviceType, "Unknown device type \"" + m_deviceType.toStdString() + "\".");
        return;
    }
    if (m_fileName.isEmpty()) {
        fail(ErrNoFileName, "No file name was given.");
        return;
    }
    std::string bytes, why;
    if (!smf::readWholeFile(m_fileName, bytes, why)) {
        fail(ErrFileUnreadable, why);
        return;
    }
    std::shared_ptr<const PlaySong> song = makePlaySong(std::move(bytes), why);
    if (!song) {
        fail(ErrNotPlayable, why);
        return;
    }
    if (!m_engine) {
        m_engine = SynthEngine::create(why);
        if (!m_engine) {
            fail(ErrSynthesizer, why);
            return;
        }
    }
    m_song = song;
    m_engine->load(song);
}

void SequencerDevice::play()
{
    command("Play");
    if (!m_song) {
        fail(ErrNotOpen, "No file is open.");
        return;
    }
    // The start position is taken within the song (a length is never
    // negative), so the engine always gets a time it can seek to.
    std::optional<int64_t> fromUs;
    if (m_from)
        fromUs = std::clamp<int64_t>(*m_from, 0, m_song->lengthMs) * 1000;
    m_from.reset();
    m_engine->play(fromUs);
}

void SequencerDevice::pause()
{
    command("Pause");
    if (!m_song) {
        fail(ErrNotOpen, "No file is open.");
        return;
    }
    m_engine->pauseToggle();
}

void SequencerDevice::stop()
{
    command("Stop");
    if (m_engine)
        m_engine->stop();
}

int64_t SequencerDevice::length() const
{
    return m_song ? m_song->lengthMs : 0;
}

int64_t SequencerDevice::position() const
{
    if (!m_song || !m_engine)
        return 0;
    // The song's current tick, through the tempo map: at the end of the
    // song this is the last tick, so position and length are then equal.
    if (m_engine->state() == SynthEngine::State::Ended)
        return m_song->lengthMs;
    const uint64_t tick = std::min(m_song->tempo.tickAt(m_engine->positionUs()), m_song->endTick);
    const int64_t ms = m_song->tempo.milliseconds(tick);
    // Position equal to length means "ran out" to the player: while the
    // last events are still being sent, and within the final millisecond,
    // the song is not over yet.
    return m_song->lengthMs > 0 ? std::min(ms, m_song->lengthMs - 1) : ms;
}

bool SequencerDevice::isPlaying() const
{
    return m_song && m_engine && m_engine->state() == SynthEngine::State::Playing;
}

bool SequencerDevice::isPaused() const
{
    return m_song && m_engine && m_engine->state() == SynthEngine::State::Paused;
}

float SequencerDevice::outputLevel() const
{
    return m_engine ? m_engine->level() : 0.0f;
}

QString SequencerDevice::audioOutput() const
{
    return m_engine ? m_engine->output() : QString();
}

} // namespace player
