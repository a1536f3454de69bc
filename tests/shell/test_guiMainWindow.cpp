// The main window: layout, browser events, information pane, caption and
// busy handling, on a real FrmMain (headless).
#include "settings/appSettings.h"
#include "shell/windowTitle.h"
#include "shell/frmMain.h"
#include "widgets/guiBrowser.h"
#include "widgets/guiTwips.h"
#include "shell/mainLayout.h"
#include "smf/fileSummary.h"
#include "support/guiTestSupport.h"
#include "support/testSupport.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

using namespace testsupport;

namespace {

// mkpath also succeeds when the folder already exists and its result is not checked; callers rely
// on their later assertions.
QString makeDir(const QString& parent, const QString& name)
{
    QDir(parent).mkpath(name);
    return QDir(parent).filePath(name);
}

// Builds an input in twips: a 9600-wide window whose height is the status bar's top plus 700, with
// a split value from the 0 to 2000 range.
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
    // A window of 5000 by 3000 is below the smallest size, so compute asks for a resize back to
    // 7575 by 6600.
    auto r = mainlayout::compute(in);
    EXPECT_TRUE(r.resize);
    EXPECT_EQ(r.newWidth, 7575);
    EXPECT_EQ(r.newHeight, 6600);

    // A minimised window keeps its size and is not laid out at all.
    in.minimized = true;
    r = mainlayout::compute(in);
    EXPECT_FALSE(r.resize);
    EXPECT_FALSE(r.laidOut);
}

TEST(MainLayout, SplitStopsAtBothEnds)
{
    // The split stops where the player panel with the summary labels above
    // it, or the information pane's buttons below it, would no longer fit.
    const double topGap = mainlayout::topGap();
    const double bottomGap = mainlayout::bottomGap();
    // The gaps are pinned as sums of twip sizes, so a changed control height shows up here first.
    EXPECT_EQ(topGap, 2400 + 4 * 195 + 45);
    EXPECT_EQ(bottomGap, 570 + 1890);
    for (double sbTop : {6000.0, 6525.0, 9000.0}) {
        // Twips per splitter step; for example, with the status bar top at 6525 this is (6525 -
        // 75) / 2000 = 3.225.
        const double scale = (sbTop - 75) / 2000;
        // Asking for 0 pushes the value up to the first step whose split clears topGap; the next
        // check shows that one step less would not clear it.
        const auto top = mainlayout::compute(layoutInput(sbTop, 0));
        ASSERT_TRUE(top.laidOut);
        EXPECT_GE(top.splitY, topGap) << sbTop;
        EXPECT_LT((top.sliderValue - 1) * scale, topGap) << sbTop;

        // Asking for 2000 pulls the value down to the last step that leaves bottomGap above the
        // status bar; one step more would cross that line.
        const auto bottom = mainlayout::compute(layoutInput(sbTop, 2000));
        EXPECT_LE(bottom.splitY, sbTop - bottomGap) << sbTop;
        EXPECT_GT((bottom.sliderValue + 1) * scale, sbTop - bottomGap) << sbTop;

        // A value between the two ends (at the smallest window the room
        // between them is narrow) stays as it is.
        const auto middle = mainlayout::compute(layoutInput(sbTop, 1150));
        // 1150 lies inside the range for all three heights; at 6000 the split is 1150 * 5925 /
        // 2000 = 3406.875, between topGap 3225 and 6000 - 2460 = 3540.
        EXPECT_EQ(middle.sliderValue, 1150);
        EXPECT_DOUBLE_EQ(middle.splitY, 1150 * scale);
    }
}

