// The player's controls on the main window: play, pause, stop, the time
// labels, the display mode, the fallback copy, the GM reset, and the
// synthesizer loading in the background.
#include "player/guiPlayerPanel.h"
#include "player/playClock.h"
#include "player/playerDevice.h"
#include "settings/appSettings.h"
#include "shell/frmMain.h"
#include "widgets/guiBrowser.h"
#include "shell/guiStartProgram.h"
#include "support/guiTestSupport.h"
#include "support/testSupport.h"

#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QWheelEvent>
#include <QApplication>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace testsupport;

namespace {

class GuiPlayer : public ::testing::Test {
protected:
    TempHome m_home;
    FrmMain* w = nullptr;
    // Songs move only when the test lets time pass.
    std::shared_ptr<player::ManualPlayClock> m_clock = std::make_shared<player::ManualPlayClock>();

    void SetUp() override
    {
        qputenv("CORVATUNE_AUDIO_DRIVER", "none");
        const QString tim = QStringLiteral("/usr/share/sounds/sf2/TimGM6mb.sf2");
        if (QFileInfo::exists(tim))
            qputenv("CORVATUNE_SOUNDFONT", tim.toLocal8Bit());
        // The GM reset file lives in the program folder.
        ASSERT_TRUE(QFile::copy(binDir() + QStringLiteral("/res-gm.mid"), m_home.file(QStringLiteral("res-gm.mid"))));
        ASSERT_TRUE(QDir(m_home.path()).mkdir(QStringLiteral("songs")));
        player::deviceUseClock(m_clock);
        testProgramStart();
        w = forms().main;
        ASSERT_NE(w, nullptr);
    }
    void TearDown() override
    {
        testProgramStop();
        player::deviceUseClock(nullptr);
        qunsetenv("CORVATUNE_AUDIO_DRIVER");
        qunsetenv("CORVATUNE_SOUNDFONT");
    }

