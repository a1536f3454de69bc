// The karaoke window: the lines of a song following a clock, the syllables
// coloured as they are sung, songs without lyrics, the code page, its own
// look settings, and the way it follows the player in the whole program.
#include "settings/optionsFile.h"
#include "player/frmKaraoke.h"
#include "player/guiKaraokeView.h"
#include "player/guiPlayerPanel.h"
#include "player/playClock.h"
#include "player/playerDevice.h"
#include "settings/appSettings.h"
#include "shell/frmMain.h"
#include "widgets/guiBrowser.h"
#include "widgets/guiColorSwatch.h"
#include "widgets/guiMainParts.h"
#include "shell/guiStartProgram.h"
#include "smf/guiTextDecoding.h"
#include "support/guiTestSupport.h"
#include "support/testSupport.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

using namespace testsupport;

namespace {

std::string text(uint64_t delta, std::string_view s) { return meta(delta, 0x01, s); }

// A Soft Karaoke song at 10 ms a tick (96 ticks per quarter at 960000 us):
//   page 0: "Twinkle twinkle" (500, 1000, 1500, 2000 ms)
//           "little star"     (2500, 3000, 3500 ms)
//   page 1: "How I"           (5000, 5500 ms)
//           "wonder"          (6000, 6500 ms)
// and a note to 7000 ms.
std::string twinkle(std::string_view w1 = "Twin", std::string_view w2 = "kle ", std::string_view title = "Twinkle")
{
    const std::string tempo{char(0x0E), char(0xA6), char(0x00)};
    const std::string conductor = meta(0, 0x51, tempo) + text(0, "@KMIDI KARAOKE FILE") + endOfTrack();
    const std::string words = text(0, "@LENGL") + text(0, "@T" + std::string(title)) + text(0, "@TTraditional")
        + text(50, "\\" + std::string(w1)) + text(50, w2) + text(50, "twin") + text(50, "kle")
        + text(50, "/lit") + text(50, "tle ") + text(50, "star")
        + text(150, "\\How ") + text(50, "I") + text(50, "/won") + text(50, "der") + endOfTrack();
    const std::string melody = vlq(0) + "\x90\x3C\x64" + vlq(700) + "\x80\x3C\x40" + endOfTrack();
    return smfHeader(1, 3, 0, 96) + smfTrack(conductor) + smfTrack(words) + smfTrack(melody);
}

// Pixels of exactly `color` inside `r` (a rim of one pixel left out, where
// a neighbour's edge may reach).
int pixelsOf(const QImage& image, const QRect& r, const QColor& color)
{
    int n = 0;
    const QRect inner = r.adjusted(1, 1, -1, -1) & image.rect();
    for (int y = inner.top(); y <= inner.bottom(); ++y)
        for (int x = inner.left(); x <= inner.right(); ++x)
            n += QColor(image.pixel(x, y)).rgb() == color.rgb();
    return n;
}

QString optionsText()
{
    return QString::fromStdString(readFile(OptionsFile::defaultPath()));
}

// A karaoke window on its own, following a clock the test sets.
class Karaoke : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Clear colours and bold type, so sung and unsung words tell apart.
        ASSERT_TRUE(writeFile(OptionsFile::defaultPath(),
                              "[Karaoke]\r\nForeColor=255\r\nBackColor=16777215\r\nSungColor=16711680\r\n"
                              "FontBold=1\r\n"));
        w = std::make_unique<FrmKaraoke>(settings, selection, decoding);
        w->setClock([this] { return now; });
        w->resize(640, 420);
        w->show();
        view = child<KaraokeLyricsView>(w.get(), "picLyrics");
    }

    QString song(const char* name, const std::string& bytes)
    {
        const QString path = home.file(QLatin1String(name));
        EXPECT_TRUE(writeFile(path, bytes));
        return path;
    }
    void at(int64_t ms)
    {
        now.ms = ms;
        w->refresh();
    }

    TempHome home;
    AppSettings settings;
    FileSelection selection;
    TextDecodingChoice decoding;
    FrmKaraoke::SongNow now;
    std::unique_ptr<FrmKaraoke> w;
    KaraokeLyricsView* view = nullptr;
};

