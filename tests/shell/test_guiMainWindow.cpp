// The main window: layout, browser events, information pane, caption and
// busy handling, on a real FrmMain (headless).
#include "shell/formSub.h"
#include "shell/frmAction.h"
#include "shell/frmForms.h"
#include "shell/frmMain.h"
#include "shell/guiTwips.h"
#include "shell/mainLayout.h"
#include "support/testSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>

#include <gtest/gtest.h>

#include <memory>

using namespace testsupport;

namespace {

// A stand-in for another window of the program, found by its name.
std::unique_ptr<QWidget> fakeForm(const char* name)
{
    auto w = std::make_unique<QWidget>();
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

QString makeDir(const QString& parent, const QString& name)
{
    QDir(parent).mkpath(name);
    return QDir(parent).filePath(name);
}

mainlayout::Input layoutInput(double statusBarTop, int slider)
{
    mainlayout::Input in;
    in.windowWidth = in.clientWidth = 9600;
    in.windowHeight = statusBarTop + 700;
    in.statusBarTop = statusBarTop;
    in.sliderValue = slider;
    return in;
}

} // namespace

// ---- Layout as a function of twips -----------------------------------------

TEST(MainLayout, SmallWindowSpringsBackAndMinimisedIsLeftAlone)
{
    mainlayout::Input in = layoutInput(6000, 1000);
    in.windowWidth = 5000;
    in.windowHeight = 3000;
    auto r = mainlayout::compute(in);
    EXPECT_TRUE(r.resize);
    EXPECT_EQ(r.newWidth, 7575);
    EXPECT_EQ(r.newHeight, 5490);

    in.minimized = true;
    r = mainlayout::compute(in);
    EXPECT_FALSE(r.resize);
    EXPECT_FALSE(r.laidOut);
}

TEST(MainLayout, SplitStopsAtBothEnds)
{
    for (double sbTop : {4800.0, 6525.0, 9000.0}) {
        const double scale = (sbTop - 75) / 2000;
        const auto top = mainlayout::compute(layoutInput(sbTop, 0));
        ASSERT_TRUE(top.laidOut);
        EXPECT_GE(top.splitY, 1050) << sbTop;
        EXPECT_LT((top.sliderValue - 1) * scale, 1050) << sbTop;

        const auto bottom = mainlayout::compute(layoutInput(sbTop, 2000));
        EXPECT_LE(bottom.splitY, sbTop - 570) << sbTop;
        EXPECT_GT((bottom.sliderValue + 1) * scale, sbTop - 570) << sbTop;

        const auto middle = mainlayout::compute(layoutInput(sbTop, 1000));
        EXPECT_EQ(middle.sliderValue, 1000);
        EXPECT_DOUBLE_EQ(middle.splitY, 1000 * scale);
    }
}

TEST(MainLayout, PanelsFollowTheSplitAndTheSplitter)
{
    const auto r = mainlayout::compute(layoutInput(6525, 1200));
    const double y = r.splitY;
    EXPECT_EQ(r.slider.left, 9600 - 250);
    EXPECT_EQ(r.picture1.right(), r.slider.left);
    EXPECT_EQ(r.file1.width, r.picture1.left - r.file1.left - 40);
    EXPECT_EQ(r.lblFile.top, y);
    EXPECT_EQ(r.lblFile.width, r.slider.left);
    EXPECT_EQ(r.dir1.height, y - 345);
    EXPECT_EQ(r.file1.height, y - 240);
    EXPECT_EQ(r.picture1.height, y - 15);
    EXPECT_EQ(r.text1.top, y + 570);
    EXPECT_EQ(r.text1.bottom(), 6525 + 30);
    EXPECT_EQ(r.text1.right(), r.picture2.left + 30);
    EXPECT_EQ(r.picture2.right(), r.slider.left);
    // The summary labels' block sits in the middle of the room under the inner panel.
    EXPECT_DOUBLE_EQ(r.summaryLabels[0].top - r.picture3.bottom(),
                     r.picture1.height - r.summaryLabels[3].bottom());
    // The file buttons: one row under the file list, equal widths in whole 15s.
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(r.cmdFile[i].top, r.file1.bottom() + 30);
        EXPECT_EQ(std::fmod(r.cmdFile[i].width, 15), 0);
        EXPECT_EQ(r.cmdFile[i].width, r.cmdFile[0].width);
        if (i > 0)
            EXPECT_EQ(r.cmdFile[i].left, r.cmdFile[i - 1].right());
    }
    EXPECT_LE(r.cmdFile[3].right(), r.picture1.left);
    EXPECT_GT(r.cmdFile[3].right() + 60, r.picture1.left);
}

