#include "player/sequencer.h"

#include "player/synthEngine.h"
#include "smf/playLength.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>

namespace player {

// A synthesizer load on the worker thread and, once finished, its result.
struct SequencerDevice::EngineLoad {
    std::mutex mutex;
    std::condition_variable finishedChanged;
    bool finished = false;
    std::unique_ptr<SynthEngine> engine;
    std::string error;
};

SequencerDevice::SequencerDevice(std::shared_ptr<PlayClock> clock)
    : m_clock(std::move(clock))
{
}

SequencerDevice::~SequencerDevice()
{
    // A load cannot be broken off: it is waited for, so that the worker
    // never outlives the device. Destroying the engine then stops the audio
    // at once and joins its own thread.
    if (m_loader.joinable())
        m_loader.join();
    for (std::thread& t : m_retired)
        t.join();
}

void SequencerDevice::setMidiOutput(std::shared_ptr<MidiOutput> port)
{
    m_port = std::move(port);
    if (m_engine)
        m_engine->setPort(m_port);
}

void SequencerDevice::reloadEngine()
{
    // A load that still runs cannot be broken off: its thread is kept to be
    // joined at the end, and its result is never taken.
    if (m_load) {
        m_retired.push_back(std::move(m_loader));
        m_load.reset();
    }
    m_engineError.clear();   // a failed load is tried again with the new choice
    if (!m_engine)
        return;   // nothing loaded: the next Open loads with the new choice
    startLoad();
}

bool SequencerDevice::reloadTake(std::string& error)
{
    error.clear();
    if (!engineReady())
        return false;
    if (!m_engine) {
        // The first load: Open and Play take it; only its failure is told.
        error = engineError();
        return true;
    }
    engineTake(false, error);
    return true;
}

void SequencerDevice::startEngineLoad()
{
    if (m_engine || m_load)
        return;
    startLoad();
}

void SequencerDevice::startLoad()
{
    auto load = std::make_shared<EngineLoad>();
    m_load = load;
    m_loader = std::thread([load, clock = m_clock] {
        std::string error;
        std::unique_ptr<SynthEngine> engine = SynthEngine::create(error, clock);
        std::lock_guard<std::mutex> lock(load->mutex);
        load->engine = std::move(engine);
        load->error = std::move(error);
        load->finished = true;
        load->finishedChanged.notify_all();
    });
}

bool SequencerDevice::engineReady() const
{
    if (!m_load)
        return true;
    std::lock_guard<std::mutex> lock(m_load->mutex);
    return m_load->finished;
}

std::string SequencerDevice::engineError() const
{
    if (m_engine)
        return {};
    if (m_load) {
        std::lock_guard<std::mutex> lock(m_load->mutex);
        return m_load->finished && !m_load->engine ? m_load->error : std::string();
    }
    return m_engineError;
}

void SequencerDevice::engineFailed(const std::string& why)
{
    m_engineError = why;
    fail(ErrSynthesizer, why);
}

bool SequencerDevice::engineTake(bool wait, std::string& error)
{
    if (!m_load)
        return true;
    {
        std::unique_lock<std::mutex> lock(m_load->mutex);
        if (!m_load->finished && !wait)
            return true;   // still loading: the song waits for it
        m_load->finishedChanged.wait(lock, [this] { return m_load->finished; });
    }
    m_loader.join();
    std::shared_ptr<EngineLoad> load = std::move(m_load);
    if (!load->engine) {
        error = load->error;
        // A reload that failed leaves the synthesizer in use playing.
        return bool(m_engine);
    }
    // A synthesizer in use (a reload) stops first: it shares the MIDI port
    // with the new one, and its place is where the new one goes on.
    SynthEngine::State state = SynthEngine::State::Empty;
    int64_t us = 0;
    if (m_engine) {
        state = m_engine->state();
        us = m_engine->positionUs();
        if (m_song && state == SynthEngine::State::Stopped && !m_from && us > 0)
            m_from = toPlayTime(m_song->tempo.milliseconds(std::min(m_song->tempo.tickAt(us), m_song->endTick)));
        m_engine->stop();   // silences the output before the new synthesizer sends
        m_engine.reset();
    }
    m_engine = std::move(load->engine);
    m_engine->setTranspose(m_transpose);
    m_engine->setTempoPercent(m_tempoPercent);
    m_engine->setChannelMutes(m_mutes);
    if (m_song)
        m_engine->load(m_song);
    m_engine->setPort(m_port);
    if (m_song && (state == SynthEngine::State::Playing || state == SynthEngine::State::Paused)) {
        m_engine->play(us);
        if (state == SynthEngine::State::Paused)
            m_engine->pauseToggle();
    }
    return true;
}

bool SequencerDevice::engineCreate(std::string& error)
{
    m_engine = SynthEngine::create(error, m_clock);
    if (!m_engine)
        return false;
    m_engine->setPort(m_port);
    m_engine->setTranspose(m_transpose);
    m_engine->setTempoPercent(m_tempoPercent);
    m_engine->setChannelMutes(m_mutes);
    return true;
}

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
    m_anchorSongMs = m_anchorPlayMs = 0;
    if (m_engine)
        m_engine->load(nullptr);
}

void SequencerDevice::open()
{
    command("Open");
    // Opening replaces whatever was open, as Close would.
    m_song.reset();
    m_from.reset();
    m_anchorSongMs = m_anchorPlayMs = 0;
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
    // A load on the worker thread is not waited for; one that failed is
    // reported now. Without any, the synthesizer is loaded here.
    if (!engineTake(false, why)) {
        engineFailed(why);
        return;
    }
    if (!m_engine && !m_load && !engineCreate(why)) {
        engineFailed(why);
        return;
    }
    m_song = song;
    if (m_engine)
        m_engine->load(song);
}

