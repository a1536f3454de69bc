#include "common/codePage.h"
#include "shell/frmForms.h"
#include "shell/frmInfSettings.h"
#include "shell/frmMain.h"
#include "shell/guiStartProgram.h"
#include "support/testSupport.h"

#include <QCheckBox>
#include <QDir>
#include <gtest/gtest.h>

using namespace testsupport;

namespace {

QColor background(const QLabel* label)
{
    return label->palette().color(QPalette::Window);
}

} // namespace

TEST(GuiInfo, MoreInfoFillsThePaneAndRaisesTheAlert)
{
    TempHome home;
    ASSERT_TRUE(writeFile(home.file(QStringLiteral("Corvatune.ini")), "[Info]\r\n Header = 1 \r\n"));
    ASSERT_TRUE(writeFile(home.file(QStringLiteral("CVT Copyright.txt")), "acme\r\n"));
    ASSERT_TRUE(QDir(home.path()).mkdir(QStringLiteral("songs")));
    const QString song = home.file(QStringLiteral("songs/song.mid"));
    ASSERT_TRUE(writeFile(song, smfHeader(1, 2, 0x01, 0xE0) + smfTrack(meta(0, 0x03, "Tune") + endOfTrack())
                                    + smfTrack(meta(0, 0x02, "(c) 2001 ACME \xE9" "dition") + meta(0, 0x03, "Lead")
                                               + endOfTrack())));

    testProgramStart();
    FrmMain* w = forms().main;
    ASSERT_NE(w, nullptr);
    ASSERT_NE(forms().infSettings, nullptr);
    w->chkMoreInfo->setChecked(false);
    // Track names off in the info settings: the live check box counts.
    QCheckBox* tracks = forms().infSettings->findChild<QCheckBox*>(QStringLiteral("chkInfTrack"));
    ASSERT_NE(tracks, nullptr);
    tracks->setChecked(false);

    ASSERT_TRUE(w->File1->setPath(home.file(QStringLiteral("songs"))));
    ASSERT_EQ(w->File1->entryCount(), 1);
    w->File1->setListIndex(0);
    EXPECT_EQ(QDir::cleanPath(w->lblFile->text()), QDir::cleanPath(song));
    EXPECT_TRUE(w->lblCopyright->isHidden());

    w->cmdMoreInfo->click();
    const std::string expected = "MIDI File Format 1 containing 1 track.\r\n"
                                 "Time synchronisation with a resolution of 480 ticks per quarter-note.\r\n"
                                 "\r\n\r\n**** Track 1 ****\r\nCopyright notice: (c) 2001 ACME \xE9" "dition";
    EXPECT_EQ(w->infoBytes(), expected);
    EXPECT_EQ(w->Text1->toPlainText().toStdString().find("ACME \xC3\xA9" "dition") != std::string::npos, true);
    EXPECT_EQ(QDir::cleanPath(w->lblFile->text()), QDir::cleanPath(song)); // caption back to the path
    EXPECT_TRUE(w->Progress1->isHidden());
    EXPECT_TRUE(w->cmdMoreInfo->isEnabled());
    EXPECT_TRUE(w->cmdCopyText->isEnabled());
    EXPECT_TRUE(w->menConvertMidiToText->isEnabled());

    // The alert: the whole text between blanks, red, blinking 160 <-> 208.
    EXPECT_FALSE(w->lblCopyright->isHidden());
    EXPECT_EQ(w->lblCopyright->text(), fromCp1252(" (c) 2001 ACME \xE9" "dition "));
    EXPECT_EQ(background(w->lblCopyright), QColor(192, 0, 0));
    EXPECT_TRUE(w->Timer2->isActive());
    EXPECT_EQ(w->Timer2->interval(), 500);
    w->Timer2_Timer();
    EXPECT_EQ(background(w->lblCopyright), QColor(160, 0, 0));
    w->Timer2_Timer();
    EXPECT_EQ(background(w->lblCopyright), QColor(208, 0, 0));
    w->Timer2_Timer();
    EXPECT_EQ(background(w->lblCopyright), QColor(160, 0, 0));

    // A broken file: the report shows the error and the conversions go off.
    const QString broken = home.file(QStringLiteral("songs/broken.mid"));
    ASSERT_TRUE(writeFile(broken, smfHeader(1, 2, 0, 96) + smfTrack(endOfTrack())));
    w->lblFile->setText(broken);
    w->cmdMoreInfo->click();
    EXPECT_EQ(w->infoBytes(), "MIDI File Format 1 containing 1 track.\r\n"
                              "Time synchronisation with a resolution of 96 ticks per quarter-note.\r\n"
                              "\r\n\r\nERROR: Wrong chunklength for track-1\r\n");
    EXPECT_FALSE(w->menConvertMidiToText->isEnabled());
    EXPECT_TRUE(w->cmdMoreInfo->isEnabled());

    testProgramStop();
}
