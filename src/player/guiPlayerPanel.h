// The player on the main window: the buttons Play, Pause, Stop and GM
// reset, the auto-play check box, the time labels with their display mode,
// and the position timer playerPoll ("Timer1"), on top of the program's sequencer device
// (player/playerDevice.h).
//
// The main window builds the controls and hands them over; the panel wires
// their handlers. It plays the selected file (FileSelection) and reports a
// file that cannot be played in the information pane. Auto-play and the
// display mode are settings: the panel shows them and writes them back.
//
// Key and tempo for singers: the spin boxes spnTranspose (-12..+12
// semitones) and spnTempo (50..200 %) change what the device sends, also
// while a song plays; a new song starts in its own key and tempo unless
// the lock chkKeyLock is on. The time labels follow the tempo; the
// selection summary's play time is the file's own length.
//
// The synthesizer loads in the background after start-up. A command that
// needs it (Play, GM reset, auto-play) waits for it without blocking the
// window: it runs as soon as the synthesizer is ready. Stop drops a command
// that is still waiting. Without a usable SoundFont, Play is off and the
// reason is told with each selection; everything else keeps working.
//
// The position slider sldPosition shows where the song is and jumps to
// where it is moved (by the mouse when released, at once by the keys:
// arrows 5 s, Page Up/Down 30 s, Home/End); the song goes on from there as
// it would sound at that point. It is on while the device holds a song.
// cmdChannels opens the channel strip (player/guiChannelStrip.h), where
// channels are muted or soloed; like key and tempo that choice lasts for
// the song.
//
// Selecting a file never loads it into the device: the selection summary
// measures the play time, and the panel only shows that length until the
// song is played.
#pragma once

#include "widgets/guiMainParts.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

class AppSettings;
class ChannelStrip;
class FileSelection;
class InfoPane;
class QCheckBox;
class QLabel;
class QPushButton;
class QSlider;
class QSpinBox;
class QTimer;

namespace player {
class SequencerDevice;
}

class PlayerPanel : public QObject, public SongPlayer {
    Q_OBJECT
public:
    struct Controls {
        QPushButton* cmdPlay = nullptr;
        QPushButton* cmdPause = nullptr;
        QPushButton* cmdStop = nullptr;
        QPushButton* cmdGMreset = nullptr;
        QCheckBox* chkAutoPlay = nullptr;
        QLabel* lblCount = nullptr;          // the large counter
        QLabel* lblPlayDuration = nullptr;   // the song's length
        QLabel* lblPlayRemain = nullptr;     // the second counter
        QLabel* lblDisplayMode = nullptr;    // "P" or "R"
        QTimer* playerPoll = nullptr;            // 300 ms: playTimeShow
        QSpinBox* spnTranspose = nullptr;    // key for singers, semitones
        QSpinBox* spnTempo = nullptr;        // tempo for singers, percent
        QCheckBox* chkKeyLock = nullptr;     // keep key and tempo for the next song
        QSlider* sldPosition = nullptr;      // where the song is, in milliseconds of playing time
        QPushButton* cmdChannels = nullptr;  // opens the channel strip
    };

    // Steps of the position slider's keys, milliseconds of playing time.
    static constexpr int kSeekStepMs = 5000;
    static constexpr int kSeekPageMs = 30000;

    PlayerPanel(const Controls& controls, AppSettings& settings, const FileSelection& selection, InfoPane& info,
                QObject* parent = nullptr);

    // ---- The player's operations -------------------------------------------
    // Plays the selected file from its start (once the synthesizer is ready).
    void playFile() override;
    // Stops playing, releases the file and stops the time display's timer.
    void stopPlay();
    // Fallback after a failed Open of a file to play: the device gets a
    // copy of its file named "temp.mid" in the program folder; when that
    // copy failed to open as well, the device's message goes to the
    // information pane. A copy that cannot be made is reported there too.
    void openTempCopy();
    // Refreshes the counter, length and second counter: from the device
    // while it holds a song, otherwise the selected song's length; and the
    // Pause button (down while the song is paused).
    void playTimeShow();
    void pauseShow();
    // Swaps the display mode "P" (elapsed time in the counter) and "R".
    void displayModeToggle();
    // Plays the GM reset file beside the program.
    void gmReset();
    // Removes the player's copy "temp.mid" (closing the song it holds), so
    // no copy of a user's file outlives its song.
    void releaseTempCopy();
    // Play is on unless the player cannot play (the other buttons stay on).
    void playableShow();
    // The file list's keys: Enter plays the selected file (Play); Space
    // plays it too, or pauses (and resumes) a song that plays (Pause).
    void playKey(bool space);

    // ---- What the selection summary asks of the player (SongPlayer) --------
    // Playing while a song plays (also one resumed with Pause), Idle when
    // it has run out or nothing plays, AutoPlay with auto-play on.
    PlayerState playerState() const override;
    void songSelected(const QString& path, std::optional<int64_t> lengthMs) override;
    void playHeldSong() override;
    QString unavailableReason() const override;
    // A file is being selected: Play, Pause and Stop on (Play only when
    // the player can play).
    void buttonsEnable() override;
    // The file the panel was showing was moved, renamed or deleted and no
    // other file is selected: Play and Pause go off until a file is.
    void fileGone();
    bool autoPlay() const;

    // ---- Key and tempo for singers --------------------------------------------
    // A song is about to be loaded: when it is another file than the last
    // one, key and tempo go back to the song's own unless locked.
    void songStart(const QString& path);
    // Key 0 and tempo 100 %, every channel sounding.
    void singerReset();

    // Moves the playing song to `ms` of playing time and shows the times.
    void seekTo(int64_t ms);
    // The channel strip, made on first use.
    ChannelStrip* channelStrip();

private:
    // Closes the device; the player's copy goes with the song it held.
    static void closeDevice(player::SequencerDevice& dev);
    void settingsShow();
    void timeTipsShow();   // tooltips of the time labels for the current display mode
    void playNow(const QString& path);
    // Runs `command` now when the synthesizer is ready, otherwise as soon as
    // it is (a later command replaces one still waiting).
    void whenReady(std::function<void()> command);
    void waitingCheck();
    void positionShow(int64_t lengthMs, int64_t positionMs, bool open);

    Controls m_c;
    AppSettings& m_settings;
    const FileSelection& m_selection;
    InfoPane& m_info;
    QTimer* m_readyPoll = nullptr;
    std::function<void()> m_waiting;
    bool m_showing = false;
    QString m_songPath;   // the song that key and tempo were set for
    // The selected song's own length, shown while the device holds no song.
    std::optional<int64_t> m_selectedLengthMs;
    QString m_playTip;    // Play's own tooltip, shown while it can play
    ChannelStrip* m_channels = nullptr;
};