    QString song(const char* name) const { return m_home.file(QStringLiteral("songs/") + QLatin1String(name)); }
    // Selects a file of the songs folder in the file list, as a click does.
    void select(const char* name)
    {
        auto* files = child<FileListBox>(w, "File1");
        ASSERT_TRUE(files->setPath(m_home.file(QStringLiteral("songs"))));
        const auto rows = files->findItems(QLatin1String(name), Qt::MatchExactly);
        ASSERT_EQ(rows.size(), 1) << name;
        w->fileListSelect(files->row(rows.first()));
        ASSERT_EQ(w->selection().selectedPath(), song(name));
    }
    QString text(const char* label) { return child<QLabel>(w, label)->text(); }
    void click(const char* button) { child<QPushButton>(w, button)->click(); }
};

std::string noteSong(uint32_t quarters)
{
    return smfHeader(0, 1, 0, 96) + smfTrack(vlq(0) + "\x90\x3C\x64" + vlq(96 * quarters) + "\x80\x3C\x40" + endOfTrack());
}

TEST_F(GuiPlayer, PlayPauseStopAndTheTimeLabels)
{
    // 75 s and a bit: the counter shows minutes beyond 60 seconds.
    ASSERT_TRUE(writeFile(song("song.mid"), noteSong(151)));
    select("song.mid");
    click("cmdPlay");
    player::SequencerDevice& dev = player::device();
    // Play waits for the synthesizer without blocking the window.
    QElapsedTimer waited;
    waited.start();
    while (!dev.isPlaying() && waited.elapsed() < 20000)
        QTest::qWait(20);
    ASSERT_EQ(dev.error(), 0) << dev.errorMessage().toStdString();
    ASSERT_TRUE(dev.isPlaying());
    auto* timer1 = child<QTimer>(w, "Timer1");
    EXPECT_TRUE(timer1->isActive());
    EXPECT_EQ(timer1->interval(), 300);

    PlayerPanel& panel = w->playerPanel();
    panel.playTimeShow();
    EXPECT_EQ(text("lblPlayDuration"), QStringLiteral("1:15"));
    EXPECT_EQ(text("lblCount"), QStringLiteral("0:00"));
    EXPECT_EQ(text("lblPlayRemain"), QStringLiteral("1:15"));

    // A click on any of the four labels swaps the counters; the mode is a
    // setting.
    QTest::mouseClick(child<QLabel>(w, "lblPlayDuration"), Qt::LeftButton);
    EXPECT_EQ(text("lblDisplayMode"), QStringLiteral("R"));
    EXPECT_EQ(testProgram().settings().values().main.playerDisplayMode, QStringLiteral("R"));
    panel.playTimeShow();
    EXPECT_EQ(text("lblCount"), QStringLiteral("1:15"));
    EXPECT_EQ(text("lblPlayRemain"), QStringLiteral("0:00"));
    // Each counter's tooltip says what it holds in the current mode.
    EXPECT_TRUE(child<QLabel>(w, "lblCount")->toolTip().startsWith("Remaining time"));
    EXPECT_TRUE(child<QLabel>(w, "lblPlayRemain")->toolTip().startsWith("Elapsed time"));
    EXPECT_TRUE(child<QLabel>(w, "lblDisplayMode")->toolTip().startsWith("R:"));
    EXPECT_TRUE(child<QLabel>(w, "lblPlayDuration")->toolTip().startsWith("Length"));
    for (const char* label : {"lblCount", "lblDisplayMode", "lblPlayRemain"})
        QTest::mouseClick(child<QLabel>(w, label), Qt::LeftButton);
    EXPECT_EQ(text("lblDisplayMode"), QStringLiteral("P"));
    panel.playTimeShow();
    EXPECT_TRUE(child<QLabel>(w, "lblCount")->toolTip().startsWith("Elapsed time"));
    EXPECT_TRUE(child<QLabel>(w, "lblPlayRemain")->toolTip().startsWith("Remaining time"));

    // The Pause button is down while the song is paused.
    auto* cmdPause = child<QPushButton>(w, "cmdPause");
    EXPECT_FALSE(cmdPause->isChecked());
    click("cmdPause");
    EXPECT_TRUE(dev.isPaused());
    EXPECT_TRUE(cmdPause->isChecked());
    panel.playTimeShow();
    EXPECT_TRUE(cmdPause->isChecked());
    click("cmdPause");
    EXPECT_TRUE(dev.isPlaying());
    EXPECT_FALSE(cmdPause->isChecked());
    // Timer1 keeps the labels current through the event loop.
    child<QLabel>(w, "lblPlayDuration")->clear();
    child<QLabel>(w, "lblPlayRemain")->clear();
    m_clock->advance(std::chrono::seconds(62));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !text("lblPlayRemain").isEmpty(); }, 5000)) << "Timer1 did not run";
    EXPECT_EQ(text("lblPlayDuration"), QStringLiteral("1:15"));
    EXPECT_EQ(text("lblCount"), QStringLiteral("1:02"));
    EXPECT_EQ(text("lblPlayRemain"), QStringLiteral("0:13"));

    click("cmdPause");
    ASSERT_TRUE(cmdPause->isChecked());
    click("cmdStop");
    EXPECT_FALSE(dev.isPlaying());
    EXPECT_FALSE(dev.isOpen());
    EXPECT_FALSE(timer1->isActive());
    EXPECT_FALSE(cmdPause->isChecked()) << "a stopped song is not paused";
}

TEST_F(GuiPlayer, AFileThatCannotBePlayedIsReportedOnce)
{
    ASSERT_TRUE(writeFile(song("words.mid"), "No music in here at all."));
    ASSERT_TRUE(writeFile(song("good.mid"), noteSong(4)));
    select("words.mid");
    w->infoClear();
    click("cmdPlay");
    player::SequencerDevice& dev = player::device();
    ASSERT_TRUE(QTest::qWaitFor([&] { return dev.lastCommand() == QStringLiteral("Play"); }, 20000));
    EXPECT_NE(dev.error(), 0);
    EXPECT_FALSE(dev.isPlaying());
    // The device was given the copy in the program folder, then the text
    // without its first word went to the information pane.
    EXPECT_EQ(dev.fileName(), m_home.file(QStringLiteral("temp.mid")));
    EXPECT_EQ(w->infoBytes(),
              "The file is not a Standard MIDI File (it does not begin with an MThd header).\r\n");
    w->playerPanel().playTimeShow();
    EXPECT_EQ(text("lblCount"), QStringLiteral("error"));

    // The copy lives only as long as the song it holds: the next file
    // selected closes it, and with it the copy goes.
    ASSERT_TRUE(QFileInfo::exists(m_home.file(QStringLiteral("temp.mid"))));
    select("good.mid");
    EXPECT_FALSE(QFileInfo::exists(m_home.file(QStringLiteral("temp.mid"))));
}

