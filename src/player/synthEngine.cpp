#include "player/synthEngine.h"

#include "player/tempoRange.h"
#include "player/soundChoice.h"
#include "player/soundFont.h"
#include "player/synthEvents.h"

#include <QFileInfo>
#include <fluidsynth.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>

namespace player {

namespace {

// Events are sent at the start of each block of this many frames, so their
// timing is exact to 1.5 ms at 44.1 kHz.
constexpr int kBlockFrames = 64;

} // namespace

std::shared_ptr<const PlaySong> makePlaySong(std::string bytes, std::string& error)
{
    auto song = std::make_shared<PlaySong>();
    song->bytes = std::move(bytes);
    const smf::SongTiming timing = smf::readSongTiming(song->bytes, &song->events);
    if (!timing.ok) {
        error = timing.error;
        return nullptr;
    }
    song->tempo = timing.tempo;
    song->endTick = timing.endTick;
    song->lengthUs = timing.lengthUs;
    song->lengthMs = timing.lengthMs;
    song->index = SongIndex(song->events);
    return song;
}

// ---- Creation and teardown -------------------------------------------------

std::unique_ptr<SynthEngine> SynthEngine::create(std::string& error, std::shared_ptr<PlayClock> clock)
{
    quietFluidLog();
    std::unique_ptr<SynthEngine> e(new SynthEngine);

    e->m_soundFont = findSoundFont();
    if (e->m_soundFont.isEmpty()) {
        error = noSoundFontText();
        return nullptr;
    }

    e->m_settings = new_fluid_settings();
    if (e->m_settings) {
        applySynthSettings(e->m_settings);
        e->m_synth = new_fluid_synth(e->m_settings);
    }
    if (!e->m_synth) {
        error = "The synthesizer could not be started. " + takeFluidLog();
        return nullptr;
    }
    fluid_settings_getnum(e->m_settings, "synth.sample-rate", &e->m_sampleRate);
    e->m_gain = fluid_synth_get_gain(e->m_synth);
    const QByteArray fontPath = e->m_soundFont.toLocal8Bit();
    if (!fluid_is_soundfont(fontPath.constData())) {
        error = "The SoundFont " + e->m_soundFont.toStdString() + " could not be loaded: it is not a SoundFont file.";
        return nullptr;
    }
    if (fluid_synth_sfload(e->m_synth, fontPath.constData(), 1) == FLUID_FAILED) {
        error = "The SoundFont " + e->m_soundFont.toStdString() + " could not be loaded.";
        const std::string why = takeFluidLog();
        if (!why.empty())
            error += " " + why;
        return nullptr;
    }

    // Audio output: the driver that FluidSynth is configured for, unless
    // the sound options or CORVATUNE_AUDIO_DRIVER name another one or
    // "none". Without an audio device the song plays silently at the same
    // pace.
    QString driverName = clock ? QStringLiteral("none") : audioDriverInUse();
    if (!driverName.isEmpty() && driverName != QLatin1String("none"))
        fluid_settings_setstr(e->m_settings, "audio.driver", driverName.toLatin1().constData());
    if (driverName != QLatin1String("none")) {
        char* configured = nullptr;
        if (fluid_settings_dupstr(e->m_settings, "audio.driver", &configured) == FLUID_OK && configured) {
            driverName = QString::fromLatin1(configured);
            fluid_free(configured);
        }
        // ALSA without any sound card only prints errors; skip the attempt.
        const bool hopeless = driverName == QLatin1String("alsa") && !QFileInfo::exists(QStringLiteral("/dev/snd"));
        if (!hopeless)
            e->m_driver = new_fluid_audio_driver2(e->m_settings, &SynthEngine::audioCallback, e.get());
        takeFluidLog();
    }
    if (e->m_driver) {
        e->m_output = driverName;
    } else {
        e->m_output = QStringLiteral("none");
        e->m_clock = clock ? std::move(clock) : std::make_shared<SteadyPlayClock>();
        SynthEngine* engine = e.get();
        e->m_clock->start([engine](std::chrono::nanoseconds elapsed) { return engine->renderElapsed(elapsed); });
    }
    return e;
}

SynthEngine::~SynthEngine()
{
    // The driver first: after this no audio callback runs.
    if (m_driver)
        delete_fluid_audio_driver(m_driver);
    // Then the silent renderer: after this no tick runs.
    if (m_clock)
        m_clock->stop();
    if (m_synth)
        delete_fluid_synth(m_synth);
    if (m_settings)
        delete_fluid_settings(m_settings);
}

// ---- Commands ----------------------------------------------------------------

void SynthEngine::load(std::shared_ptr<const PlaySong> song)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    silenceLocked();
    m_song = std::move(song);
    m_next = 0;
    m_startUs = 0;
    m_frames = 0;
    m_playedFrames = 0;
    m_positionUs = 0;
    m_state = m_song ? State::Stopped : State::Empty;
}