TEST_F(Karaoke, LinesFollowThePositionAndSungSyllablesChangeColour)
{
    now.file = song("twinkle.kar", twinkle());
    at(0);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Karaoke - Twinkle"));
    EXPECT_EQ(view->song().heading, QStringLiteral("Twinkle - Traditional  (ENGL)"));
    EXPECT_TRUE(view->song().message.isEmpty());
    EXPECT_EQ(view->shownLines(), (std::vector<size_t>{0, 1}));   // the first page, before a word is sung
    EXPECT_EQ(view->sungSyllable(), -1);

    const QColor red(255, 0, 0), blue(0, 0, 255);
    ASSERT_EQ(view->foreColor(), red);
    ASSERT_EQ(view->sungColor(), blue);

    // 1.2 s: "Twin" and "kle " are sung, "twin" is next.
    at(1200);
    EXPECT_EQ(view->sungSyllable(), 1);
    QImage image = view->grab().toImage();
    for (size_t i : {0, 1}) {
        EXPECT_GT(pixelsOf(image, view->syllableRect(i), blue), 0) << "syllable " << i;
        EXPECT_EQ(pixelsOf(image, view->syllableRect(i), red), 0) << "syllable " << i;
    }
    for (size_t i : {2, 3, 4}) {
        EXPECT_GT(pixelsOf(image, view->syllableRect(i), red), 0) << "syllable " << i;
        EXPECT_EQ(pixelsOf(image, view->syllableRect(i), blue), 0) << "syllable " << i;
    }
    // The syllables of a line stand side by side, left to right.
    EXPECT_EQ(view->syllableRect(0).right() + 1, view->syllableRect(1).left());
    EXPECT_EQ(view->syllableRect(0).top(), view->syllableRect(3).top());
    EXPECT_LT(view->syllableRect(3).top(), view->syllableRect(4).top());

    // Exactly at a syllable's time it turns.
    at(1499);
    EXPECT_EQ(view->sungSyllable(), 1);
    at(1500);
    EXPECT_EQ(view->sungSyllable(), 2);

    // The second page comes up halfway through the pause after "star"
    // (3500 ms), before "How" (5000 ms) is due.
    at(4249);
    EXPECT_EQ(view->shownLines(), (std::vector<size_t>{0, 1}));
    at(4250);
    EXPECT_EQ(view->shownLines(), (std::vector<size_t>{2, 3}));
    EXPECT_EQ(view->sungSyllable(), 6);
    EXPECT_TRUE(view->syllableRect(0).isEmpty());
    image = view->grab().toImage();
    EXPECT_GT(pixelsOf(image, view->syllableRect(7), red), 0);
    EXPECT_EQ(pixelsOf(image, view->syllableRect(7), blue), 0);

    // The end of the song: everything sung, the last page stays.
    at(7000);
    EXPECT_EQ(view->sungSyllable(), 10);
    EXPECT_EQ(view->shownLines(), (std::vector<size_t>{2, 3}));
    image = view->grab().toImage();
    EXPECT_GT(pixelsOf(image, view->syllableRect(10), blue), 0);

    // Back to the start (Stop): the first page again, nothing sung.
    at(0);
    EXPECT_EQ(view->shownLines(), (std::vector<size_t>{0, 1}));
    EXPECT_EQ(view->sungSyllable(), -1);

    // A window too low for both lines keeps the current one in view.
    w->resize(w->width(), w->minimumHeight());
    at(2600);
    QApplication::processEvents();
    const std::vector<size_t> shown = view->shownLines();
    ASSERT_FALSE(shown.empty());
    EXPECT_NE(std::find(shown.begin(), shown.end(), size_t(1)), shown.end());
}

TEST_F(Karaoke, NothingIsSungBeforePlayAndTheTitleLosesItsTag)
{
    // A plain text at time 0 after the identifier is a syllable sung at
    // the start; the title is the first track's name, tagged "@T".
    const std::string song0 = smfHeader(0, 1, 0, 96)
        + smfTrack(meta(0, 0x03, "@TTwinkle, Twinkle, Little Star") + text(0, "@KMIDI KARAOKE FILE")
                   + text(0, "DURATION: 46") + text(96, "\\Twin") + text(48, "kle") + vlq(0) + "\x90\x3C\x64"
                   + vlq(96) + "\x80\x3C\x40" + endOfTrack());
    now.file = song("duration.kar", song0);
    // The player does not hold the song: it has not started.
    now.ms = FrmKaraoke::playerNow(now.file).ms;
    EXPECT_EQ(now.ms, FrmKaraoke::kNotStarted);
    w->refresh();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Karaoke - Twinkle, Twinkle, Little Star"));
    EXPECT_EQ(view->song().heading, QStringLiteral("Twinkle, Twinkle, Little Star"));
    ASSERT_EQ(view->song().syllables.size(), 3);
    EXPECT_EQ(view->sungSyllable(), -1);
    const QColor red(255, 0, 0), blue(0, 0, 255);
    QImage image = view->grab().toImage();
    EXPECT_GT(pixelsOf(image, view->syllableRect(0), red), 0);
    EXPECT_EQ(pixelsOf(image, view->syllableRect(0), blue), 0);
    // Once the song plays, the text at time 0 is sung.
    at(0);
    EXPECT_EQ(view->sungSyllable(), 0);
}