TEST(MainLayout, PanelsFollowTheSplitAndTheSplitter)
{
    // With the status bar top at 6525 and the value 1200, the split lies at 1200 * 3.225 = 3870,
    // inside the range of 3225 to 4065, so it is not clamped.
    const auto r = mainlayout::compute(layoutInput(6525, 1200));
    const double y = r.splitY;
    // The splitter is 250 twips wide and sits against the right edge of the 9600-twip client area.
    EXPECT_EQ(r.slider.left, 9600 - 250);
    EXPECT_EQ(r.summaryPanel.right(), r.slider.left);
    EXPECT_EQ(r.file1.width, r.summaryPanel.left - r.file1.left - 40);
    EXPECT_EQ(r.lblFile.top, y);
    EXPECT_EQ(r.lblFile.width, r.slider.left);
    EXPECT_EQ(r.dir1.height, y - 345);
    EXPECT_EQ(r.file1.height, y - 240 - (345 - 195));   // room for the file buttons under it
    EXPECT_EQ(r.summaryPanel.height, y - 15);
    // The information pane starts 570 twips below the split, which leaves room for the file label,
    // and ends at the status bar's top.
    EXPECT_EQ(r.infoPane.top, y + 570);
    EXPECT_EQ(r.infoPane.bottom(), 6525);
    EXPECT_EQ(r.infoPane.right(), r.infoButtons.left + 30);
    EXPECT_EQ(r.infoButtons.right(), r.slider.left);
    // The summary labels' block sits in the middle of the room under the inner panel.
    EXPECT_DOUBLE_EQ(r.summaryLabels[0].top - r.playerBox.bottom(),
                     r.summaryPanel.height - r.summaryLabels[3].bottom());
    // The file buttons: one row under the file list, equal widths in whole 15s.
    for (size_t i = 0; i < 4; ++i) {
        // The four buttons sit 30 twips under the file list, touch each other and have one width
        // in whole steps of 15.
        EXPECT_EQ(r.cmdFile[i].top, r.file1.bottom() + 30);
        EXPECT_EQ(std::fmod(r.cmdFile[i].width, 15), 0);
        EXPECT_EQ(r.cmdFile[i].width, r.cmdFile[0].width);
        if (i > 0) {
            EXPECT_EQ(r.cmdFile[i].left, r.cmdFile[i - 1].right());
        }
    }
    EXPECT_LE(r.cmdFile[3].right(), r.summaryPanel.left);
    // Rounding down to steps of 15 leaves less than 60 twips between the last button and the
    // summary panel.
    EXPECT_GT(r.cmdFile[3].right() + 60, r.summaryPanel.left);
}

// ---- Real window ---------------------------------------------------------------

class MainWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        w = std::make_unique<FrmMain>(settings);
        w->show();
        // Processing events lets the window finish laying out before the tests read any geometry.
        QApplication::processEvents();
        // The controls are looked up by object name, the same names the menu and button tests
        // check.
        Dir1 = child<DirListBox>(w.get(), "Dir1");
        File1 = child<FileListBox>(w.get(), "File1");
        infoPane = child<QPlainTextEdit>(w.get(), "Text1");
        lblFile = child<QLabel>(w.get(), "lblFile");
    }
    void TearDown() override { w.reset(); }

    QAction* action(const char* name) { return child<QAction>(w.get(), name); }
    QPushButton* button(const char* name) { return child<QPushButton>(w.get(), name); }

    TempHome home;
    QTemporaryDir tmp;
    AppSettings settings;
    std::unique_ptr<FrmMain> w;
    DirListBox* Dir1 = nullptr;
    FileListBox* File1 = nullptr;
    QPlainTextEdit* infoPane = nullptr;
    QLabel* lblFile = nullptr;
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

    // The captions keep their & markers, which set the mnemonic keys.
    const struct { const char* name; const char* caption; } menus[] = {
        {"menFileQuit", "E&xit Corvatune"}, {"menDirDelete", "D&elete directory"},
        {"menIndexView", "&Any Corvatune file"}, {"menConvertTrim", "KV PlugIn - &Trim silence at start and end of song"},
        {"menToolsSettings", "T&ool settings"}, {"menProgramPreferences", "&Program preferences"},
        {"menAboutKVP_4", "Kesto Varns' MIDI&TRIM"}, {"menAboutAction", "&Help"},
    };
    for (const auto& m : menus)
        EXPECT_EQ(action(m.name)->text(), QString::fromUtf8(m.caption));
    EXPECT_TRUE(action("menSep10")->isSeparator());
    // These two commands exist in the menu but start switched off.
    EXPECT_FALSE(action("menToolbox")->isEnabled());
    EXPECT_FALSE(action("menToolMedley")->isEnabled());

    EXPECT_EQ(child<QLabel>(w.get(), "lblFileCount")->toolTip(), "Number of files in the selected directory");
    EXPECT_EQ(child<QLabel>(w.get(), "lblCount")->text(), "-:--");
    EXPECT_EQ(child<QLabel>(w.get(), "lblDisplayMode")->text(), "P");
    EXPECT_TRUE(child<QWidget>(w.get(), "Dir3")->isHidden());
    EXPECT_TRUE(child<QWidget>(w.get(), "Progress1")->isHidden());
    EXPECT_TRUE(button("cmdIndexCancel")->isHidden());
    EXPECT_EQ(child<QSlider>(w.get(), "Slider1")->maximum(), 2000);
    // Timer1 runs from the start every 300 ms; Timer2 has a 500 ms interval and stays idle until
    // something starts it.
    auto* timer1 = child<QTimer>(w.get(), "Timer1");
    EXPECT_TRUE(timer1->isActive());
    EXPECT_EQ(timer1->interval(), 300);
    auto* timer2 = child<QTimer>(w.get(), "Timer2");
    EXPECT_FALSE(timer2->isActive());
    EXPECT_EQ(timer2->interval(), 500);
}

