// The sequencer device that plays MIDI files: the operations the player
// and the selection summary use, with the same meaning as a multimedia
// sequencer control. Commands are sent one at a time from the user
// interface thread; each sets the error number (0 = success) and the error
// text, which stay valid until the next command.
//
// Length and position come from the file's own timing (smf/playLength.h),
// the sound from the software synthesizer (player/synthEngine.h), or from
// whatever listens on a MIDI port (setMidiOutput; the synthesizer's
// schedule still sets the timing). Loading
// the synthesizer with its SoundFont takes seconds for a large SoundFont:
// startEngineLoad() does it on a worker thread of the device. Open never
// waits for a load that is running (the song's length is known without the
// synthesizer); Play waits for it. Without a load started beforehand, the
// first Open loads the synthesizer itself. The synthesizer is kept until
// the device is destroyed; a failed load is reported by the next Open and
// tried again by the one after it.
//
// Beyond the control: key and tempo for singers. Both change what is sent
// while the song plays, never the file. Length and position are playing
// time: the position is the time the song has played, at the tempos it
// played at, and the length that plus the rest of the song at the current
// tempo (a 4:00 song at 200 % is 2:00 long). So a tempo changed while
// playing changes the length and the time still to come, never the time
// already played: the elapsed time never runs backwards. songPosition() is
// the file's own time, the clock that lyrics (smf/lyrics.h) are timed in.
#pragma once

#include "player/channelMutes.h"
#include "player/channelNow.h"
#include "player/keyTransposer.h"
#include "player/midiOutput.h"
#include "player/tempoRange.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace player {

class SynthEngine;
struct PlaySong;
class PlayClock;

class SequencerDevice {
public:
    // Error numbers. The texts say more; these tell the kind of failure.
    enum Error {
        NoError = 0,
        ErrNoFileName = 1,       // Open without a file name
        ErrFileUnreadable = 2,   // the file cannot be read
        ErrNotPlayable = 3,      // not a MIDI file the sequencer can play
        ErrSynthesizer = 4,      // no SoundFont, or the synthesizer failed
        ErrNotOpen = 5,          // Play or Pause with no file open
        ErrDeviceType = 6,       // a device type other than "Sequencer"
    };

    // With a `clock` the synthesizer plays silently at that clock's pace
    // (tests let time pass by hand); without one it plays on the audio
    // output, or silently in real time where there is none.
    explicit SequencerDevice(std::shared_ptr<PlayClock> clock = nullptr);
    ~SequencerDevice();
    SequencerDevice(const SequencerDevice&) = delete;
    SequencerDevice& operator=(const SequencerDevice&) = delete;

    // "Sequencer" unless set otherwise (Open refuses any other type).
    QString deviceType() const { return m_deviceType; }
    void setDeviceType(const QString& type) { m_deviceType = type; }

    // The file that the next Open loads. Close keeps it.
    QString fileName() const { return m_fileName; }
    void setFileName(const QString& path) { m_fileName = path; }

    // Starts loading the synthesizer on the device's worker thread, unless
    // it is loaded or loading already.
    void startEngineLoad();
    // True unless a load is still running: Play will not wait.
    bool engineReady() const;
    // Why the synthesizer could not be loaded, by the last load that ended
    // (no SoundFont, a broken one); empty while it is loaded, still
    // loading, or not tried yet.
    std::string engineError() const;

    // Where the song's events go: `port`, or the built-in synthesizer
    // (null, the default). Taken at once, also while a song plays; kept
    // for every later song.
    void setMidiOutput(std::shared_ptr<MidiOutput> port);
    std::shared_ptr<MidiOutput> midiOutput() const { return m_port; }

    // The SoundFont or the audio output was chosen anew: a new synthesizer
    // loads on the worker thread while the one in use plays on. The next
    // reloadTake(), Open or Play takes it, and the song goes on there from
    // the same place, playing or paused as it was. A load that fails
    // keeps the synthesizer in use. Before the first load nothing is
    // started: the next Open loads with the new choice.
    void reloadEngine();
    // Takes a finished reload. False while it still loads; true when there
    // is none or it was taken; a failed one leaves its reason in `error`
    // (empty otherwise).
    bool reloadTake(std::string& error);

    // Commands.
    void close();   // releases the file; harmless when nothing is open
    void open();    // loads the named file, positioned at its start
    void play();    // starts playing (at the start position when one was set) and returns at once;
                    // first waits for a synthesizer load that is still running
    void pause();   // pauses; sent while paused it resumes
    void stop();    // stops where the song is; harmless when nothing plays