TEST_F(Karaoke, SongsWithoutLyricsSayTheyHaveNone)
{
    const std::string instrumental =
        smfHeader(0, 1, 0, 96) + smfTrack(meta(0, 0x03, "Moonlight") + vlq(0) + "\x90\x3C\x64" + vlq(96)
                                          + "\x80\x3C\x40" + endOfTrack());
    const struct {
        const char* name;
        std::string bytes;   // empty: no song at all
        const char* heading;
        const char* message;
        const char* caption;
    } cases[] = {
        {"moon.mid", instrumental, "Moonlight", "No lyrics in this file", "Karaoke - Moonlight"},
        {"words.mid", "This is no MIDI file at all.", "", "No lyrics in this file\n", "Karaoke"},
        {"", "", "", "Select a song to see its lyrics here.", "Karaoke"},
    };
    for (const auto& c : cases) {
        now.file = *c.name ? song(c.name, c.bytes) : QString();
        at(0);
        EXPECT_EQ(view->song().heading, QLatin1String(c.heading)) << c.name;
        EXPECT_TRUE(view->song().message.startsWith(QLatin1String(c.message))) << c.name << ": "
                                                                              << view->song().message.toStdString();
        EXPECT_TRUE(view->shownLines().empty()) << c.name;
        EXPECT_EQ(view->sungSyllable(), -1) << c.name;
        EXPECT_EQ(w->windowTitle(), QLatin1String(c.caption)) << c.name;
    }
    // The reason comes after the message for a file that cannot be read.
    now.file = home.file(QStringLiteral("words.mid"));
    at(0);
    EXPECT_GT(view->song().message.size(), QStringLiteral("No lyrics in this file\n").size());
}

TEST_F(Karaoke, TheCodePageChoiceDecodesTheWords)
{
    // "При" "вет", title "Песня", in Windows-1251 bytes.
    now.file = song("privet.kar", twinkle("\xCF\xF0\xE8", "\xE2\xE5\xF2", "\xCF\xE5\xF1\xED\xFF"));
    at(1200);
    EXPECT_EQ(view->song().syllables.mid(0, 2), (QStringList{QString::fromUtf8("\xC3\x8F\xC3\xB0\xC3\xA8"),
                                                             QString::fromUtf8("\xC3\xA2\xC3\xA5\xC3\xB2")}));
    decoding.choose({false, textcodec::CodePage::Cyrillic});
    EXPECT_EQ(view->song().syllables.mid(0, 2),
              (QStringList{QString::fromUtf8("При"), QString::fromUtf8("вет")}));
    EXPECT_TRUE(view->song().heading.startsWith(QString::fromUtf8("Песня - ")));
    EXPECT_EQ(w->windowTitle(), QString::fromUtf8("Karaoke - Песня"));
    EXPECT_EQ(view->sungSyllable(), 1);   // the position stays
    EXPECT_EQ(view->song().lyrics.syllables[0].text, "\xCF\xF0\xE8");   // the bytes too
}