TEST_F(MainWindow, ShrinkingSpringsBackToTheSmallestSize)
{
    // 100 by 100 pixels is below the smallest size, so the window springs back to 7575 twips wide
    // and the layout's smallest height.
    w->resize(100, 100);
    QApplication::processEvents();
    EXPECT_EQ(w->width(), twips::toPixelsX(7575));
    EXPECT_EQ(w->height(), twips::toPixelsY(mainlayout::kMinHeight));
}

TEST_F(MainWindow, SplitterEndsKeepTheSplitAwayFromTopAndStatusBar)
{
    // The status bar's top in twips is taken from the central widget's height, the same value the
    // layout uses.
    const double sbTop = twips::fromPixelsY(w->centralWidget()->height());
    auto* slider = child<QSlider>(w.get(), "Slider1");
    // At either end the value is clamped, so neither 0 nor 2000 survives; the value kept is the
    // one mainlayout::clampSplit gives.
    for (int requested : {0, 2000}) {
        slider->setValue(requested);
        const int v = slider->value();
        EXPECT_EQ(v, mainlayout::clampSplit(requested, sbTop));
        EXPECT_NE(v, requested);
        // The same steps-to-twips scale as the pure layout test, converted to pixels for the label
        // and the pane.
        const double y = v * (sbTop - 75) / 2000;
        EXPECT_EQ(lblFile->y(), twips::toPixelsY(y));
        EXPECT_EQ(infoPane->y(), twips::toPixelsY(y + 570));
        EXPECT_EQ(settings.values().main.windowSplit, v);   // the setting holds what the splitter shows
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

    // Only MIDI files count, so readme.txt and notes.txt give no file; Delete directory is offered
    // only for the folder that holds no files and no folders.
    const struct { QString dir; const char* files; const char* dirs; bool deletable; } cases[] = {
        {one, "1 files in directory", "0 sub-directories", false},
        {empty, "0 files in directory", "0 sub-directories", true},
        {onlyText, "0 files in directory", "0 sub-directories", false},
        {parent, "0 files in directory", "1 sub-directories", false},
    };
    for (const auto& c : cases) {
        // setPath returns true once the folder is open, and the file list follows it at once.
        ASSERT_TRUE(Dir1->setPath(c.dir)) << c.dir.toStdString();
        EXPECT_EQ(File1->path(), Dir1->path());
        EXPECT_EQ(settings.values().main.dir, Dir1->path());
        EXPECT_EQ(child<QLabel>(w.get(), "lblFileCount")->text(), c.files) << c.dir.toStdString();
        EXPECT_EQ(child<QLabel>(w.get(), "lblDirCount")->text(), c.dirs) << c.dir.toStdString();
        EXPECT_EQ(action("menDirDelete")->isEnabled(), c.deletable) << c.dir.toStdString();
    }
}

TEST_F(MainWindow, FileListShowsMidiAndKaraokeFilesInAnyCase)
{
    // .mid, .midi and .kar are listed in any case; d.txt and h.midis are left out.
    for (const char* name : {"b.kar", "A.MID", "c.Mid", "d.txt", "e.midi", "F.KAR", "g.MIDI", "h.midis"})
        ASSERT_TRUE(writeFile(QDir(tmp.path()).filePath(name), "x"));
    ASSERT_TRUE(Dir1->setPath(tmp.path()));
    QStringList shown;
    for (int i = 0; i < File1->count(); ++i)
        shown << File1->item(i)->text();
    // Names are sorted without regard to case, so A.MID comes before b.kar.
    EXPECT_EQ(shown, QStringList({"A.MID", "b.kar", "c.Mid", "e.midi", "F.KAR", "g.MIDI"}));
    // Opening a folder leaves no file selected, so the index is -1 while six files are counted.
    EXPECT_EQ(w->fileListIndex(), -1);
    EXPECT_EQ(w->fileCount(), 6);
}

TEST_F(MainWindow, DirectoryChangeSwitchesFileCommandsOff)
{
    const QString sub = makeDir(tmp.path(), "sub");
    // All file and convert commands are switched on first, so the folder change below has
    // something to switch off.
    w->fileCommandsEnable(true);
    smf::FileSummary good;
    good.toolsEnabled = good.tracksToMidiEnabled = good.convertTypeEnabled = true;
    w->convertCommandsShow(good);
    for (const char* name : {"cmdFile_0", "cmdFile_3"})
        EXPECT_TRUE(button(name)->isEnabled()) << name;
    for (const char* name : {"menFileMove", "menFileCopy", "menConvertRepair", "menConvertMidiToText"})
        EXPECT_TRUE(action(name)->isEnabled()) << name;
    ASSERT_TRUE(Dir1->setPath(sub));
    for (const char* name : {"cmdFile_0", "cmdFile_1", "cmdFile_2", "cmdFile_3"})
        EXPECT_FALSE(button(name)->isEnabled()) << name;
    for (const char* name : {"menFileMove", "menFileRename", "menFileCopy", "menFileDelete", "menConvertType",
                             "menConvertTrim", "menConvertTracksToMidi", "menConvertRepair", "menConvertMidiToText"})
        EXPECT_FALSE(action(name)->isEnabled()) << name;
}

TEST_F(MainWindow, VanishedDirectoryOrDriveKeepsTheOldDirectory)
{
    const QString here = makeDir(tmp.path(), "here");
    ASSERT_TRUE(Dir1->setPath(here));
    // A missing folder makes setPath return false and leaves the current folder in place.
    EXPECT_FALSE(Dir1->setPath(QDir(tmp.path()).filePath("missing")));
    EXPECT_EQ(Dir1->path(), here);

    // A drive that went away between listing and choosing it.
    auto* drive = child<DriveListBox>(w.get(), "Drive1");
    const QString gone = makeDir(tmp.path(), "gone");
    // The drive list is given two entries, and one of them is removed before it is chosen.
    drive->setDrives({QDir::rootPath(), gone});
    ASSERT_TRUE(QDir(gone).removeRecursively());
    const QString driveBefore = drive->path();
    // indexOf returns a qsizetype, which is narrowed to int for setCurrentIndex.
    drive->setCurrentIndex(int(drive->drives().indexOf(gone)));
    EXPECT_EQ(drive->path(), driveBefore);
    EXPECT_EQ(Dir1->path(), here);
}

TEST_F(MainWindow, SingleClickPreferenceDecidesHowDirectoriesOpen)
{
    const QString sub = makeDir(tmp.path(), "sub");
    // Reopens the test folder and makes "sub" the current row without opening it, so each check
    // starts from the same state.
    auto highlightSub = [&] {
        ASSERT_TRUE(Dir1->setPath(tmp.path()));
        const auto found = Dir1->findItems("sub", Qt::MatchEndsWith);
        ASSERT_EQ(found.size(), 1);
        Dir1->setCurrentItem(found.first());
    };

    // By default a single click opens.
    ASSERT_TRUE(Dir1->setPath(tmp.path()));
    const auto found = Dir1->findItems("sub", Qt::MatchEndsWith);
    ASSERT_EQ(found.size(), 1);
    // The click is sent to the viewport, at the centre of the row's rectangle in viewport
    // coordinates.
    QTest::mouseClick(Dir1->viewport(), Qt::LeftButton, {}, Dir1->visualItemRect(found.first()).center());
    EXPECT_EQ(Dir1->path(), sub);

    // With single click off, neither a left nor a right mouse-up opens the highlighted folder, but
    // Return still does.
    settings.change([](SettingsStore& s) { s.preferences.singleClick = 0; });
    highlightSub();
    w->Dir1_MouseUp(Qt::LeftButton);
    EXPECT_EQ(Dir1->path(), tmp.path());
    w->Dir1_MouseUp(Qt::RightButton);
    EXPECT_EQ(Dir1->path(), tmp.path());
    QTest::keyClick(Dir1, Qt::Key_Return);
    EXPECT_EQ(Dir1->path(), sub);
}

TEST(NameCapitalize, WordStartsAfterBlanksAndPunctuation)
{
    // A capital starts each word after a blank or punctuation, and the other letters are lowered;
    // an empty string stays empty.
    const struct { const char* in; const char* out; } cases[] = {
        {"MY_SONG (live)", "My_Song (Live)"},
        {"don't stop", "Don't Stop"},
        {"a-b,c;d(e)f", "A-B,C;D(E)F"},
        {"  two", "  Two"},
        {"", ""},
        {"\xc3\x89T\xc3\x89", "\xc3\x89t\xc3\xa9"},
    };
    // The last case is given as UTF-8 bytes and read with fromUtf8 on both sides.
    for (const auto& c : cases) {
        QString s = QString::fromUtf8(c.in);
        nameCapitalize(s);
        EXPECT_EQ(s, QString::fromUtf8(c.out)) << c.in;
    }
}

TEST_F(MainWindow, CaptionShowsTheSelectedFile)
{
    ASSERT_TRUE(writeFile(QDir(tmp.path()).filePath("MY_SONG (live).mid"), "x"));
    ASSERT_TRUE(Dir1->setPath(tmp.path()));
    // Nothing is selected yet, so the caption carries no file part.
    w->captionSet();
    EXPECT_EQ(w->windowTitle(), "Corvatune 2.0");
    // Row 0 is the only file; the caption shows its name capitalised, without the extension.
    w->fileListSelect(0);   // the selection sets the caption
    EXPECT_EQ(w->selection().selectedPath(), QDir(tmp.path()).filePath("MY_SONG (live).mid"));
    EXPECT_EQ(w->windowTitle(), "My_Song (Live) - Corvatune 2.0");
    EXPECT_EQ(mainCaption("abc"), " - Corvatune 2.0");
}

TEST_F(MainWindow, BusyGuardSwitchesCommandsAndShowsThePleaseWaitWindow)
{
    // cmdFile_0 is switched on by hand to show that controlsOff leaves it alone.
    button("cmdFile_0")->setEnabled(true);
    QList<QObject*> guarded;
    for (const char* menu : {"menFile", "menView", "menTools", "menOptions", "menAbout"})
        guarded << child<QMenu>(w.get(), menu)->menuAction();
    for (const char* name : {"cmdPlay", "cmdStop", "cmdPause", "cmdGMreset", "chkAutoPlay", "cmdMoreInfo",
                             "cmdInfoSettings", "cmdInfoFont", "chkMoreInfo"})
        guarded << child<QObject>(w.get(), name);
    // Reading the "enabled" property works the same way for menu actions and for widgets.
    auto enabled = [](QObject* o) { return o->property("enabled").toBool(); };
    // The please-wait window is a top-level widget named frmAction; the helper gives null when
    // there is none.
    auto pleaseWait = [] {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->objectName() == QLatin1String("frmAction"))
                return top;
        return static_cast<QWidget*>(nullptr);
    };

    // Called twice to show that the busy state nests and that one controlsOn still ends it.
    w->controlsOff();
    w->controlsOff();
    EXPECT_TRUE(w->isBusy());
    for (QObject* o : guarded)
        EXPECT_FALSE(enabled(o)) << o->objectName().toStdString();
    // The lists, the splitter, the copy button and the cancel button stay usable while the window
    // is busy.
    for (const char* name : {"cmdCopyText", "cmdFile_0", "Dir1", "File1", "Drive1", "Slider1", "cmdIndexCancel"})
        EXPECT_TRUE(enabled(child<QObject>(w.get(), name))) << name;
    ASSERT_NE(pleaseWait(), nullptr);
    EXPECT_TRUE(pleaseWait()->isVisible());
    // A tool window owned by the main window: window managers keep it above
    // its owner, so a long job never hides it behind the window it serves.
    EXPECT_EQ(pleaseWait()->parentWidget(), w.get());
    EXPECT_EQ(pleaseWait()->windowType(), Qt::Tool);
    EXPECT_TRUE(pleaseWait()->isWindow());
    // It sits over the main window, 400 twips below its top edge.
    const QRect mg = w->frameGeometry();
    // Centred on the main window's frame, with the please-wait window's own frame width taken into
    // account.
    EXPECT_EQ(pleaseWait()->x(), mg.left() + (mg.width() - pleaseWait()->frameGeometry().width()) / 2);
    EXPECT_EQ(pleaseWait()->y(), mg.top() + twips::toPixelsY(400));

    // Closing the window while a job runs stops the job, not the program
    // under it; the window closes once the job has handed the commands back.
    EXPECT_FALSE(w->close());
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->progress().cancelled());

    w->controlsOn();   // one call undoes any number of controlsOff
    EXPECT_FALSE(w->isBusy());
    for (QObject* o : guarded)
        EXPECT_TRUE(enabled(o)) << o->objectName().toStdString();
    EXPECT_FALSE(pleaseWait()->isVisible());
    EXPECT_TRUE(w->isVisible());
    // The refused close was remembered, and it takes effect on the next event processing after
    // controlsOn.
    QApplication::processEvents();
    EXPECT_FALSE(w->isVisible());
}