// ---- Real window ---------------------------------------------------------------

class MainWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        w = std::make_unique<FrmMain>();
        w->show();
        QApplication::processEvents();
    }
    void TearDown() override { w.reset(); }

    TempHome home;
    QTemporaryDir tmp;
    std::unique_ptr<FrmMain> w;
};

TEST_F(MainWindow, ControlsAndMenusCarryTheirNames)
{
    for (const char* name : {"Drive1", "Dir1", "Dir3", "File1", "lblFileCount", "lblDirCount", "cmdFile_0",
                             "cmdFile_3", "cmdFile_4", "lblFile", "Progress1", "Text1", "chkMoreInfo",
                             "cmdMoreInfo", "cmdInfoSettings", "cmdCopyText", "cmdInfoFont", "lblCopyright",
                             "Picture1", "Picture2", "Picture3", "Slider1", "cmdIndexCancel", "StatusBar1",
                             "lblMidiFormat", "lblTracks", "lblTimeFormat", "lblResolution", "lblFileSize",
                             "lblFileDate", "lblMidiTime", "cmdPlay", "cmdPause", "cmdStop", "cmdGMreset",
                             "chkAutoPlay", "lblPlayDuration", "lblPlayRemain", "lblDisplayMode", "lblCount",
                             "Timer1", "Timer2", "menFile", "menAbout", "menAboutKV", "menFilePop"})
        EXPECT_NE(w->findChild<QObject*>(QString::fromLatin1(name)), nullptr) << name;

    const struct { QAction* a; const char* caption; } menus[] = {
        {w->menFileQuit, "E&xit Corvatune"}, {w->menDirDelete, "D&elete directory"},
        {w->menIndexView, "&Any Corvatune file"}, {w->menConvertTrim, "KV PlugIn - &Trim silence at start and end of song"},
        {w->menToolsSettings, "T&ool settings"}, {w->menProgramPreferences, "&Program preferences"},
        {w->menAboutKVP[4], "Kesto Varns' MIDI&TRIM"}, {w->menAbout->menuAction(), "&Help"},
    };
    for (const auto& m : menus)
        EXPECT_EQ(m.a->text(), QString::fromUtf8(m.caption));
    EXPECT_TRUE(w->menSep10->isSeparator());
    EXPECT_FALSE(w->menToolbox->isEnabled());
    EXPECT_FALSE(w->menToolMedley->isEnabled());

    EXPECT_EQ(w->lblFileCount->toolTip(), "Number of files in the selected directory");
    EXPECT_EQ(w->lblCount->text(), "-:--");
    EXPECT_EQ(w->lblDisplayMode->text(), "P");
    EXPECT_TRUE(w->Dir3->isHidden());
    EXPECT_TRUE(w->Progress1->isHidden());
    EXPECT_TRUE(w->cmdIndexCancel->isHidden());
    EXPECT_EQ(w->Slider1->maximum(), 2000);
    EXPECT_TRUE(w->Timer1->isActive());
    EXPECT_EQ(w->Timer1->interval(), 300);
    EXPECT_FALSE(w->Timer2->isActive());
    EXPECT_EQ(w->Timer2->interval(), 500);
}

TEST_F(MainWindow, ShrinkingSpringsBackToTheSmallestSize)
{
    w->resize(100, 100);
    QApplication::processEvents();
    EXPECT_EQ(w->width(), twips::toPixelsX(7575));
    EXPECT_EQ(w->height(), twips::toPixelsY(5490));
}

TEST_F(MainWindow, SplitterEndsKeepTheSplitAwayFromTopAndStatusBar)
{
    const double sbTop = twips::fromPixelsY(w->centralWidget()->height());
    for (int requested : {0, 2000}) {
        w->Slider1->setValue(requested);
        const int v = w->Slider1->value();
        EXPECT_EQ(v, mainlayout::clampSplit(requested, sbTop));
        EXPECT_NE(v, requested);
        const double y = v * (sbTop - 75) / 2000;
        EXPECT_EQ(w->lblFile->y(), twips::toPixelsY(y));
        EXPECT_EQ(w->Text1->y(), twips::toPixelsY(y + 570));
    }
}