TEST_F(Karaoke, AutomaticFindsThePageOfEachSongAndSaysWhichItUsed)
{
    // Lyric events a quarter apart, in the page named.
    const auto lyricSong = [](const std::vector<std::string>& words) {
        std::string events;
        for (const std::string& w : words)
            events += meta(96, 0x05, w);
        return smfHeader(0, 1, 0, 96) + smfTrack(events + endOfTrack());
    };
    const struct {
        const char* label;   // also the song's name
        std::vector<std::string> words;
        QString shown;
        textcodec::CodePage page;
    } cases[] = {
        {"Windows-1251", {"\xCF\xF0\xE8\xE2\xE5\xF2, ", "\xEC\xE8\xF0! ", "\xCA\xE0\xEA ", "\xE4\xE5\xEB\xE0?"},
         QString::fromUtf8("Привет, "), textcodec::CodePage::Cyrillic},
        {"Shift-JIS", {"\x82\xb1\x82\xf1\x82\xc9", "\x82\xbf\x82\xcd", "\x90\xa2\x8a\x45"}, QString::fromUtf8("こんに"),
         textcodec::CodePage::Japanese},
    };
    decoding.choose({true, textcodec::CodePage::Western});
    QLabel* note = child<QLabel>(w.get(), "lblCodePage");
    for (const auto& c : cases) {
        now.file = song(c.label, lyricSong(c.words));
        at(0);
        EXPECT_EQ(view->song().syllables.value(0), c.shown) << c.label;
        EXPECT_EQ(note->text(), QStringLiteral("Code page: ") + textcodec::codePageLabel(c.page)
                                    + QStringLiteral(", found by Automatic"))
            << c.label;
    }
}

TEST_F(Karaoke, LookFollowsTheViewerUntilChosenHereAndIsStoredApart)
{
    w.reset();
    ASSERT_TRUE(QFile::remove(OptionsFile::defaultPath()));
    settings.change([](SettingsStore& s) {
        s.main.viewerFont = QStringLiteral("Courier");
        s.main.viewerForeColor = 0x00112233;
    });
    w = std::make_unique<FrmKaraoke>(settings, selection, decoding);
    KaraokeLook look = w->look();
    EXPECT_EQ(look.font, QStringLiteral("Courier"));
    EXPECT_EQ(look.foreColor, 0x00112233);
    EXPECT_EQ(look.fontSize, KaraokeLook::kDefaultFontSize);
    EXPECT_EQ(look.sungColor, KaraokeLook::kDefaultSungColor);
    EXPECT_FALSE(QFileInfo::exists(OptionsFile::defaultPath())) << "nothing chosen, nothing written";
    // Not chosen here: it follows the viewer's change.
    settings.change([](SettingsStore& s) { s.main.viewerFont = QStringLiteral("Times New Roman"); });
    EXPECT_EQ(w->look().font, QStringLiteral("Times New Roman"));
    EXPECT_EQ(child<QComboBox>(w.get(), "cmbFonts")->currentText(), QStringLiteral("Times New Roman"));

    auto* fonts = child<QComboBox>(w.get(), "cmbFonts");
    fonts->setEditText(QStringLiteral("Arial"));
    emit fonts->lineEdit()->editingFinished();
    auto* size = child<QComboBox>(w.get(), "cmbFontSize");
    const struct {
        const char* typed;
        int size;
    } sizes[] = {{"40", 40}, {"500", 144}, {"3", 8}, {"big", 8}, {"36pt", 36}};
    for (const auto& s : sizes) {
        size->setEditText(QLatin1String(s.typed));
        emit size->lineEdit()->editingFinished();
        EXPECT_EQ(w->look().fontSize, s.size) << s.typed;
        EXPECT_EQ(size->currentText(), QString::number(s.size)) << s.typed;
    }
    child<QCheckBox>(w.get(), "chkBold")->setChecked(true);
    child<ColorSwatch>(w.get(), "colorKarSung")->setColorValue(255);
    EXPECT_EQ(w->lyricsView()->sungColor(), QColor(255, 0, 0));

    // Chosen here: the viewer's changes no longer count.
    settings.change([](SettingsStore& s) { s.main.viewerFont = QStringLiteral("Courier"); });
    look = w->look();
    EXPECT_EQ(look.font, QStringLiteral("Arial"));
    EXPECT_EQ(look.fontSize, 36);
    EXPECT_EQ(look.bold, 1);
    EXPECT_EQ(look.sungColor, 255);
    EXPECT_EQ(look.foreColor, 0x00112233);   // never chosen here
    EXPECT_EQ(optionsText(), QStringLiteral("[Karaoke]\r\nFont=Arial\r\nFontSize=36\r\nFontBold=1\r\nSungColor=255\r\n"));

    // A window made later reads them back, with its place.
    w->show();
    w->move(120, 90);
    w->resize(700, 400);
    w->hide();
    FrmKaraoke again(settings, selection, decoding);
    EXPECT_EQ(again.look(), look);
    EXPECT_EQ(again.size(), QSize(700, 400));
}