TEST_F(MainWindow, CopyTakesTheSelectionOrTheWholePane)
{
    // The pane is given "\r\n" line ends; the clipboard gets "\n" line ends.
    w->infoAppend("first line\r\nsecond line\r\n");
    QClipboard* clip = QGuiApplication::clipboard();
    w->cmdCopyText_Click();
    EXPECT_EQ(clip->text(), "first line\nsecond line\n");

    QTextCursor c = infoPane->textCursor();
    // Positions 6 to 15 of "first line\nsecond line\n" cover "line", the line break and "seco",
    // which is 9 characters.
    c.setPosition(6);
    c.setPosition(15, QTextCursor::KeepAnchor);
    infoPane->setTextCursor(c);
    w->cmdCopyText_Click();
    EXPECT_EQ(clip->text(), "line\nseco");
}

TEST_F(MainWindow, InformationPaneKeepsBytesAndShowsText)
{
    // The "\r" and the "\n" arrive in separate calls and still make a single line end in both the
    // bytes and the text.
    w->infoAppend("Caf\xe9\r");
    w->infoAppend("\n\x80 two\r\n");
    EXPECT_EQ(w->infoBytes(), "Caf\xe9\r\n\x80 two\r\n");
    // infoBytes keeps the bytes as given, while the widget shows them as characters, as the
    // expected strings show.
    EXPECT_EQ(infoPane->toPlainText(), QString::fromUtf8("Café\n€ two\n"));

    auto* lock = child<QCheckBox>(w.get(), "chkMoreInfo");
    // Checking the box stores infoLock as 1 and leaves the pane's content alone.
    lock->setChecked(true);
    EXPECT_EQ(settings.values().main.infoLock, 1);
    EXPECT_FALSE(w->infoBytes().empty());
    lock->setChecked(false);   // unchecking empties the pane at once
    EXPECT_EQ(settings.values().main.infoLock, 0);
    EXPECT_TRUE(w->infoBytes().empty());
    EXPECT_TRUE(infoPane->toPlainText().isEmpty());

    infoPane->setPlainText("direct\nchange");   // changed behind the helpers' back
    // infoBytes is read from the widget itself, so direct edits show up, with "\n" turned into
    // "\r\n".
    EXPECT_EQ(w->infoBytes(), "direct\r\nchange");
}