TEST_F(MainWindow, CountsAndDeleteDirectoryFollowTheDirectory)
{
    const QString one = makeDir(tmp.path(), "one");
    ASSERT_TRUE(writeFile(QDir(one).filePath("SONG.MID"), "x"));
    ASSERT_TRUE(writeFile(QDir(one).filePath("readme.txt"), "x"));
    const QString empty = makeDir(tmp.path(), "empty");
    const QString onlyText = makeDir(tmp.path(), "text");
    ASSERT_TRUE(writeFile(QDir(onlyText).filePath("notes.txt"), "x"));
    const QString parent = makeDir(tmp.path(), "parent");
    makeDir(parent, "child");

    const struct { QString dir; const char* files; const char* dirs; bool deletable; } cases[] = {
        {one, "1 files in directory", "0 sub-directories", false},
        {empty, "0 files in directory", "0 sub-directories", true},
        {onlyText, "0 files in directory", "0 sub-directories", false},
        {parent, "0 files in directory", "1 sub-directories", false},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(w->Dir1->setPath(c.dir)) << c.dir.toStdString();
        EXPECT_EQ(w->File1->path(), w->Dir1->path());
        EXPECT_EQ(w->lblFileCount->text(), c.files) << c.dir.toStdString();
        EXPECT_EQ(w->lblDirCount->text(), c.dirs) << c.dir.toStdString();
        EXPECT_EQ(w->menDirDelete->isEnabled(), c.deletable) << c.dir.toStdString();
    }
}

TEST_F(MainWindow, FileListShowsMidiAndKaraokeFilesInAnyCase)
{
    for (const char* name : {"b.kar", "A.MID", "c.Mid", "d.txt", "e.midi", "F.KAR"})
        ASSERT_TRUE(writeFile(QDir(tmp.path()).filePath(name), "x"));
    ASSERT_TRUE(w->Dir1->setPath(tmp.path()));
    QStringList shown;
    for (int i = 0; i < w->File1->count(); ++i)
        shown << w->File1->item(i)->text();
    EXPECT_EQ(shown, QStringList({"A.MID", "b.kar", "c.Mid", "F.KAR"}));
    EXPECT_EQ(w->File1->listIndex(), -1);
}

TEST_F(MainWindow, DirectoryChangeSwitchesFileCommandsOff)
{
    const QString sub = makeDir(tmp.path(), "sub");
    for (QPushButton* b : w->cmdFile)
        b->setEnabled(true);
    for (QAction* a : {w->menFileMove, w->menFileCopy, w->menConvertRepair, w->menConvertMidiToText})
        a->setEnabled(true);
    ASSERT_TRUE(w->Dir1->setPath(sub));
    for (size_t i = 0; i < 4; ++i)
        EXPECT_FALSE(w->cmdFile[i]->isEnabled()) << i;
    for (QAction* a : {w->menFileMove, w->menFileRename, w->menFileCopy, w->menFileDelete, w->menConvertType,
                       w->menConvertTrim, w->menConvertTracksToMidi, w->menConvertRepair, w->menConvertMidiToText})
        EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();
}

TEST_F(MainWindow, VanishedDirectoryOrDriveKeepsTheOldDirectory)
{
    const QString here = makeDir(tmp.path(), "here");
    ASSERT_TRUE(w->Dir1->setPath(here));
    EXPECT_FALSE(w->Dir1->setPath(QDir(tmp.path()).filePath("missing")));
    EXPECT_EQ(w->Dir1->path(), here);

    // A drive that went away between listing and choosing it.
    const QString gone = makeDir(tmp.path(), "gone");
    w->Drive1->setDrives({QDir::rootPath(), gone});
    ASSERT_TRUE(QDir(gone).removeRecursively());
    const QString driveBefore = w->Drive1->path();
    w->Drive1->setCurrentIndex(int(w->Drive1->drives().indexOf(gone)));
    EXPECT_EQ(w->Drive1->path(), driveBefore);
    EXPECT_EQ(w->Dir1->path(), here);
}