TEST_F(GuiPlayer, NoCopyOutlivesTheProgram)
{
    ASSERT_TRUE(writeFile(song("words.mid"), "No music in here at all."));
    select("words.mid");
    // Selecting a file makes no copy; only playing one that fails does.
    EXPECT_FALSE(QFileInfo::exists(m_home.file(QStringLiteral("temp.mid"))));
    click("cmdPlay");
    ASSERT_TRUE(QTest::qWaitFor([] { return player::device().lastCommand() == QStringLiteral("Play"); }, 20000));
    ASSERT_TRUE(QFileInfo::exists(m_home.file(QStringLiteral("temp.mid"))));
    testProgramStop();
    EXPECT_FALSE(QFileInfo::exists(m_home.file(QStringLiteral("temp.mid"))));
    testProgramStart();   // for the fixture's own stop
    w = forms().main;
}

TEST_F(GuiPlayer, ACopyThatCannotBeMadeIsReportedAndTheOldCopyIsNotPlayed)
{
    ASSERT_TRUE(writeFile(song("gone.mid"), noteSong(4)));
    ASSERT_TRUE(writeFile(m_home.file(QStringLiteral("temp.mid")), noteSong(8)));   // an old copy
    select("gone.mid");
    ASSERT_TRUE(QFile::remove(song("gone.mid")));   // vanishes before Play
    w->infoClear();
    click("cmdPlay");
    player::SequencerDevice& dev = player::device();
    ASSERT_TRUE(QTest::qWaitFor([&] { return dev.lastCommand() == QStringLiteral("Play"); }, 20000));
    EXPECT_FALSE(dev.isOpen());
    EXPECT_FALSE(QFileInfo::exists(m_home.file(QStringLiteral("temp.mid"))));
    const std::string said = w->infoBytes();
    EXPECT_NE(said.find("The player's copy of the file could not be made"), std::string::npos) << said;
    EXPECT_NE(said.find("gone.mid"), std::string::npos) << said;
}

TEST_F(GuiPlayer, GmResetPlaysTheResetFile)
{
    click("cmdGMreset");
    player::SequencerDevice& dev = player::device();
    ASSERT_TRUE(QTest::qWaitFor([&] { return dev.lastCommand() == QStringLiteral("Play"); }, 20000));
    EXPECT_EQ(dev.fileName(), m_home.file(QStringLiteral("res-gm.mid")));
    EXPECT_EQ(dev.error(), 0) << dev.errorMessage().toStdString();
    EXPECT_EQ(dev.length(), 0);
}

TEST_F(GuiPlayer, ShutdownStopsAPlayingSong)
{
    ASSERT_TRUE(writeFile(song("song.mid"), noteSong(100)));
    select("song.mid");
    click("cmdPlay");
    ASSERT_TRUE(QTest::qWaitFor([] { return player::device().isPlaying(); }, 20000));
    testProgramStop();   // closes the device: the silent renderer's thread ends here
    EXPECT_FALSE(player::device().isOpen());   // a fresh device
    testProgramStart();  // for TearDown
    w = forms().main;
}

// The player's controls stand apart from each other, inside their panel.
TEST_F(GuiPlayer, ThePanelsControlsDoNotOverlap)
{
    QWidget* panel = child<QWidget>(w, "Picture3");
    const QList<QWidget*> controls = panel->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    ASSERT_GE(controls.size(), 18);
    for (qsizetype i = 0; i < controls.size(); ++i) {
        const QRect r = controls[i]->geometry();
        EXPECT_TRUE(panel->rect().contains(r)) << controls[i]->objectName().toStdString();
        for (qsizetype k = i + 1; k < controls.size(); ++k)
            EXPECT_FALSE(r.intersects(controls[k]->geometry()))
                << controls[i]->objectName().toStdString() << " and " << controls[k]->objectName().toStdString();
    }
}