void SynthEngine::play(std::optional<int64_t> fromUs)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_song)
            return;
        if (fromUs)
            seekLocked(std::clamp<int64_t>(*fromUs, 0, m_song->lengthUs));
        else if (m_state == State::Ended)
            return;
        m_state = State::Playing;
    }
    if (m_clock)
        m_clock->wake();
}

void SynthEngine::pauseToggle()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_state == State::Playing) {
            m_state = State::Paused;
            silenceLocked();
        } else if (m_state == State::Paused) {
            m_state = State::Playing;
        }
    }
    if (m_clock)
        m_clock->wake();
}

void SynthEngine::stop()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_state == State::Playing || m_state == State::Paused)
        m_state = State::Stopped;
    silenceLocked();
}

void SynthEngine::seek(int64_t us)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_song)
            return;
        seekLocked(std::clamp<int64_t>(us, 0, m_song->lengthUs));
        if (m_state == State::Ended)
            m_state = State::Playing;
    }
    if (m_clock)
        m_clock->wake();
}

void SynthEngine::setChannelMutes(const ChannelMutes& mutes)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (int ch = 0; ch < 16; ++ch)
        if (m_mutes.audible(ch) && !mutes.audible(ch)) {
            fluid_synth_all_sounds_off(m_synth, ch);
            if (m_port)
                m_port->send(silenceMessage(ch, true));   // All Notes Off on the port too
        }
    m_mutes = mutes;
}

ChannelNow SynthEngine::channelNow(int channel)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    ChannelNow now;
    channel &= 0x0F;
    int font = 0, bank = 0, program = 0;
    if (fluid_synth_get_program(m_synth, channel, &font, &bank, &program) == FLUID_OK) {
        now.program = program;
        now.bank = bank;
    }
    fluid_synth_get_pitch_bend(m_synth, channel, &now.pitchBend);
    for (int n = 0; n < 128; ++n)
        fluid_synth_get_cc(m_synth, channel, n, &now.controllers[size_t(n)]);
    const int polyphony = fluid_synth_get_polyphony(m_synth);
    std::vector<fluid_voice_t*> voices(size_t(std::max(polyphony, 1)) + 1, nullptr);
    fluid_synth_get_voicelist(m_synth, voices.data(), int(voices.size()), -1);
    // A note may sound through several voices (layers, stereo samples):
    // keys are counted, not voices.
    std::array<bool, 128> held{};
    for (fluid_voice_t* v : voices) {
        if (!v)
            break;
        if (fluid_voice_get_channel(v) == channel && fluid_voice_is_on(v))
            held[size_t(fluid_voice_get_key(v) & 0x7F)] = true;
    }
    now.notesOn = int(std::count(held.begin(), held.end(), true));
    return now;
}

void SynthEngine::setTranspose(int semitones)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_keys.setSemitones(semitones);
    m_portKeys.setSemitones(semitones);
}

void SynthEngine::setTempoPercent(int percent)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // The frames counted so far ran at the old tempo: count afresh from here.
    m_startUs = songTimeLocked();
    m_frames = 0;
    m_tempoPercent = std::clamp(percent, kSlowestTempoPercent, kFastestTempoPercent);
}

// ---- Playing -------------------------------------------------------------------

void SynthEngine::silenceLocked()
{
    fluid_synth_all_sounds_off(m_synth, -1);
    if (m_port)
        m_port->silence();
}

void SynthEngine::setPort(std::shared_ptr<MidiOutput> port)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (port == m_port)
        return;
    silenceLocked();
    m_port = std::move(port);
    m_portKeys.reset();
    fluid_synth_set_gain(m_synth, m_port ? 0.0f : m_gain);
    if (!m_port || !m_song)
        return;
    // The state of every channel where the song is: programs,
    // controllers, pitch bends and system exclusive messages sent so far.
    for (size_t i = 0; i < m_next; ++i) {
        const uint8_t kind = m_song->events[i].status & 0xF0;
        if (kind != 0x80 && kind != 0x90 && kind != 0xA0)
            sendEvent(*m_port, m_portKeys, m_song->events[i]);
    }
}

void SynthEngine::seekLocked(int64_t us)
{
    // No note may sound on past the jump: everything stops, the
    // synthesizer starts clean, and every channel is brought to the state
    // the song has at `us` from the song's index (programs, controllers,
    // pitch bends, system exclusive); notes before `us` are not played.
    silenceLocked();
    fluid_synth_system_reset(m_synth);
    m_portKeys.reset();
    m_keys.reset();
    for (const ChaseMessage& m : m_song->index.chase(m_song->events, us, m_next))
        send(m.event(us));
    m_startUs = us;
    m_frames = 0;
    m_positionUs = us;
}