TEST_F(MainWindow, InfoFontToggleAndFileLabelBlinkComeBack)
{
    const bool bold = infoPane->font().bold();
    w->cmdInfoFont_Click();
    EXPECT_NE(infoPane->font().bold(), bold);
    EXPECT_NE(settings.values().preferences.infoBold, bold);   // stored as InfoBold
    w->cmdInfoFont_Click();
    EXPECT_EQ(infoPane->font().bold(), bold);

    const bool opaque = lblFile->autoFillBackground();
    const QColor text = lblFile->palette().color(QPalette::WindowText);
    // Each blink swaps the background fill and the text colour, and a second call restores both.
    w->fileLabelBlink();
    EXPECT_NE(lblFile->autoFillBackground(), opaque);
    EXPECT_EQ(lblFile->palette().color(QPalette::WindowText), QColor(Qt::white));
    w->fileLabelBlink();
    EXPECT_EQ(lblFile->autoFillBackground(), opaque);
    EXPECT_EQ(lblFile->palette().color(QPalette::WindowText), text);
}

TEST_F(MainWindow, ToolsDisableKeepsRepair)
{
    smf::FileSummary good;
    good.toolsEnabled = good.tracksToMidiEnabled = good.convertTypeEnabled = true;
    // The summary carries the caption for the type conversion, and convertCommandsShow puts it on
    // the menu.
    good.convertTypeCaption = "KV PlugIn - &File type conversion: 1 to 0";
    w->convertCommandsShow(good);
    EXPECT_EQ(action("menConvertType")->text(), "KV PlugIn - &File type conversion: 1 to 0");
    // toolsDisable switches off the four tool commands but leaves Repair on.
    w->toolsDisable();
    for (const char* name : {"menConvertMidiToText", "menConvertTracksToMidi", "menConvertType", "menConvertTrim"})
        EXPECT_FALSE(action(name)->isEnabled()) << name;
    EXPECT_TRUE(action("menConvertRepair")->isEnabled());
}