    // Length and position are in milliseconds, the only time format.
    void setTimeFormatMilliseconds() {}
    // Where the next Play starts (milliseconds of playing time, as position()).
    void setStartPosition(int64_t ms) { m_from = ms; }

    // Moves the open song to `ms` of playing time (as position()), also
    // while it plays or is paused, which it then goes on doing from there
    // with the instruments, controllers and pitch bends it has at that
    // point; no note sounds on across the jump. A song that had run out
    // plays again from there.
    void seek(int64_t ms);

    int64_t length() const;     // whole milliseconds; 0 when nothing is open
    int64_t position() const;   // whole milliseconds; equals length() at the end of the song

    // Key and tempo, kept from song to song (the player resets them on a
    // new song unless the user locks them); clamped to their ranges.
    static constexpr int kMinTranspose = KeyTransposer::kMinSemitones;
    static constexpr int kMaxTranspose = KeyTransposer::kMaxSemitones;
    static constexpr int kMinTempoPercent = kSlowestTempoPercent;
    static constexpr int kMaxTempoPercent = kFastestTempoPercent;
    void setTranspose(int semitones);
    int transpose() const { return m_transpose; }
    void setTempoPercent(int percent);
    int tempoPercent() const { return m_tempoPercent; }

    // Muted and soloed channels, kept from song to song like key and tempo.
    void setChannelMutes(const ChannelMutes& mutes);
    const ChannelMutes& channelMutes() const { return m_mutes; }
    // Bit n set: channel n has notes in the open song.
    uint16_t channelsWithNotes() const;
    // What a channel holds in the synthesizer now (program, controllers,
    // pitch bend, keys down); none before the synthesizer is loaded.
    std::optional<ChannelNow> channelNow(int channel) const;

    // The song's length and position in the file's own time, whatever the
    // tempo (milliseconds; the position equals the length at the end).
    int64_t songLength() const;
    int64_t songPosition() const;

    QString lastCommand() const { return m_lastCommand; }   // "Open", "Play", ...
    int error() const { return m_error; }
    QString errorMessage() const { return m_errorText; }   // "Sequencer: <message>"

    // Beyond the control's interface, for tests and diagnostics.
    bool isOpen() const { return bool(m_song); }
    bool isPlaying() const;
    bool isPaused() const;
    QString audioOutput() const;   // the audio output in use, "none", or empty before the first Open
    float outputLevel() const;     // peak of the audio rendered last, 0 for silence
    // Audio frames rendered while playing since Open, and their rate (the
    // real time the song has played, for measuring the tempo).
    int64_t playedFrames() const;
    double sampleRate() const;

private:
    struct EngineLoad;
    void command(const char* name);
    void fail(Error code, const std::string& message);
    void engineFailed(const std::string& why);
    // Playing time of `songMs` (file time), counted from the anchor.
    int64_t toPlayTime(int64_t songMs) const;
    // Takes the result of a finished load (waiting for it when `wait`).
    // False, with the reason in `error`, when the load failed.
    bool engineTake(bool wait, std::string& error);
    // Loads the synthesizer here and now; false with the reason in `error`.
    bool engineCreate(std::string& error);
    // Starts a load on the worker thread.
    void startLoad();

    QString m_deviceType = QStringLiteral("Sequencer");
    QString m_fileName;
    QString m_lastCommand;
    int m_error = NoError;
    QString m_errorText;
    std::optional<int64_t> m_from;
    int m_transpose = 0;
    int m_tempoPercent = 100;
    ChannelMutes m_mutes;
    // Where the current tempo took over: the song's own time and the
    // playing time there (both 0 when the song starts from its beginning).
    int64_t m_anchorSongMs = 0;
    int64_t m_anchorPlayMs = 0;
    std::shared_ptr<const PlaySong> m_song;
    std::shared_ptr<PlayClock> m_clock;
    std::unique_ptr<SynthEngine> m_engine;
    std::string m_engineError;            // why the last load failed
    std::shared_ptr<EngineLoad> m_load;   // a load on the worker thread, until its result is taken
    std::thread m_loader;
    std::vector<std::thread> m_retired;   // loads given up for a newer one, joined at the end
    std::shared_ptr<MidiOutput> m_port;
};

} // namespace player