TEST_F(Karaoke, FullScreenHidesTheControlsAndEscapeComesBack)
{
    QWidget* bar = child<QWidget>(w.get(), "picControls");
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    QTest::keyClick(w.get(), Qt::Key_F11);
    EXPECT_TRUE(w->isFullScreen());
    EXPECT_TRUE(bar->isHidden());
    QTest::keyClick(w.get(), Qt::Key_Escape);
    EXPECT_FALSE(w->isFullScreen());
    EXPECT_FALSE(bar->isHidden());
    EXPECT_TRUE(w->isVisible());
    QTest::keyClick(w.get(), Qt::Key_Escape);
    EXPECT_FALSE(w->isVisible());
}

// ---- In the whole program --------------------------------------------------------

class KaraokeProgram : public ::testing::Test {
protected:
    void SetUp() override
    {
        qputenv("CORVATUNE_AUDIO_DRIVER", "none");
        const QString tim = QStringLiteral("/usr/share/sounds/sf2/TimGM6mb.sf2");
        if (QFileInfo::exists(tim))
            qputenv("CORVATUNE_SOUNDFONT", tim.toLocal8Bit());
        ASSERT_TRUE(QDir(home.path()).mkdir(QStringLiteral("songs")));
        ASSERT_TRUE(writeFile(home.file(QStringLiteral("songs/twinkle.kar")), twinkle()));
        player::deviceUseClock(clock);
    }
    void TearDown() override
    {
        testProgramStop();
        player::deviceUseClock(nullptr);
        qunsetenv("CORVATUNE_AUDIO_DRIVER");
        qunsetenv("CORVATUNE_SOUNDFONT");
    }
    void selectSong()
    {
        FrmMain* w = forms().main;
        ASSERT_TRUE(child<FileListBox>(w, "File1")->setPath(home.file(QStringLiteral("songs"))));
        w->fileListSelect(0);
    }

    TempHome home;
    // Songs move only when the test lets time pass.
    std::shared_ptr<player::ManualPlayClock> clock = std::make_shared<player::ManualPlayClock>();
};

TEST_F(KaraokeProgram, TheWindowFollowsThePlayer)
{
    testProgramStart();
    FrmMain* w = forms().main;
    FrmKaraoke* karaoke = forms().karaoke;
    ASSERT_NE(karaoke, nullptr);
    auto* menKaraoke = child<QAction>(w, "menKaraoke");
    EXPECT_TRUE(menKaraoke->isEnabled());
    EXPECT_EQ(menKaraoke->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_K));
    EXPECT_FALSE(karaoke->isVisible());
    child<QPushButton>(w, "cmdKaraoke")->click();
    EXPECT_TRUE(karaoke->isVisible());
    karaoke->close();
    EXPECT_FALSE(karaoke->isVisible());
    menKaraoke->trigger();
    ASSERT_TRUE(karaoke->isVisible());

    // The selected song, at its start until it plays.
    selectSong();
    KaraokeLyricsView* view = karaoke->lyricsView();
    EXPECT_EQ(view->song().lyrics.syllables.size(), 11u);
    EXPECT_EQ(view->sungSyllable(), -1);

    child<QPushButton>(w, "cmdPlay")->click();
    player::SequencerDevice& dev = player::device();
    ASSERT_TRUE(QTest::qWaitFor([&] { return dev.isPlaying(); }, 20000)) << dev.errorMessage().toStdString();
    // The window's own timer follows the song's position.
    clock->advance(std::chrono::milliseconds(1000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->position() == 1000; }, 5000)) << view->position();
    EXPECT_GE(view->sungSyllable(), 0);

    child<QPushButton>(w, "cmdPause")->click();
    ASSERT_TRUE(dev.isPaused());
    clock->advance(std::chrono::milliseconds(500));
    QTest::qWait(3 * FrmKaraoke::kPollMs);   // the window's own timer looks a few times
    EXPECT_EQ(dev.songPosition(), 1000);
    EXPECT_EQ(view->position(), 1000) << "the words go on while the song is paused";

    // Stop: back to the start of the selected song.
    child<QPushButton>(w, "cmdStop")->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->sungSyllable() == -1; }, 2000));
    EXPECT_EQ(view->position(), FrmKaraoke::kNotStarted);

    // The end of the song: every word sung. (A selection does not load the
    // song into the device; the test loads it to start near its end.)
    selectSong();
    dev.setFileName(w->selection().selectedPath());
    dev.open();
    ASSERT_EQ(dev.error(), 0) << dev.errorMessage().toStdString();
    dev.setStartPosition(6800);
    dev.play();
    clock->advance(std::chrono::seconds(2));
    ASSERT_FALSE(dev.isPlaying());
    ASSERT_EQ(dev.position(), dev.length());
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->sungSyllable() == 10; }, 2000));
}