TEST_F(MainWindow, SingleClickPreferenceDecidesHowDirectoriesOpen)
{
    const QString sub = makeDir(tmp.path(), "sub");
    auto highlightSub = [&] {
        ASSERT_TRUE(w->Dir1->setPath(tmp.path()));
        const auto found = w->Dir1->findItems("sub", Qt::MatchEndsWith);
        ASSERT_EQ(found.size(), 1);
        w->Dir1->setCurrentItem(found.first());
    };

    // Without a preferences window a single click opens (the default).
    ASSERT_TRUE(w->Dir1->setPath(tmp.path()));
    const auto found = w->Dir1->findItems("sub", Qt::MatchEndsWith);
    ASSERT_EQ(found.size(), 1);
    QTest::mouseClick(w->Dir1->viewport(), Qt::LeftButton, {}, w->Dir1->visualItemRect(found.first()).center());
    EXPECT_EQ(w->Dir1->path(), sub);

    auto prefs = fakeForm("frmPreferences");
    auto* single = new QCheckBox(prefs.get());
    single->setObjectName("chkSingle");
    single->setChecked(false);
    highlightSub();
    w->Dir1_MouseUp(Qt::LeftButton);
    EXPECT_EQ(w->Dir1->path(), tmp.path());
    w->Dir1_MouseUp(Qt::RightButton);
    EXPECT_EQ(w->Dir1->path(), tmp.path());
    QTest::keyClick(w->Dir1, Qt::Key_Return);
    EXPECT_EQ(w->Dir1->path(), sub);
}

TEST(NameCapitalize, WordStartsAfterBlanksAndPunctuation)
{
    const struct { const char* in; const char* out; } cases[] = {
        {"MY_SONG (live)", "My_Song (Live)"},
        {"don't stop", "Don't Stop"},
        {"a-b,c;d(e)f", "A-B,C;D(E)F"},
        {"  two", "  Two"},
        {"", ""},
        {"\xc3\x89T\xc3\x89", "\xc3\x89t\xc3\xa9"},
    };
    for (const auto& c : cases) {
        QString s = QString::fromUtf8(c.in);
        nameCapitalize(s);
        EXPECT_EQ(s, QString::fromUtf8(c.out)) << c.in;
    }
}

TEST_F(MainWindow, CaptionShowsTheSelectedFile)
{
    ASSERT_TRUE(writeFile(QDir(tmp.path()).filePath("MY_SONG (live).mid"), "x"));
    ASSERT_TRUE(w->Dir1->setPath(tmp.path()));
    w->captionSet();
    EXPECT_EQ(w->windowTitle(), "Corvatune 2.0");
    w->File1->setListIndex(0);
    w->captionSet();
    EXPECT_EQ(w->windowTitle(), "My_Song (Live) - Corvatune 2.0");
    EXPECT_EQ(mainCaption("abc"), " - Corvatune 2.0");
}

TEST_F(MainWindow, BusyGuardSwitchesCommandsAndShowsThePleaseWaitWindow)
{
    w->cmdFile[0]->setEnabled(true);
    const QList<QObject*> guarded = {w->menFile->menuAction(), w->menView->menuAction(), w->menTools->menuAction(),
                                     w->menOptions->menuAction(), w->menAbout->menuAction(), w->cmdPlay,
                                     w->cmdStop, w->cmdPause, w->cmdGMreset, w->chkAutoPlay, w->cmdMoreInfo,
                                     w->cmdInfoSettings, w->cmdInfoFont, w->chkMoreInfo};
    auto enabled = [](QObject* o) { return o->property("enabled").toBool(); };

    w->controlsOff();
    w->controlsOff();
    for (QObject* o : guarded)
        EXPECT_FALSE(enabled(o)) << o->objectName().toStdString();
    for (QObject* o : std::initializer_list<QObject*>{w->cmdCopyText, w->cmdFile[0], w->Dir1, w->File1,
                                                       w->Drive1, w->Slider1, w->cmdIndexCancel})
        EXPECT_TRUE(enabled(o)) << o->objectName().toStdString();
    EXPECT_TRUE(formAction()->isVisible());

    // Closing the window while a job runs stops the job, not the program
    // under it; the window closes once the job has handed the commands back.
    EXPECT_FALSE(w->close());
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->progress().cancelled());

    w->controlsOn();   // one call undoes any number of controlsOff
    for (QObject* o : guarded)
        EXPECT_TRUE(enabled(o)) << o->objectName().toStdString();
    EXPECT_FALSE(formAction()->isVisible());
    EXPECT_TRUE(w->isVisible());
    QApplication::processEvents();
    EXPECT_FALSE(w->isVisible());
}