TEST_F(MainWindow, ActivationKeepsTheWindowOnScreenAndHidesDialogs)
{
    QWidget prefs;
    // prefs is registered as a window that activation hides.
    w->setWindows({.hiddenOnActivate = {&prefs}});
    prefs.show();
    // A move to negative coordinates puts part of the frame off screen.
    w->move(-60, -30);
    w->Form_Activate();
    EXPECT_EQ(w->frameGeometry().topLeft(), w->screen()->geometry().topLeft());
    EXPECT_FALSE(prefs.isVisible());
}

TEST_F(MainWindow, ProgressShowsInTheWindowAndTakesTheCancel)
{
    Progress& p = w->progress();
    p.setCaption("Indexing /music");
    p.setStatus("/music/a.mid");
    // 2^40 does not fit the bar's int range; the value 2^39 still shows as half of the bar,
    // because the ratio 2^39 / 2^40 = 0.5 is kept.
    p.setRange(int64_t(1) << 40);   // beyond the bar's own range
    p.setValue(int64_t(1) << 39);
    EXPECT_EQ(lblFile->text(), "Indexing /music");
    EXPECT_EQ(child<StatusBarText>(w.get(), "StatusBar1")->text(), "/music/a.mid");
    auto* bar = child<QProgressBar>(w.get(), "Progress1");
    EXPECT_NEAR(double(bar->value()) / bar->maximum(), 0.5, 1e-6);
    // Showing the bar resets it to 0 for the next job.
    w->progressBarShow(true);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->value(), 0);
    w->progressBarShow(false);
    EXPECT_FALSE(bar->isVisible());

    EXPECT_FALSE(p.cancelled());
    QPushButton* cancel = button("cmdIndexCancel");
    cancel->show();
    cancel->click();
    EXPECT_TRUE(p.cancelled());
    // controlsOff starts a job, and a new job clears any earlier cancel.
    w->controlsOff();   // the next job starts uncancelled
    EXPECT_FALSE(p.cancelled());
    w->controlsOn();
}

