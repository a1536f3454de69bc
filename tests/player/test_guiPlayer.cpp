// The player's controls on the main window: play, pause, stop, the time
// labels, the display mode, the fallback copy and the GM reset.
#include "player/guiMidiSub.h"
#include "player/playerDevice.h"
#include "shell/frmForms.h"
#include "shell/frmMain.h"
#include "shell/guiStartProgram.h"
#include "support/testSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <gtest/gtest.h>

using namespace testsupport;

namespace {

class GuiPlayer : public ::testing::Test {
protected:
    TempHome m_home;
    FrmMain* w = nullptr;

    void SetUp() override
    {
        qputenv("CORVATUNE_AUDIO_DRIVER", "none");
        const QString tim = QStringLiteral("/usr/share/sounds/sf2/TimGM6mb.sf2");
        if (QFileInfo::exists(tim))
            qputenv("CORVATUNE_SOUNDFONT", tim.toLocal8Bit());
        // The GM reset file lives in the program folder.
        ASSERT_TRUE(QFile::copy(binDir() + QStringLiteral("/res-gm.mid"), m_home.file(QStringLiteral("res-gm.mid"))));
        testProgramStart();
        w = forms().main;
        ASSERT_NE(w, nullptr);
    }
    void TearDown() override
    {
        testProgramStop();
        qunsetenv("CORVATUNE_AUDIO_DRIVER");
        qunsetenv("CORVATUNE_SOUNDFONT");
    }
};

TEST_F(GuiPlayer, PlayPauseStopAndTheTimeLabels)
{
    // 75 s and a bit: the counter shows minutes beyond 60 seconds.
    const QString path = m_home.file(QStringLiteral("song.mid"));
    ASSERT_TRUE(writeFile(path, smfHeader(0, 1, 0, 96) + smfTrack(vlq(0) + "\x90\x3C\x64" + vlq(96 * 151)
                                                               + "\x80\x3C\x40" + endOfTrack())));
    w->lblFile->setText(path);
    w->lblDisplayMode->setText(QStringLiteral("P"));
    w->cmdPlay->click();
    player::SequencerDevice& dev = player::device();
    ASSERT_EQ(dev.error(), 0) << dev.errorMessage().toStdString();
    EXPECT_TRUE(dev.isPlaying());
    EXPECT_TRUE(w->Timer1->isActive());
    EXPECT_EQ(w->Timer1->interval(), 300);

    midiSub::playTimeShow(*w);
    EXPECT_EQ(w->lblPlayDuration->text(), QStringLiteral("1:15"));
    EXPECT_EQ(w->lblCount->text(), QStringLiteral("0:00"));
    EXPECT_EQ(w->lblPlayRemain->text(), QStringLiteral("1:15"));

    // A click on any of the four labels swaps the counters.
    QTest::mouseClick(w->lblPlayDuration, Qt::LeftButton);
    EXPECT_EQ(w->lblDisplayMode->text(), QStringLiteral("R"));
    midiSub::playTimeShow(*w);
    EXPECT_EQ(w->lblCount->text(), QStringLiteral("1:15"));
    EXPECT_EQ(w->lblPlayRemain->text(), QStringLiteral("0:00"));
    for (QLabel* l : {w->lblCount, w->lblDisplayMode, w->lblPlayRemain})
        QTest::mouseClick(l, Qt::LeftButton);
    EXPECT_EQ(w->lblDisplayMode->text(), QStringLiteral("P"));

    w->cmdPause->click();
    EXPECT_TRUE(dev.isPaused());
    w->cmdPause->click();
    EXPECT_TRUE(dev.isPlaying());
    // Timer1 keeps the labels current through the event loop.
    QTest::qWait(700);
    EXPECT_EQ(w->lblPlayDuration->text(), QStringLiteral("1:15"));

    w->cmdStop->click();
    EXPECT_FALSE(dev.isPlaying());
    EXPECT_FALSE(dev.isOpen());
    EXPECT_FALSE(w->Timer1->isActive());
}

TEST_F(GuiPlayer, AFileThatCannotBePlayedIsReportedOnce)
{
    const QString path = m_home.file(QStringLiteral("words.mid"));
    ASSERT_TRUE(writeFile(path, "No music in here at all."));
    w->lblFile->setText(path);
    w->infoClear();
    w->cmdPlay->click();
    player::SequencerDevice& dev = player::device();
    EXPECT_NE(dev.error(), 0);
    EXPECT_FALSE(dev.isPlaying());
    // The device was given the copy in the program folder, then the text
    // without its first word went to the information pane.
    EXPECT_EQ(dev.fileName(), m_home.file(QStringLiteral("temp.mid")));
    EXPECT_EQ(w->infoBytes(),
              "The file is not a Standard MIDI File (it does not begin with an MThd header).\r\n");
    midiSub::playTimeShow(*w);
    EXPECT_EQ(w->lblCount->text(), QStringLiteral("error"));

    // A file that cannot even be copied does not play the old copy.
    w->lblFile->setText(m_home.file(QStringLiteral("gone.mid")));
    w->cmdPlay->click();
    EXPECT_FALSE(dev.isOpen());
    EXPECT_FALSE(QFileInfo::exists(m_home.file(QStringLiteral("temp.mid"))));
}

TEST_F(GuiPlayer, GmResetPlaysTheResetFile)
{
    w->cmdGMreset->click();
    player::SequencerDevice& dev = player::device();
    EXPECT_EQ(dev.fileName(), m_home.file(QStringLiteral("res-gm.mid")));
    EXPECT_EQ(dev.error(), 0) << dev.errorMessage().toStdString();
    EXPECT_EQ(dev.lastCommand(), QStringLiteral("Play"));
    EXPECT_EQ(dev.length(), 0);
}

TEST_F(GuiPlayer, ShutdownStopsAPlayingSong)
{
    const QString path = m_home.file(QStringLiteral("song.mid"));
    ASSERT_TRUE(writeFile(path, smfHeader(0, 1, 0, 96) + smfTrack(vlq(0) + "\x90\x3C\x64" + vlq(96 * 100)
                                                               + "\x80\x3C\x40" + endOfTrack())));
    w->lblFile->setText(path);
    w->cmdPlay->click();
    ASSERT_TRUE(player::device().isPlaying());
    testProgramStop();   // closes the device: the silent renderer's thread ends here
    EXPECT_FALSE(player::device().isOpen());   // a fresh device
    testProgramStart();  // for TearDown
    w = forms().main;
}

} // namespace