void SequencerDevice::play()
{
    command("Play");
    if (!m_song) {
        fail(ErrNotOpen, "No file is open.");
        return;
    }
    std::string why;
    if (!engineTake(true, why)) {
        engineFailed(why);
        return;
    }
    if (!m_engine) {
        // The load failed at an earlier command: try once more.
        if (!engineCreate(why)) {
            engineFailed(why);
            return;
        }
        m_engine->load(m_song);
    }
    // The start position (playing time) is taken within the song (a length
    // is never negative), so the engine always gets a time it can seek to.
    // A start position begins the count of playing time afresh, at the
    // current tempo.
    std::optional<int64_t> fromUs;
    if (m_from) {
        const int64_t fromSongMs = std::clamp<int64_t>(*m_from * m_tempoPercent / 100, 0, m_song->lengthMs);
        fromUs = fromSongMs * 1000;
        m_anchorSongMs = fromSongMs;
        m_anchorPlayMs = fromSongMs * 100 / m_tempoPercent;
    }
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
    if (m_engine)   // without it nothing plays yet
        m_engine->pauseToggle();
}

void SequencerDevice::stop()
{
    command("Stop");
    if (m_engine)
        m_engine->stop();
}

void SequencerDevice::seek(int64_t ms)
{
    command("Seek");
    if (!m_song) {
        fail(ErrNotOpen, "No file is open.");
        return;
    }
    // As a start position: the count of playing time begins afresh there,
    // at the current tempo.
    const int64_t songMs = std::clamp<int64_t>(ms * m_tempoPercent / 100, 0, m_song->lengthMs);
    m_anchorSongMs = songMs;
    m_anchorPlayMs = songMs * 100 / m_tempoPercent;
    if (!m_engine) {
        m_from = ms;   // the synthesizer is still loading: Play starts there
        return;
    }
    m_from.reset();
    m_engine->seek(songMs * 1000);
}

void SequencerDevice::setChannelMutes(const ChannelMutes& mutes)
{
    m_mutes = mutes;
    if (m_engine)
        m_engine->setChannelMutes(m_mutes);
}

uint16_t SequencerDevice::channelsWithNotes() const
{
    return m_song ? m_song->index.channelsWithNotes() : 0;
}

std::optional<ChannelNow> SequencerDevice::channelNow(int channel) const
{
    if (!m_engine)
        return std::nullopt;
    return m_engine->channelNow(channel);
}

void SequencerDevice::setTranspose(int semitones)
{
    m_transpose = std::clamp(semitones, kMinTranspose, kMaxTranspose);
    if (m_engine)
        m_engine->setTranspose(m_transpose);
}

void SequencerDevice::setTempoPercent(int percent)
{
    // While the song plays or is paused, the time played so far stays and
    // the new tempo counts from here on. Otherwise the next Play starts
    // afresh: the length is then the whole song at the new tempo.
    if (isPlaying() || isPaused()) {
        const int64_t songMs = songPosition();
        m_anchorPlayMs = toPlayTime(songMs);
        m_anchorSongMs = songMs;
    } else {
        m_anchorSongMs = m_anchorPlayMs = 0;
    }
    m_tempoPercent = std::clamp(percent, kMinTempoPercent, kMaxTempoPercent);
    if (m_engine)
        m_engine->setTempoPercent(m_tempoPercent);
}

int64_t SequencerDevice::toPlayTime(int64_t songMs) const
{
    // Before the anchor (the engine went back to the start on its own)
    // the song's time counts at the current tempo from the beginning.
    if (songMs < m_anchorSongMs)
        return songMs * 100 / m_tempoPercent;
    return m_anchorPlayMs + (songMs - m_anchorSongMs) * 100 / m_tempoPercent;
}

int64_t SequencerDevice::songLength() const
{
    return m_song ? m_song->lengthMs : 0;
}

int64_t SequencerDevice::songPosition() const
{
    if (!m_song || !m_engine)
        return 0;
    // The song's current tick, through the tempo map: at the end of the
    // song this is the last tick, so position and length are then equal.
    if (m_engine->state() == SynthEngine::State::Ended)
        return m_song->lengthMs;
    const uint64_t tick = std::min(m_song->tempo.tickAt(m_engine->positionUs()), m_song->endTick);
    return m_song->tempo.milliseconds(tick);
}

int64_t SequencerDevice::length() const
{
    return toPlayTime(songLength());
}

int64_t SequencerDevice::position() const
{
    if (!m_song || !m_engine)
        return 0;
    if (m_engine->state() == SynthEngine::State::Ended)
        return length();
    const int64_t ms = toPlayTime(songPosition());
    // Position equal to length means "ran out" to the player: while the
    // last events are still being sent, and within the final millisecond,
    // the song is not over yet.
    const int64_t len = length();
    return len > 0 ? std::min(ms, len - 1) : ms;
}

bool SequencerDevice::isPlaying() const
{
    return m_song && m_engine && m_engine->state() == SynthEngine::State::Playing;
}

bool SequencerDevice::isPaused() const
{
    return m_song && m_engine && m_engine->state() == SynthEngine::State::Paused;
}

int64_t SequencerDevice::playedFrames() const
{
    return m_engine ? m_engine->playedFrames() : 0;
}

double SequencerDevice::sampleRate() const
{
    return m_engine ? m_engine->sampleRate() : 0;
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