TEST(MainLayout, AWideWindowGrowsTheDirectoryListAndKeepsTheFileButtonsSensible)
{
    // As designed, and maximised on a wide screen (1920 pixels at 15 twips each).
    for (const double width : {9600.0, 28800.0}) {
        // 9600 twips is the designed width; 28800 is 1920 pixels at 15 twips each.
        SCOPED_TRACE(width);
        mainlayout::Input in = layoutInput(9000, 1000);
        in.windowWidth = in.clientWidth = width;
        const mainlayout::Result r = mainlayout::compute(in);
        // Design holds the designed sizes, which the designed width must reproduce exactly.
        const mainlayout::Design d;
        if (width == 9600.0) {
            EXPECT_EQ(r.dir1.width, d.dir1.width);
            EXPECT_EQ(r.file1.left, d.file1Left);
        } else {
            EXPECT_GT(r.dir1.width, 2.5 * d.dir1.width);
            EXPECT_GT(r.file1.width, r.dir1.width);
        }
        EXPECT_EQ(r.drive1.width, r.dir1.width);
        EXPECT_EQ(r.indexDirList.width, r.dir1.width);
        EXPECT_EQ(r.file1.left, r.dir1.right() + 30);
        EXPECT_LE(r.file1.right(), r.summaryPanel.left);
        for (const auto& b : r.cmdFile) {
            // However wide the window, each file button stays between 900 and 1500 twips and lies
            // between the directory list and the summary panel.
            EXPECT_GE(b.width, 900);
            EXPECT_LE(b.width, 1500);
            EXPECT_GE(b.left, r.dir1.right());
            EXPECT_LE(b.right(), r.summaryPanel.left);
        }
    }
}