// Key and tempo for singers: the spin boxes reach the device, also while a
// song plays; a new song starts in its own key and tempo unless locked; the
// time labels follow the tempo, the summary's play time stays the file's.
TEST_F(GuiPlayer, KeyAndTempoForSingers)
{
    ASSERT_TRUE(writeFile(song("a.mid"), noteSong(20)));   // 10 s
    ASSERT_TRUE(writeFile(song("b.mid"), noteSong(8)));    // 4 s
    auto* key = child<QSpinBox>(w, "spnTranspose");
    auto* tempo = child<QSpinBox>(w, "spnTempo");
    auto* lock = child<QCheckBox>(w, "chkKeyLock");
    EXPECT_EQ(key->minimum(), -12);
    EXPECT_EQ(key->maximum(), 12);
    EXPECT_EQ(tempo->minimum(), 50);
    EXPECT_EQ(tempo->maximum(), 200);
    EXPECT_FALSE(key->toolTip().isEmpty());
    EXPECT_FALSE(tempo->toolTip().isEmpty());
    EXPECT_FALSE(lock->toolTip().isEmpty());
    player::SequencerDevice& dev = player::device();

    select("a.mid");
    key->setValue(3);
    EXPECT_EQ(key->text(), QStringLiteral("+3"));
    tempo->setValue(200);
    EXPECT_EQ(dev.transpose(), 3);
    EXPECT_EQ(dev.tempoPercent(), 200);
    EXPECT_EQ(text("lblPlayDuration"), QStringLiteral("0:05"));   // at once, not at the next tick
    EXPECT_EQ(text("lblMidiTime"), QStringLiteral("0:10"));

    const struct {
        bool locked;
        const char* next;
        int key, tempo;
        const char* duration;
    } steps[] = {
        {false, "b.mid", 0, 100, "0:04"},   // a new song: its own key and tempo
        {false, "b.mid", 5, 150, "0:02"},   // the same song again is no new song
        {true, "a.mid", 5, 150, "0:06"},    // locked: kept for the next song
    };
    for (const auto& st : steps) {
        lock->setChecked(st.locked);
        key->setValue(5);
        tempo->setValue(150);
        select(st.next);
        EXPECT_EQ(key->value(), st.key) << st.next;
        EXPECT_EQ(tempo->value(), st.tempo) << st.next;
        EXPECT_EQ(dev.transpose(), st.key) << st.next;
        EXPECT_EQ(dev.tempoPercent(), st.tempo) << st.next;
        EXPECT_EQ(text("lblPlayDuration"), QLatin1String(st.duration)) << st.next;
    }
    // The summary's play time is the file's own length, whatever the tempo.
    EXPECT_EQ(text("lblMidiTime"), QStringLiteral("0:10"));

    // While a song plays: the change reaches it, and the song goes on.
    click("cmdPlay");
    ASSERT_TRUE(QTest::qWaitFor([&] { return dev.isPlaying(); }, 20000)) << dev.errorMessage().toStdString();
    EXPECT_EQ(dev.tempoPercent(), 150) << "playing the selected song again is no new song";
    tempo->setValue(50);
    key->setValue(-12);
    EXPECT_EQ(dev.tempoPercent(), 50);
    EXPECT_EQ(dev.transpose(), -12);
    EXPECT_TRUE(dev.isPlaying());
    EXPECT_EQ(dev.length(), 20000);

    // Another file selected while a song plays leaves the song, its key and
    // its tempo alone; playing the new one starts it afresh.
    lock->setChecked(false);
    select("b.mid");
    EXPECT_EQ(dev.tempoPercent(), 50);
    click("cmdPlay");
    ASSERT_TRUE(QTest::qWaitFor([&] { return dev.fileName() == song("b.mid") && dev.isPlaying(); }, 20000));
    EXPECT_EQ(dev.tempoPercent(), 100);
    EXPECT_EQ(dev.transpose(), 0);
    EXPECT_EQ(key->value(), 0);
}

