// The karaoke window frmKaraoke: the lyrics of the song in large type, a
// few lines at a time, following the player; the words already sung change
// colour syllable by syllable.
//
// The window follows a clock: the file whose lyrics it shows and the
// position in that file's own time. By default that is the player
// (playerNow); tests give a clock of their own. A timer looks at the clock
// while the window is shown; the lyrics and their timing come from the
// core (smf/lyrics.h), the window only draws them.
//
// The texts are decoded with the user's code page choice and shown again
// when it changes. Font, size and colours are chosen in the window, as in
// the text viewer, and kept in "CVT Options.ini" ([Karaoke]); a value not
// chosen here follows the viewer's. The window's place is kept there too.
// F11 switches full screen on and off (the controls are hidden then);
// Escape leaves full screen, or closes the window.
//
// "Mute melody" (cmdMuteMelody) silences the channel whose notes start with
// the syllables most often (player/melodyChannel.h) in the player, and
// lblMelody says which channel that is; pressed again, the channel sounds
// again. The choice lasts for the song, like the other channels' mutes.
//
// Controls (objectName): picLyrics (the lyrics), cmbFonts, cmbFontSize,
// chkBold, lblColor, colorKarFore, colorKarBack, colorKarSung (ColorSwatch),
// cmdMuteMelody, lblMelody, Command1 ("Close"), StatusBar1, Timer1.
#pragma once

#include "settings/optionsFile.h"
#include "player/karaokeOptions.h"
#include "smf/lyrics.h"

#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>

class AppSettings;
class ColorSwatch;
class FileSelection;
class KaraokeLyricsView;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QStatusBar;
class QTimer;
class TextDecodingChoice;

class FrmKaraoke : public QWidget {
    Q_OBJECT
public:
    // What the window follows.
    // Position of a song that is not playing and has not played: before
    // its first syllable, even one at time 0, so nothing shows as sung.
    static constexpr int64_t kNotStarted = -1;
    struct SongNow {
        QString file;                // the song whose lyrics are shown; empty: none
        int64_t ms = kNotStarted;    // its position in the file's own time
    };
    using Clock = std::function<SongNow()>;

    // How often the window looks at the clock while it is shown.
    static constexpr int kPollMs = 25;

    FrmKaraoke(AppSettings& settings, const FileSelection& selection, const TextDecodingChoice& decoding,
               QWidget* parent = nullptr);
    ~FrmKaraoke() override;

    // The player's song: while a song plays or is paused, its file and
    // position; otherwise the selected file, at the device's position when
    // the device holds that file and has moved on from the start (the end
    // after the song ran out), else kNotStarted (after Stop, before Play).
    static SongNow playerNow(const QString& selectedPath);
    // Replaces the clock (tests); an empty clock is the player again.
    void setClock(Clock clock);

    // Looks at the clock now: loads the song when it is another one, and
    // shows its position.
    void refresh();

    // The font list (start-up): the fixed names or every installed font,
    // sorted on request, as the viewer's list.
    void fontListsFill(bool loadAll, bool sort);

    // The look in force: the values chosen here, the viewer's elsewhere.
    KaraokeLook look() const;
    KaraokeLyricsView* lyricsView() const { return m_view; }

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    void buildControls();
    void songLoad(const QString& path);
    void songShow();
    KaraokeLook viewerLook() const;
    void lookShow();
    void lookChange(KaraokeKey key, const std::function<void(KaraokeLook&)>& change);
    void fontSizeChosen();
    void chooseColor(ColorSwatch* swatch);
    void melodyMuteToggle(bool on);
    void melodyShow();
    void fullScreenToggle();
    void escape();
    void placeRestore();
    void placeStore();

    AppSettings& m_settings;
    const FileSelection& m_selection;
    const TextDecodingChoice& m_decoding;
    Clock m_clock;

    KaraokeLyricsView* m_view = nullptr;
    QWidget* m_bar = nullptr;   // the row of look controls
    QComboBox* m_fonts = nullptr;
    QComboBox* m_fontSize = nullptr;
    QCheckBox* m_bold = nullptr;
    QLabel* m_lblColor = nullptr;
    ColorSwatch* m_fore = nullptr;
    ColorSwatch* m_back = nullptr;
    ColorSwatch* m_sung = nullptr;
    QPushButton* m_muteMelody = nullptr;
    QLabel* m_melody = nullptr;
    QPushButton* m_close = nullptr;
    QStatusBar* m_status = nullptr;
    QLabel* m_codePage = nullptr;
    QTimer* m_timer = nullptr;

    OptionsFile m_options;      // "CVT Options.ini" as read, with the changes made here
    bool m_showing = false;     // the look is being shown in the controls
    bool m_loaded = false;      // m_lyrics belongs to m_file
    QString m_file;
    smf::Lyrics m_lyrics;
    int m_melodyChannel = -1;   // the channel "Mute melody" picked for m_file (0..15), or -1
};