TEST_F(KaraokeProgram, ItsSettingsLeaveCorvatuneIniAsItIs)
{
    testProgramStart();
    testProgramStop();
    const std::string before = readFile(home.file(QStringLiteral("Corvatune.ini")));
    ASSERT_FALSE(before.empty());

    testProgramStart();
    QAction* cyrillic = child<QAction>(forms().main, "menCodePage_2");
    ASSERT_EQ(cyrillic->text(), textcodec::codePageLabel(textcodec::CodePage::Cyrillic));
    cyrillic->trigger();
    auto* size = child<QComboBox>(forms().karaoke, "cmbFontSize");
    size->setEditText(QStringLiteral("48"));
    emit size->lineEdit()->editingFinished();
    forms().karaoke->show();
    testProgramStop();

    EXPECT_EQ(readFile(home.file(QStringLiteral("Corvatune.ini"))), before);
    const QString options = optionsText();
    EXPECT_TRUE(options.contains(QStringLiteral("[Texts]\r\nCodePage=windows-1251\r\nAutomatic=0\r\n"))) << options.toStdString();
    EXPECT_TRUE(options.contains(QStringLiteral("FontSize=48\r\n"))) << options.toStdString();
    EXPECT_TRUE(options.contains(QStringLiteral("SizeX="))) << "the window's place" << options.toStdString();
}

} // namespace

// The song of the karaoke tests with its tune on channel 2: a note starts
// with each syllable (ticks 50 to 350 and 500 to 650).
std::string twinkleWithTune()
{
    std::string tune;
    uint64_t last = 0;
    for (uint64_t tick : {50, 100, 150, 200, 250, 300, 350, 500, 550, 600, 650}) {
        tune += vlq(tick - last) + "\x91\x43\x64" + vlq(40) + "\x81\x43\x40";
        last = tick + 40;
    }
    const std::string file = twinkle();
    return smfHeader(1, 4, 0, 96) + file.substr(14) + smfTrack(tune + endOfTrack());
}

TEST_F(KaraokeProgram, MuteMelodyAndTheSliderFollowedByTheWords)
{
    ASSERT_TRUE(writeFile(home.file(QStringLiteral("songs/twinkle.kar")), twinkleWithTune()));
    testProgramStart();
    FrmMain* w = forms().main;
    FrmKaraoke* karaoke = forms().karaoke;
    karaoke->show();
    selectSong();
    player::SequencerDevice& dev = player::device();
    child<QPushButton>(w, "cmdPlay")->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return dev.isPlaying(); }, 20000)) << dev.errorMessage().toStdString();

    auto* mute = child<QPushButton>(karaoke, "cmdMuteMelody");
    mute->click();
    EXPECT_TRUE(mute->isChecked());
    EXPECT_TRUE(dev.channelMutes().muted(1));
    EXPECT_TRUE(child<QLabel>(karaoke, "lblMelody")->text().contains(QStringLiteral("channel 2 (with 11 of 11 syllables)")))
        << child<QLabel>(karaoke, "lblMelody")->text().toStdString();
    mute->click();
    EXPECT_FALSE(dev.channelMutes().muted(1));
    // Muted again, and cleared elsewhere: the button follows the player.
    mute->click();
    dev.setChannelMutes({});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !mute->isChecked(); }, 2000));

    // A jump with the position slider: the words follow.
    auto* slider = child<QSlider>(w, "sldPosition");
    w->playerPanel().playTimeShow();
    ASSERT_TRUE(slider->isEnabled());
    slider->setSliderDown(true);
    slider->setSliderPosition(5000);
    slider->setSliderDown(false);
    EXPECT_EQ(dev.songPosition(), 5000);
    KaraokeLyricsView* view = karaoke->lyricsView();
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->position() == 5000; }, 2000)) << view->position();
    EXPECT_EQ(view->sungSyllable(), karaoke->lyricsView()->song().lyrics.syllableAt(5000));
}