// The position slider: on while a song is held, its keys and a drag jump
// within the song, and the time labels follow.
TEST_F(GuiPlayer, ThePositionSliderJumpsWithinTheSong)
{
    ASSERT_TRUE(writeFile(song("song.mid"), noteSong(120)));   // 60 s
    auto* slider = child<QSlider>(w, "sldPosition");
    EXPECT_FALSE(slider->isEnabled()) << "nothing to move in yet";
    select("song.mid");
    click("cmdPlay");
    player::SequencerDevice& dev = player::device();
    ASSERT_TRUE(QTest::qWaitFor([&] { return dev.isPlaying(); }, 20000)) << dev.errorMessage().toStdString();
    PlayerPanel& panel = w->playerPanel();
    panel.playTimeShow();
    ASSERT_TRUE(slider->isEnabled());
    EXPECT_EQ(slider->maximum(), 60000);
    EXPECT_EQ(slider->value(), 0);

    // Keys: the right arrow 5 s on, Page Down 30 s on, the left arrow back.
    slider->setFocus();
    QTest::keyClick(slider, Qt::Key_Right);
    EXPECT_EQ(dev.position(), PlayerPanel::kSeekStepMs);
    EXPECT_EQ(text("lblCount"), QStringLiteral("0:05"));
    QTest::keyClick(slider, Qt::Key_PageUp);
    EXPECT_EQ(dev.position(), PlayerPanel::kSeekStepMs + PlayerPanel::kSeekPageMs);
    QTest::keyClick(slider, Qt::Key_Left);
    EXPECT_EQ(dev.position(), PlayerPanel::kSeekPageMs);
    EXPECT_EQ(text("lblCount"), QStringLiteral("0:30"));
    EXPECT_EQ(text("lblPlayRemain"), QStringLiteral("0:30"));
    EXPECT_TRUE(dev.isPlaying());

    // A drag jumps when the slider is let go, not on the way.
    slider->setSliderDown(true);
    slider->setSliderPosition(12000);
    EXPECT_EQ(dev.position(), PlayerPanel::kSeekPageMs);
    slider->setSliderDown(false);
    EXPECT_EQ(dev.position(), 12000);
    EXPECT_EQ(text("lblCount"), QStringLiteral("0:12"));

    // The slider follows the song as it plays.
    m_clock->advance(std::chrono::seconds(3));
    ASSERT_TRUE(QTest::qWaitFor([&] { return slider->value() == 15000; }, 5000)) << slider->value();

    // The wheel jumps at once.
    QWheelEvent wheel(QPointF(5, 5), slider->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(slider, &wheel);
    EXPECT_NE(dev.position(), 15000);
    EXPECT_EQ(dev.position(), slider->value());

    click("cmdStop");
    EXPECT_FALSE(slider->isEnabled());
}

// The channel strip: the instrument of each channel, Mute and Solo reach
// the device, and the choice lasts for the song like key and tempo.
TEST_F(GuiPlayer, TheChannelStripMutesAndSolosForTheSong)
{
    // Channel 1 plays a violin (program 40), channel 3 a flute (73).
    const std::string tracks = vlq(0) + "\xC0\x28" + vlq(0) + "\xC2\x49" + vlq(0) + "\x90\x3C\x64" + vlq(0)
        + "\x92\x48\x64" + vlq(96 * 20) + "\x80\x3C\x40" + vlq(0) + "\x82\x48\x40" + endOfTrack();
    ASSERT_TRUE(writeFile(song("a.mid"), smfHeader(0, 1, 0, 96) + smfTrack(tracks)));
    ASSERT_TRUE(writeFile(song("b.mid"), noteSong(8)));
    select("a.mid");
    click("cmdPlay");
    player::SequencerDevice& dev = player::device();
    ASSERT_TRUE(QTest::qWaitFor([&] { return dev.isPlaying(); }, 20000)) << dev.errorMessage().toStdString();
    m_clock->advance(std::chrono::milliseconds(100));

    click("cmdChannels");
    auto* strip = w->findChild<QWidget*>(QStringLiteral("frmChannels"));
    ASSERT_NE(strip, nullptr);
    ASSERT_TRUE(strip->isVisible());
    ASSERT_TRUE(QTest::qWaitFor([&] { return child<QLabel>(strip, "lblInstrument1")->text() == QStringLiteral("Violin"); }, 2000))
        << child<QLabel>(strip, "lblInstrument1")->text().toStdString();
    EXPECT_EQ(child<QLabel>(strip, "lblInstrument3")->text(), QStringLiteral("Flute"));
    EXPECT_EQ(child<QLabel>(strip, "lblInstrument2")->text(), QStringLiteral("-")) << "a channel without notes";

    child<QPushButton>(strip, "chkMute3")->click();
    EXPECT_TRUE(dev.channelMutes().muted(2));
    child<QPushButton>(strip, "chkSolo1")->click();
    EXPECT_TRUE(dev.channelMutes().soloed(0));
    EXPECT_EQ(dev.channelMutes().audibleMask(), 1u);
    child<QPushButton>(strip, "cmdChannelsClear")->click();
    EXPECT_EQ(dev.channelMutes(), player::ChannelMutes{});
    EXPECT_FALSE(child<QPushButton>(strip, "chkMute3")->isChecked());

    // The same song again keeps the choice; another song played clears it
    // (selecting it while a song plays leaves the playing song alone).
    child<QPushButton>(strip, "chkMute1")->click();
    click("cmdPlay");
    ASSERT_TRUE(QTest::qWaitFor([&] { return dev.isPlaying(); }, 20000));
    EXPECT_TRUE(dev.channelMutes().muted(0));
    select("b.mid");
    EXPECT_TRUE(dev.channelMutes().muted(0));
    click("cmdPlay");
    ASSERT_TRUE(QTest::qWaitFor([&] { return dev.fileName() == song("b.mid") && dev.isPlaying(); }, 20000));
    EXPECT_FALSE(dev.channelMutes().muted(0));
    EXPECT_FALSE(child<QPushButton>(strip, "chkMute1")->isChecked());
}

// The large SoundFont takes seconds to load: meanwhile the window goes on,
// and a Play clicked then is carried out once the synthesizer is there.
TEST(GuiPlayerLoading, PlayBeforeTheSynthesizerIsReadyWaitsWithoutBlocking)
{
    const QString large = QStringLiteral("/usr/share/sounds/sf2/FluidR3_GM.sf2");
    if (!QFileInfo::exists(large))
        GTEST_SKIP() << "needs the large GM SoundFont (fluid-soundfont-gm)";
    TempHome home;
    qputenv("CORVATUNE_AUDIO_DRIVER", "none");
    const QByteArray oldFont = qgetenv("CORVATUNE_SOUNDFONT");
    qputenv("CORVATUNE_SOUNDFONT", large.toLocal8Bit());
    ASSERT_TRUE(QDir(home.path()).mkdir(QStringLiteral("songs")));
    ASSERT_TRUE(writeFile(home.file(QStringLiteral("songs/song.mid")), noteSong(20)));

    testProgramStart();
    FrmMain* w = forms().main;
    auto* files = child<FileListBox>(w, "File1");
    ASSERT_TRUE(files->setPath(home.file(QStringLiteral("songs"))));
    w->fileListSelect(0);   // the summary does not wait for the synthesizer either
    player::SequencerDevice& dev = player::device();
    const bool stillLoading = !dev.engineReady();
    if (stillLoading) {
        EXPECT_EQ(child<QLabel>(w, "lblMidiTime")->text(), QStringLiteral("0:10"));
        child<QPushButton>(w, "cmdPlay")->click();
        EXPECT_FALSE(dev.isPlaying());    // the click returned at once
        EXPECT_FALSE(dev.engineReady());
        // The event loop runs meanwhile, and the song plays once it can.
        EXPECT_TRUE(QTest::qWaitFor([&] { return dev.isPlaying(); }, 100000));
        EXPECT_TRUE(child<QTimer>(w, "Timer1")->isActive());
    }
    testProgramStop();
    qputenv("CORVATUNE_SOUNDFONT", oldFont);
    qunsetenv("CORVATUNE_AUDIO_DRIVER");
    if (!stillLoading)
        GTEST_SKIP() << "the SoundFont was loaded before the first click could be made";
}

} // namespace
