// The Options menu's text code page: the information pane and the copyright
// alert show the same bytes in the chosen alphabet; the bytes stay.
#include "settings/optionsFile.h"
#include "shell/frmMain.h"
#include "widgets/guiBrowser.h"
#include "shell/guiStartProgram.h"
#include "smf/guiTextDecoding.h"
#include "support/guiTestSupport.h"
#include "support/testSupport.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace testsupport;

namespace {

QAction* pageItem(FrmMain* w, textcodec::CodePage page)
{
    for (QAction* a : child<QMenu>(w, "menCodePage")->actions())
        if (a->text() == textcodec::codePageLabel(page))
            return a;
    ADD_FAILURE() << "no menu item for " << textcodec::codePageLabel(page).toStdString();
    return nullptr;
}

} // namespace

TEST(GuiCodePage, TheChoiceChangesWhatThePaneAndTheAlertShowNotTheBytes)
{
    TempHome home;
    ASSERT_TRUE(writeFile(home.file(QStringLiteral("CVT Copyright.txt")), "acme\r\n"));
    ASSERT_TRUE(QDir(home.path()).mkdir(QStringLiteral("songs")));
    // "Привет" in Windows-1251 as the track name and in the copyright text;
    // "Мир" in UTF-8 as an instrument name of the second file.
    const std::string privet = "\xCF\xF0\xE8\xE2\xE5\xF2";
    ASSERT_TRUE(writeFile(home.file(QStringLiteral("songs/a.mid")),
                          smfHeader(0, 1, 0, 96)
                              + smfTrack(meta(0, 0x03, privet) + meta(0, 0x02, "(c) ACME " + privet) + endOfTrack())));
    ASSERT_TRUE(writeFile(home.file(QStringLiteral("songs/b.mid")),
                          smfHeader(0, 1, 0, 96) + smfTrack(meta(0, 0x04, "\xD0\x9C\xD0\xB8\xD1\x80") + endOfTrack())));

    testProgramStart();
    FrmMain* w = forms().main;
    auto* pane = child<QPlainTextEdit>(w, "Text1");
    auto* alert = child<QLabel>(w, "lblCopyright");
    QMenu* menu = child<QMenu>(w, "menCodePage");
    EXPECT_EQ(menu->title(), QStringLiteral("&Text code page"));
    EXPECT_EQ(menu->actions().size(), qsizetype(textcodec::allCodePages().size()) + 2);   // Automatic, a line, the pages
    EXPECT_TRUE(pageItem(w, textcodec::CodePage::Western)->isChecked());   // the default
    EXPECT_FALSE(child<QAction>(w, "menCodePageAuto")->isChecked());

    child<QCheckBox>(w, "chkMoreInfo")->setChecked(true);
    auto* files = child<FileListBox>(w, "File1");
    ASSERT_TRUE(files->setPath(home.file(QStringLiteral("songs"))));
    w->fileListSelect(0);
    const std::string bytes = w->infoBytes();
    ASSERT_NE(bytes.find(privet), std::string::npos) << bytes;
    const QString western = QString::fromUtf8("\xC3\x8F\xC3\xB0\xC3\xA8\xC3\xA2\xC3\xA5\xC3\xB2");   // Ïðèâåò
    EXPECT_TRUE(pane->toPlainText().contains(western));
    ASSERT_FALSE(alert->isHidden());
    EXPECT_TRUE(alert->text().contains(western)) << alert->text().toStdString();

    pageItem(w, textcodec::CodePage::Cyrillic)->trigger();
    EXPECT_TRUE(pane->toPlainText().contains(QString::fromUtf8("Arrangement name: Привет")))
        << pane->toPlainText().toStdString();
    EXPECT_FALSE(pane->toPlainText().contains(western));
    EXPECT_EQ(w->infoBytes(), bytes) << "the pane keeps the file's bytes";
    EXPECT_EQ(alert->text(), QString::fromUtf8(" (c) ACME Привет "));
    EXPECT_TRUE(pageItem(w, textcodec::CodePage::Cyrillic)->isChecked());
    EXPECT_FALSE(pageItem(w, textcodec::CodePage::Western)->isChecked());
    EXPECT_EQ(readFile(OptionsFile::defaultPath()), "[Texts]\r\nCodePage=windows-1251\r\nAutomatic=0\r\n");

    // The next report comes in the chosen page too; UTF-8 needs Automatic.
    w->fileListSelect(1);
    EXPECT_FALSE(pane->toPlainText().contains(QString::fromUtf8("Мир")));
    child<QAction>(w, "menCodePageAuto")->trigger();
    EXPECT_TRUE(pane->toPlainText().contains(QString::fromUtf8("Instrument name: Мир")))
        << pane->toPlainText().toStdString();
    EXPECT_EQ(w->textDecoding().value(), (textcodec::TextDecoding{true, textcodec::CodePage::Cyrillic}));
    // Automatic keeps the page for texts that are not UTF-8.
    w->fileListSelect(0);
    EXPECT_TRUE(pane->toPlainText().contains(QString::fromUtf8("Привет")));

    testProgramStop();
    // The choice is there at the next start.
    testProgramStart();
    EXPECT_EQ(forms().main->textDecoding().value(), (textcodec::TextDecoding{true, textcodec::CodePage::Cyrillic}));
    EXPECT_TRUE(pageItem(forms().main, textcodec::CodePage::Cyrillic)->isChecked());
    EXPECT_TRUE(child<QAction>(forms().main, "menCodePageAuto")->isChecked());
    testProgramStop();
}
