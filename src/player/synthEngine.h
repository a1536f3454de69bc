// The software synthesizer behind the sequencer device: FluidSynth with a
// General MIDI SoundFont, fed from our own event schedule.
//
// The schedule is advanced by the audio that is rendered: the sound card's
// callback when an audio device could be opened, otherwise a thread of our
// own that renders the synthesizer at real-time pace into a scratch buffer
// (machines without a sound card), paced by a PlayClock: real time, or a
// test's own time. Either way the song position advances, pauses and stops
// exactly as the music does.
#pragma once

#include "player/channelMutes.h"
#include "player/channelNow.h"
#include "player/keyTransposer.h"
#include "player/midiOutput.h"
#include "player/playClock.h"
#include "player/songIndex.h"
#include "smf/playLength.h"

#include <QString>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

struct _fluid_hashtable_t;
struct _fluid_synth_t;
struct _fluid_audio_driver_t;

namespace player {

// A song ready to play: the file's bytes and its events in time order.
struct PlaySong {
    std::string bytes;                    // the events' data point into these
    std::vector<smf::TimedEvent> events;
    smf::TempoMap tempo;
    uint64_t endTick = 0;
    int64_t lengthUs = 0;
    int64_t lengthMs = 0;
    SongIndex index;                      // for starting anywhere in the song
};

// Reads `bytes` as a song; on failure returns null with the reason in `error`.
std::shared_ptr<const PlaySong> makePlaySong(std::string bytes, std::string& error);

class SynthEngine {
public:
    enum class State { Empty, Stopped, Playing, Paused, Ended };

    // Loads the SoundFont and opens the audio output (or starts the silent
    // renderer). Null with the reason in `error` when the synthesizer or
    // the SoundFont cannot be loaded. With a `clock` no audio output is
    // opened: the silent renderer plays at the pace of that clock.
    static std::unique_ptr<SynthEngine> create(std::string& error, std::shared_ptr<PlayClock> clock = nullptr);
    ~SynthEngine();
    SynthEngine(const SynthEngine&) = delete;
    SynthEngine& operator=(const SynthEngine&) = delete;

    // Takes a song, positioned at its start and stopped; null empties.
    void load(std::shared_ptr<const PlaySong> song);
    // Starts or resumes playing, first moving to `fromUs` when given.
    // Does nothing without a song, or at the end of the song without `fromUs`.
    void play(std::optional<int64_t> fromUs);
    // Playing -> paused, paused -> playing.
    void pauseToggle();
    // Stops playing where the song is; a later play() goes on from there.
    void stop();
    // Moves to `us` (song time) and stays playing, paused or stopped; a
    // song that had ended plays on from there. Sounding notes stop first, then
    // every channel gets the state the song has at `us`.
    void seek(int64_t us);

    // Channels that are muted or soloed, applied at once: notes that
    // sound on a channel that goes silent stop.
    void setChannelMutes(const ChannelMutes& mutes);

    // What the synthesizer holds on a channel now (for the channel strip,
    // tests and diagnostics).
    ChannelNow channelNow(int channel);

    // Key and tempo for singers, applied to the events as they are sent;
    // both may change while the song plays and stay for the next song.
    // Semitones -12..+12 (every channel but the drums), tempo 50..200 %
    // (the song time runs at that share of real time); clamped.
    void setTranspose(int semitones);
    void setTempoPercent(int percent);
    int tempoPercent() const { return m_tempoPercent.load(); }

    // Plays the song's events on `port` instead of the synthesizer (null:
    // the synthesizer again), with the same timing, tempo and keys. The
    // output left is silenced; a port taken gets the programs and
    // controllers in force, so a song that plays goes on there.
    void setPort(std::shared_ptr<MidiOutput> port);

    State state() const { return m_state.load(); }
    int64_t positionUs() const { return m_positionUs.load(); }
    // The audio output in use ("alsa", "pulseaudio", ...) or "none".
    QString output() const { return m_output; }
    QString soundFont() const { return m_soundFont; }
    // Peak sample value of the audio rendered last (0 = silence).
    float level() const { return m_level.load(); }
    // Audio frames rendered while playing since the song was loaded, and
    // their rate: the song's real playing time, whatever the tempo.
    int64_t playedFrames() const { return m_playedFrames.load(); }
    double sampleRate() const { return m_sampleRate; }

private:
    SynthEngine() = default;
    static int audioCallback(void* data, int len, int nfx, float* fx[], int nout, float* out[]);
    // The silent renderer's tick (PlayClock::Tick).
    bool renderElapsed(std::chrono::nanoseconds elapsed);

    // With m_mutex held:
    template <class Render> void advance(int frames, Render render);
    void send(const smf::TimedEvent& ev);
    void seekLocked(int64_t us);
    int64_t songTimeLocked() const;   // song time after m_frames frames from m_startUs
    void silenceLocked();

    _fluid_hashtable_t* m_settings = nullptr;
    _fluid_synth_t* m_synth = nullptr;
    _fluid_audio_driver_t* m_driver = nullptr;
    QString m_output;
    QString m_soundFont;
    double m_sampleRate = 44100;

    std::mutex m_mutex;
    std::shared_ptr<PlayClock> m_clock;   // the silent renderer's pace; none with an audio output
    int64_t m_tailFrames = 0;          // silent renderer: frames still to render after playing
    int64_t m_dueNanoFrames = 0;       // silent renderer: frames due but not rendered, times 10^9
    std::vector<float> m_scratch[2];   // silent renderer: the buffers nobody listens to

    std::shared_ptr<const PlaySong> m_song;
    size_t m_next = 0;                 // next event to send
    int64_t m_startUs = 0;             // song time where the frame count started
    int64_t m_frames = 0;              // frames played since m_startUs
    std::atomic<State> m_state{State::Empty};
    std::atomic<int64_t> m_positionUs{0};
    std::atomic<float> m_level{0};
    KeyTransposer m_keys;              // with m_mutex held
    ChannelMutes m_mutes;              // with m_mutex held
    std::atomic<int> m_tempoPercent{100};   // changed with m_mutex held
    std::atomic<int64_t> m_playedFrames{0};

    // A MIDI port that plays the song (null: the synthesizer is heard).
    // The synthesizer still gets every event, silently, so that it always
    // holds the channels' state; the port has keys of its own.
    std::shared_ptr<MidiOutput> m_port;   // with m_mutex held
    KeyTransposer m_portKeys;             // with m_mutex held
    float m_gain = 0;                     // the synthesizer's gain when it is heard
};

} // namespace player
