// The information scanner on the main window: "more info", the filters of
// the info settings, and the blinking copyright alert.
#include "common/codePage.h"
#include "shell/frmInfSettings.h"
#include "shell/frmMain.h"
#include "widgets/guiBrowser.h"
#include "shell/guiStartProgram.h"
#include "smf/guiInfoArea.h"
#include "support/guiTestSupport.h"
#include "support/testSupport.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

using namespace testsupport;

namespace {

// The alert's red is set on the Window role of the label's palette, so that is where the colour is
// read.
QColor background(const QLabel* label)
{
    return label->palette().color(QPalette::Window);
}

} // namespace

TEST(GuiInfo, MoreInfoFillsThePaneAndRaisesTheAlert)
{
    TempHome home;
    // With Header set in the info settings, the report begins with the format and resolution
    // lines.
    ASSERT_TRUE(writeFile(home.file(QStringLiteral("Corvatune.ini")), "[Info]\r\n Header = 1 \r\n"));
    ASSERT_TRUE(writeFile(home.file(QStringLiteral("CVT Copyright.txt")), "acme\r\n"));
    ASSERT_TRUE(QDir(home.path()).mkdir(QStringLiteral("songs")));
    const QString song = home.file(QStringLiteral("songs/song.mid"));
    // The header announces two tracks, which the report counts as "1 track". The notice in the
    // second chunk holds the byte 0xE9, kept raw in the report bytes.
    ASSERT_TRUE(writeFile(song, smfHeader(1, 2, 0x01, 0xE0) + smfTrack(meta(0, 0x03, "Tune") + endOfTrack())
                                    + smfTrack(meta(0, 0x02, "(c) 2001 ACME \xE9" "dition") + meta(0, 0x03, "Lead")
                                               + endOfTrack())));

    testProgramStart();
    FrmMain* w = forms().main;
    ASSERT_NE(w, nullptr);
    ASSERT_NE(forms().infSettings, nullptr);
    // With more info off, a selection does not scan; the report comes only from the button.
    child<QCheckBox>(w, "chkMoreInfo")->setChecked(false);
    // Track names off in the info settings: the dialog's choice counts at once.
    child<QCheckBox>(forms().infSettings, "chkInfTrack")->setChecked(false);

    auto* files = child<FileListBox>(w, "File1");
    ASSERT_TRUE(files->setPath(home.file(QStringLiteral("songs"))));
    ASSERT_EQ(files->entryCount(), 1);
    w->fileListSelect(0);
    EXPECT_EQ(QDir::cleanPath(w->selection().selectedPath()), QDir::cleanPath(song));
    auto* alert = child<QLabel>(w, "lblCopyright");
    EXPECT_TRUE(alert->isHidden());

    child<QPushButton>(w, "cmdMoreInfo")->click();
    const std::string expected = "MIDI File Format 1 containing 1 track.\r\n"
                                 "Time synchronisation with a resolution of 480 ticks per quarter-note.\r\n"
                                 "\r\n\r\n**** Track 1 ****\r\nCopyright notice: (c) 2001 ACME \xE9" "dition";
    // infoBytes returns the report as bytes, with 0xE9 unchanged; the pane decodes it to é.
    EXPECT_EQ(w->infoBytes(), expected);
    EXPECT_TRUE(child<QPlainTextEdit>(w, "Text1")->toPlainText().contains(QString::fromUtf8("ACME \xC3\xA9" "dition")));
    EXPECT_EQ(QDir::cleanPath(child<QLabel>(w, "lblFile")->text()), QDir::cleanPath(song)); // caption back to the path
    EXPECT_TRUE(child<QProgressBar>(w, "Progress1")->isHidden());
    EXPECT_TRUE(child<QPushButton>(w, "cmdMoreInfo")->isEnabled());
    EXPECT_TRUE(child<QPushButton>(w, "cmdCopyText")->isEnabled());
    EXPECT_TRUE(child<QAction>(w, "menConvertMidiToText")->isEnabled());
    EXPECT_FALSE(w->isBusy());

    // The alert: the whole text between blanks, red, blinking 160 <-> 208.
    EXPECT_FALSE(alert->isHidden());
    // The alert shows the notice with one blank on each side, decoded as Windows-1252.
    EXPECT_EQ(alert->text(), fromCp1252(" (c) 2001 ACME \xE9" "dition "));
    EXPECT_EQ(background(alert), QColor(192, 0, 0));
    auto* timer2 = child<QTimer>(w, "Timer2");
    EXPECT_TRUE(timer2->isActive());
    EXPECT_EQ(timer2->interval(), 500);
    InfoArea& area = w->infoArea();
    // Each tick of the 500 ms timer swaps the red between 160 and 208, starting from the 192 set
    // when the alert was raised.
    area.Timer2_Timer();
    EXPECT_EQ(background(alert), QColor(160, 0, 0));
    area.Timer2_Timer();
    EXPECT_EQ(background(alert), QColor(208, 0, 0));
    area.Timer2_Timer();
    EXPECT_EQ(background(alert), QColor(160, 0, 0));

    // A broken file: the report shows the error and the conversions go off.
    // The double click in the file list scans too.
    const QString broken = home.file(QStringLiteral("songs/broken.mid"));
    // Only one chunk follows a header that announces two, so the scan ends with a chunk-length
    // error.
    ASSERT_TRUE(writeFile(broken, smfHeader(1, 2, 0, 96) + smfTrack(endOfTrack())));
    files->refresh();
    w->fileListSelect(int(files->row(files->findItems(QStringLiteral("broken.mid"), Qt::MatchExactly).first())));
    EXPECT_TRUE(alert->isHidden());   // the next selection hides the alert
    EXPECT_FALSE(timer2->isActive());
    // Clearing first proves that the report below comes from the scan started by the double click.
    w->infoClear();
    emit files->dblClick();
    EXPECT_EQ(w->infoBytes(), "MIDI File Format 1 containing 1 track.\r\n"
                              "Time synchronisation with a resolution of 96 ticks per quarter-note.\r\n"
                              "\r\n\r\nERROR: Wrong chunklength for track-1\r\n");
    // A damaged file turns off the text conversion but leaves More info usable.
    EXPECT_FALSE(child<QAction>(w, "menConvertMidiToText")->isEnabled());
    EXPECT_TRUE(child<QPushButton>(w, "cmdMoreInfo")->isEnabled());

    // With the information lock on, every selected file is scanned.
    child<QCheckBox>(w, "chkMoreInfo")->setChecked(true);
    w->fileListSelect(int(files->row(files->findItems(QStringLiteral("song.mid"), Qt::MatchExactly).first())));
    EXPECT_EQ(w->infoBytes(), expected);

    testProgramStop();
}