TEST_F(MainWindow, CopyTakesTheSelectionOrTheWholePane)
{
    w->infoAppend("first line\r\nsecond line\r\n");
    QClipboard* clip = QGuiApplication::clipboard();
    w->cmdCopyText_Click();
    EXPECT_EQ(clip->text(), "first line\nsecond line\n");

    QTextCursor c = w->Text1->textCursor();
    c.setPosition(6);
    c.setPosition(15, QTextCursor::KeepAnchor);
    w->Text1->setTextCursor(c);
    w->cmdCopyText_Click();
    EXPECT_EQ(clip->text(), "line\nseco");
}

TEST_F(MainWindow, InformationPaneKeepsBytesAndShowsText)
{
    w->infoAppend("Caf\xe9\r");
    w->infoAppend("\n\x80 two\r\n");
    EXPECT_EQ(w->infoBytes(), "Caf\xe9\r\n\x80 two\r\n");
    EXPECT_EQ(w->Text1->toPlainText(), QString::fromUtf8("Café\n€ two\n"));

    w->chkMoreInfo->setChecked(true);
    EXPECT_FALSE(w->infoBytes().empty());
    w->chkMoreInfo->setChecked(false);   // unchecking empties the pane at once
    EXPECT_TRUE(w->infoBytes().empty());
    EXPECT_TRUE(w->Text1->toPlainText().isEmpty());

    w->Text1->setPlainText("direct\nchange");   // changed behind the helpers' back
    EXPECT_EQ(w->infoBytes(), "direct\r\nchange");
}

TEST_F(MainWindow, InfoFontToggleAndFileLabelBlinkComeBack)
{
    const bool bold = w->Text1->font().bold();
    w->cmdInfoFont_Click();
    EXPECT_NE(w->Text1->font().bold(), bold);
    w->cmdInfoFont_Click();
    EXPECT_EQ(w->Text1->font().bold(), bold);

    const bool opaque = w->lblFile->autoFillBackground();
    const QColor text = w->lblFile->palette().color(QPalette::WindowText);
    w->fileLabelBlink();
    EXPECT_NE(w->lblFile->autoFillBackground(), opaque);
    EXPECT_EQ(w->lblFile->palette().color(QPalette::WindowText), QColor(Qt::white));
    w->fileLabelBlink();
    EXPECT_EQ(w->lblFile->autoFillBackground(), opaque);
    EXPECT_EQ(w->lblFile->palette().color(QPalette::WindowText), text);
}

TEST_F(MainWindow, ToolsDisableKeepsRepair)
{
    for (QAction* a : {w->menConvertMidiToText, w->menConvertTracksToMidi, w->menConvertType, w->menConvertTrim,
                       w->menConvertRepair})
        a->setEnabled(true);
    w->toolsDisable();
    for (QAction* a : {w->menConvertMidiToText, w->menConvertTracksToMidi, w->menConvertType, w->menConvertTrim})
        EXPECT_FALSE(a->isEnabled());
    EXPECT_TRUE(w->menConvertRepair->isEnabled());
}

TEST_F(MainWindow, ActivationKeepsTheWindowOnScreenAndHidesDialogs)
{
    auto prefs = fakeForm("frmPreferences");
    prefs->show();
    w->move(-60, -30);
    w->Form_Activate();
    EXPECT_EQ(w->frameGeometry().topLeft(), w->screen()->geometry().topLeft());
    EXPECT_FALSE(prefs->isVisible());
}

TEST_F(MainWindow, ProgressShowsInTheWindowAndTakesTheCancel)
{
    Progress& p = w->progress();
    p.setCaption("Indexing /music");
    p.setStatus("/music/a.mid");
    p.setRange(int64_t(1) << 40);   // beyond the bar's own range
    p.setValue(int64_t(1) << 39);
    EXPECT_EQ(w->lblFile->text(), "Indexing /music");
    EXPECT_EQ(w->StatusBar1->text(), "/music/a.mid");
    EXPECT_NEAR(double(w->Progress1->value()) / w->Progress1->maximum(), 0.5, 1e-6);

    EXPECT_FALSE(p.cancelled());
    w->cmdIndexCancel->show();
    w->cmdIndexCancel->click();
    EXPECT_TRUE(p.cancelled());
    w->controlsOff();   // the next job starts uncancelled
    EXPECT_FALSE(p.cancelled());
    w->controlsOn();
}