int64_t SynthEngine::songTimeLocked() const
{
    return m_startUs + int64_t(double(m_frames) * 1e6 / m_sampleRate * m_tempoPercent.load() / 100.0);
}

void SynthEngine::send(const smf::TimedEvent& ev)
{
    if (!m_mutes.passes(ev))
        return;
    sendToSynth(m_synth, m_keys, ev);
    if (m_port)
        sendEvent(*m_port, m_portKeys, ev);
}

template <class Render>
void SynthEngine::advance(int frames, Render render)
{
    for (int done = 0; done < frames;) {
        const int n = std::min(kBlockFrames, frames - done);
        if (m_state == State::Playing) {
            // Song time runs at the tempo's share of the frames' real time.
            const int64_t now = songTimeLocked();
            const auto& events = m_song->events;
            while (m_next < events.size() && events[m_next].us <= now)
                send(events[m_next++]);
            m_frames += n;
            m_playedFrames += n;
            int64_t pos = songTimeLocked();
            if (pos >= m_song->lengthUs) {
                pos = m_song->lengthUs;
                if (m_next >= events.size())
                    m_state = State::Ended;
            }
            m_positionUs = pos;
        }
        render(done, n);
        done += n;
    }
}

int SynthEngine::audioCallback(void* data, int len, int nfx, float* fx[], int nout, float* out[])
{
    auto* self = static_cast<SynthEngine*>(data);
    constexpr int kMaxBuffers = 64;
    nout = std::min(nout, kMaxBuffers);
    nfx = std::min(nfx, kMaxBuffers);
    for (int i = 0; i < nout; ++i)
        std::memset(out[i], 0, sizeof(float) * size_t(len));
    for (int i = 0; i < nfx; ++i)
        if (fx && fx[i])
            std::memset(fx[i], 0, sizeof(float) * size_t(len));
    const bool mixEffects = nfx == 0 || !fx;   // no effect buffers: mix them into the dry ones

    std::lock_guard<std::mutex> lock(self->m_mutex);
    self->advance(len, [&](int offset, int n) {
        float* o[kMaxBuffers];
        float* f[kMaxBuffers];
        for (int i = 0; i < nout; ++i)
            o[i] = out[i] + offset;
        int nf = nfx;
        if (mixEffects) {
            nf = nout;
            for (int i = 0; i < nout; ++i)
                f[i] = o[i];
        } else {
            for (int i = 0; i < nfx; ++i)
                f[i] = fx[i] + offset;
        }
        fluid_synth_process(self->m_synth, n, nf, f, nout, o);
    });
    float peak = 0;
    for (int i = 0; i < nout; ++i)
        for (int k = 0; k < len; ++k)
            peak = std::max(peak, std::abs(out[i][k]));
    self->m_level = peak;
    return FLUID_OK;
}

bool SynthEngine::renderElapsed(std::chrono::nanoseconds elapsed)
{
    // Renders through the same callback as a sound card would call, into
    // buffers that nobody listens to.
    constexpr int kChunk = 1024;
    constexpr int64_t kNano = 1'000'000'000;
    const int64_t rate = std::llround(m_sampleRate);
    int64_t frames = 0;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_state != State::Playing && m_tailFrames <= 0) {
            m_dueNanoFrames = 0;
            return false;
        }
        // Frames due for the time passed, counted exactly (a test's clock
        // expects 250 ms to be 11025 frames at 44.1 kHz); after a stall no
        // more than a quarter second is caught up at once.
        const int64_t ns = std::min<int64_t>(elapsed.count(), kNano);
        m_dueNanoFrames += std::max<int64_t>(ns, 0) * rate;
        frames = m_dueNanoFrames / kNano;
        m_dueNanoFrames -= frames * kNano;
        if (frames > rate / 4) {
            frames = rate / 4;
            m_dueNanoFrames = 0;
        }
        for (std::vector<float>& buffer : m_scratch)
            buffer.resize(kChunk);
    }
    float* out[2] = {m_scratch[0].data(), m_scratch[1].data()};
    for (int64_t done = 0; done < frames; done += kChunk)
        audioCallback(this, int(std::min<int64_t>(kChunk, frames - done)), 0, nullptr, 2, out);
    std::lock_guard<std::mutex> lock(m_mutex);
    // Notes ring on for a while after the song stops; render them too.
    if (m_state == State::Playing)
        m_tailFrames = rate;
    else
        m_tailFrames -= frames;
    return true;
}

} // namespace player
