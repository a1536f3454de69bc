// Start-up and shutdown of the whole program, with the settings file in a
// private program folder; the font lists; the small windows.
#include "convert/frmToolSettings.h"
#include "files/frmDelete.h"
#include "files/frmDialog.h"
#include "files/frmDirNew.h"
#include "index/frmIndexSettings.h"
#include "settings/appSettings.h"
#include "shell/frmAbout.h"
#include "shell/frmInfSettings.h"
#include "shell/frmMain.h"
#include "shell/frmPreferences.h"
#include "shell/frmSplash.h"
#include "widgets/guiBrowser.h"
#include "shell/guiStartProgram.h"
#include "widgets/guiTwips.h"
#include "settings/iniFile.h"
#include "support/guiTestSupport.h"
#include "support/testSupport.h"
#include "viewer/frmTxtView.h"
#include "widgets/guiFontLists.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QRadioButton>
#include <QScreen>
#include <QSlider>
#include <QTest>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

using testsupport::child;
using testsupport::readFile;
using testsupport::TempHome;
using testsupport::writeFile;

namespace {

// One run of the program in a private program folder; stops it at the end
// of the test whatever happened.
class ProgramRun : public ::testing::Test {
protected:
    // Stops the program even after a failed assertion. It also resets the injected system font
    // list to an empty function, so a list given by one font test does not reach the next.
    void TearDown() override
    {
        testProgramStop();
        fontlists::setSystemFontList({});
    }
    // Path of the settings file in the private home folder; every test writes or reads it here.
    QString ini() const { return home.file(QStringLiteral("Corvatune.ini")); }
    // The settings file as the program would read it, over the defaults.
    SettingsStore fileSettings() const
    {
        // Starts from a default SettingsStore and applies the file text with a directory check
        // that accepts every path, so whether a stored directory exists plays no part in what
        // comes back.
        SettingsStore s;
        applySettingsText(s, readFile(ini()), [](const QString&) { return true; });
        return s;
    }
    // The screen in twips, as the program measures it.
    static QSizeF screenTwips()
    {
        // Screen size converted from pixels to twips per axis, the unit of the stored positions
        // and sizes; the tests compare against it with a one-pixel tolerance.
        const QSize px = QGuiApplication::primaryScreen()->geometry().size();
        return QSizeF(twips::fromPixelsX(px.width()), twips::fromPixelsY(px.height()));
    }
    TempHome home;
};

// Collects a combo box's item texts in display order, so whole lists can be compared at once.
QStringList comboItems(const QComboBox* box)
{
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    return items;
}

} // namespace

// A first start writes the file from the defaults. It must start with the header, read back
// completely with the real directory check, and match a default-constructed SettingsStore section
// by section. Only the current directory, the named main defaults and the layout are checked
// separately.
TEST_F(ProgramRun, FirstStartCreatesTheFileWithDefaults)
{
    ASSERT_FALSE(QFile::exists(ini()));
    testProgramStart();
    ASSERT_TRUE(QFile::exists(ini()));
    const std::string text = readFile(ini());
    // rfind from position 0 can match only at the start, so this checks the file begins with the
    // header line and the [Main] section.
    EXPECT_EQ(text.rfind(" ;This file contains all settings for Corvatune version 2.0\r\n\r\n[Main]\r\n", 0), 0u);
    SettingsStore readable;
    const SettingsReadResult r = applySettingsText(readable, text, defaultDirExists);
    EXPECT_TRUE(r.complete) << r.reason.toStdString();

    const SettingsStore s = fileSettings();
    const SettingsStore designed;
    EXPECT_EQ(s.main.dir, QDir::currentPath());
    EXPECT_TRUE(s.preferences == designed.preferences);
    EXPECT_TRUE(s.info == designed.info);
    EXPECT_TRUE(s.index == designed.index);
    EXPECT_TRUE(s.tools == designed.tools);
    EXPECT_EQ(s.main.playerDisplayMode, QStringLiteral("P"));
    EXPECT_EQ(s.main.viewerFont, QStringLiteral("Arial"));
    EXPECT_EQ(s.main.viewerFontSize, QStringLiteral("9"));

    // Main window centred, viewer on the right half of the screen.
    const QSizeF screen = screenTwips();
    // One pixel in twips absorbs the rounding between twips and pixels.
    const double tolerance = twips::fromPixelsX(1);
    // Centring: x = (screen width − window width) / 2 in twips; a 12000-twip screen and a
    // 9000-twip window give 1500.
    EXPECT_NEAR(s.main.windowPositionX, (screen.width() - s.main.windowSizeX) / 2, tolerance);
    EXPECT_NEAR(s.main.windowPositionY, (screen.height() - s.main.windowSizeY) / 2, tolerance);
    EXPECT_NEAR(s.main.viewerPositionX, screen.width() / 2, tolerance);
    EXPECT_EQ(s.main.viewerPositionY, 0);
    EXPECT_NEAR(s.main.viewerSizeY, screen.height() - 480, tolerance);

    // After start only the main window is visible; the splash pointer is null and every other form
    // exists but is hidden.
    EXPECT_TRUE(forms().main->isVisible());
    EXPECT_EQ(forms().splash, nullptr);
    for (QWidget* w : std::initializer_list<QWidget*>{forms().about, forms().del, forms().dialog, forms().dirNew,
                                                      forms().indexSettings, forms().infSettings,
                                                      forms().preferences, forms().toolSettings, forms().txtView}) {
        ASSERT_NE(w, nullptr);
        EXPECT_FALSE(w->isVisible()) << w->objectName().toStdString();
    }
    // Stopping releases every form pointer and clears the running flag.
    testProgramStop();
    EXPECT_EQ(forms().about, nullptr);
    EXPECT_EQ(forms().txtView, nullptr);
    EXPECT_EQ(forms().main, nullptr);
    EXPECT_FALSE(programRunning());
}

// One run changes controls across several forms. Stopping writes them, the file read back holds
// them, and a second start shows them on the controls again, including what their handlers derive
// from them.
TEST_F(ProgramRun, SecondStartRestoresWhatTheFirstLeft)
{
    testProgramStart();
    FrmMain* m = forms().main;
    child<QCheckBox>(m, "chkAutoPlay")->setChecked(true);
    child<QLabel>(m, "lblDisplayMode")->setText(QStringLiteral("R"));   // a label's text is no setting
    QTest::mouseClick(child<QLabel>(m, "lblCount"), Qt::LeftButton);     // the mode is: "P" -> "R"
    child<QSlider>(m, "Slider1")->setValue(1100);
    child<QCheckBox>(forms().preferences, "chkBoldFile")->setChecked(true);
    // The position is given as 300 and 450 twips converted to pixels, so the stored x comes back
    // within one pixel's twips of 300.
    m->move(twips::toPixelsX(300), twips::toPixelsY(450));
    child<QCheckBox>(forms().dialog, "chkFilter")->setChecked(true);
    FrmIndexSettings* idx = forms().indexSettings;
    child<QCheckBox>(idx, "chkIdxDate")->setChecked(true);
    child<QComboBox>(idx, "combDate")->setEditText(QStringLiteral("MMMM d, yyyy"));
    child<QLineEdit>(idx, "txtPrefix")->setText(QStringLiteral("001"));
    FrmToolSettings* tools = forms().toolSettings;
    // Choosing overwrite in row 1 is expected to store type1Copy as false.
    child<QRadioButton>(tools, "optOverwrite_1")->setChecked(true);
    child<QLineEdit>(tools, "txtFileExpand_4")->setText(QStringLiteral("Track"));
    testProgramStop();

    const SettingsStore s = fileSettings();
    EXPECT_EQ(s.main.autoPlay, 1);
    EXPECT_EQ(s.main.playerDisplayMode, QStringLiteral("R"));
    EXPECT_EQ(s.main.windowSplit, 1100);
    EXPECT_TRUE(s.preferences.fileBold);
    EXPECT_EQ(s.main.dialogUseFileFilter, 1);
    EXPECT_EQ(s.index.fileDate, 1);
    EXPECT_EQ(s.index.dateFormat, QStringLiteral("MMMM d, yyyy"));
    EXPECT_EQ(s.index.prefixData, QStringLiteral("001"));
    EXPECT_FALSE(s.tools.type1Copy);
    EXPECT_EQ(s.tools.trackExpand, QStringLiteral("Track"));
    EXPECT_NEAR(s.main.windowPositionX, 300, twips::fromPixelsX(1));

    testProgramStart();
    m = forms().main;
    EXPECT_TRUE(child<QCheckBox>(m, "chkAutoPlay")->isChecked());
    EXPECT_EQ(child<QLabel>(m, "lblDisplayMode")->text(), QStringLiteral("R"));
    EXPECT_TRUE(child<QWidget>(m, "File1")->font().bold());
    EXPECT_TRUE(child<QCheckBox>(forms().preferences, "chkBoldFile")->isChecked());
    EXPECT_EQ(m->x(), twips::toPixelsX(300));
    EXPECT_TRUE(child<QCheckBox>(forms().dialog, "chkFilter")->isChecked());
    idx = forms().indexSettings;
    EXPECT_TRUE(child<QCheckBox>(idx, "chkIdxDate")->isChecked());
    EXPECT_EQ(child<QComboBox>(idx, "combDate")->currentText(), QStringLiteral("MMMM d, yyyy"));
    EXPECT_EQ(child<QLineEdit>(idx, "txtPrefix")->text(), QStringLiteral("001"));
    tools = forms().toolSettings;
    EXPECT_TRUE(child<QRadioButton>(tools, "optOverwrite_1")->isChecked());
    EXPECT_FALSE(child<QLineEdit>(tools, "txtFileExpand_1")->isEnabled()); // the option's handler ran
    EXPECT_TRUE(child<QLineEdit>(tools, "txtFileExpand_0")->isEnabled());
    EXPECT_EQ(child<QLineEdit>(tools, "txtFileExpand_4")->text(), QStringLiteral("Track"));
    // Unchanged run: the file comes out the same.
    const std::string before = readFile(ini());
    testProgramStop();
    EXPECT_EQ(readFile(ini()), before);
}

// The close box and the menu's quit command both hide the window, stop the program, release the
// forms and save the changed AutoPlay. The file is rewritten with AutoPlay = 0 before each round,
// so the second round proves its own save.
TEST_F(ProgramRun, CloseBoxAndExitCommandBothShutDown)
{
    for (bool useMenu : {false, true}) {
        ASSERT_TRUE(writeFile(ini(), "[Main]\r\nAutoPlay = 0\r\n"));
        testProgramStart();
        child<QCheckBox>(forms().main, "chkAutoPlay")->setChecked(true);
        if (useMenu)
            child<QAction>(forms().main, "menFileQuit")->trigger();
        else
            forms().main->close();
        EXPECT_FALSE(forms().main->isVisible()) << useMenu;
        EXPECT_FALSE(programRunning()) << useMenu;
        EXPECT_EQ(forms().preferences, nullptr) << useMenu;
        EXPECT_EQ(fileSettings().main.autoPlay, 1) << useMenu;
        testProgramStop();
    }
}

// A WindowPositionX far past the screen is replaced by the centred position, truncated; a negative
// y is kept. Rows 1 and 3 are given as "False" and "0" and both come out with overwrite chosen and
// their expansion box disabled, while row 0, not given, keeps copy.
TEST_F(ProgramRun, ReadingRulesOnTheControls)
{
    ASSERT_TRUE(writeFile(ini(), "[Main]\r\n"
                                 "WindowPositionX = 99999999\r\n"
                                 "WindowPositionY = -60\r\n"
                                 "[Tools]\r\n"
                                 "Type1Copy = False\r\n"
                                 "RepairCopy = 0\r\n"
                                 "TrimExpand = a?b\r\n"));
    testProgramStart();
    FrmMain* m = forms().main;
    const QSizeF screen = screenTwips();
    const double width = twips::fromPixelsX(m->width());
    // Too far right: centred; a negative top is kept.
    EXPECT_NEAR(m->x(), twips::toPixelsX(std::trunc((screen.width() - width) / 2)), 1);
    EXPECT_EQ(m->y(), twips::toPixelsY(-60));
    FrmToolSettings* tools = forms().toolSettings;
    for (const char* row : {"1", "3"}) {
        EXPECT_TRUE(child<QRadioButton>(tools, (std::string("optOverwrite_") + row).c_str())->isChecked()) << row;
        EXPECT_FALSE(child<QLineEdit>(tools, (std::string("txtFileExpand_") + row).c_str())->isEnabled()) << row;
    }
    EXPECT_TRUE(child<QRadioButton>(tools, "optCopy_0")->isChecked());
    // "a?b" is read whole (an unusable value would have ended the reading
    // before it); the box cleans it as it cleans what is typed, and that is
    // the expansion from now on.
    EXPECT_EQ(child<QLineEdit>(tools, "txtFileExpand_2")->text(), QStringLiteral("a_b"));
    EXPECT_EQ(testProgram().settings().values().tools.trimExpand, QStringLiteral("a_b"));
}

// A Dir that no longer exists does not end the reading. The later InfoLock and every later section
// still apply, the read counts as complete, and the browser opens at the home folder. On exit
// every later value is written back.
TEST_F(ProgramRun, VanishedDirectoryKeepsEveryLaterPreference)
{
    const QString gone = home.file(QStringLiteral("usb/gone"));
    const std::string later = "[Preferences]\r\nColorDirF = 255 \r\n[Info]\r\nHeader = 1 \r\n"
                              "[Index]\r\nFileDate = 1 \r\n[Tools]\r\nTrimExpand = Short\r\n";
    ASSERT_TRUE(writeFile(ini(), ("[Main]\r\nAutoPlay = 1\r\nDir = " + gone + "\r\nInfoLock = 1\r\n").toStdString()
                                     + later));
    testProgramStart();
    EXPECT_TRUE(testProgram().settingsReadResult().complete);
    EXPECT_TRUE(child<QCheckBox>(forms().main, "chkMoreInfo")->isChecked());
    EXPECT_TRUE(child<QCheckBox>(forms().indexSettings, "chkIdxDate")->isChecked());
    // The browser starts in the nearest folder that still exists.
    EXPECT_EQ(child<DirListBox>(forms().main, "Dir1")->path(), home.path());
    testProgramStop();

    const std::string file = readFile(ini());
    // Written lines have a leading space; numeric values also carry a space before CRLF, while the
    // text value TrimExpand does not.
    for (const char* line : {"\r\n ColorDirF = 255 \r\n", "\r\n Header = 1 \r\n", "\r\n FileDate = 1 \r\n",
                             "\r\n TrimExpand = Short\r\n", "\r\n InfoLock = 1 \r\n"})
        EXPECT_NE(file.find(line), std::string::npos) << line;
}

TEST_F(ProgramRun, DirectoryInAnyAlphabetIsRememberedAcrossStarts)
{
    // For each non-Latin folder name, the directory list is sent into that folder; after a stop it
    // must be written to the file and opened again on the next start.
    for (const QString& name : {QStringLiteral("\u041f\u0435\u0441\u043d\u0438"), QStringLiteral("\u65e5\u672c\u306e\u6b4c")}) {
        const QString dir = home.file(name);
        ASSERT_TRUE(QDir().mkpath(dir));
        // Each round resets the stored directory to the home folder, so the start is not already
        // in the folder under test.
        ASSERT_TRUE(writeFile(ini(), ("[Main]\r\nDir = " + home.path() + "\r\n").toStdString()));
        testProgramStart();
        ASSERT_TRUE(child<DirListBox>(forms().main, "Dir1")->setPath(dir));
        testProgramStop();
        // Written as UTF-8, the file system's own spelling of the name.
        EXPECT_NE(readFile(ini()).find("\r\n Dir = " + dir.toStdString() + "\r\n"), std::string::npos);

        testProgramStart();
        EXPECT_EQ(child<DirListBox>(forms().main, "Dir1")->path(), dir);
        testProgramStop();
    }
}

// Both the directory list and the file list open at the stored folder.
TEST_F(ProgramRun, DirectoryIsRestored)
{
    const QString music = home.file(QStringLiteral("music"));
    ASSERT_TRUE(QDir().mkpath(music + QStringLiteral("/pop")));
    ASSERT_TRUE(writeFile(ini(), ("[Main]\r\nDir = " + music + "/pop\r\n").toStdString()));
    testProgramStart();
    EXPECT_EQ(child<DirListBox>(forms().main, "Dir1")->path(), music + QStringLiteral("/pop"));
    EXPECT_EQ(child<FileListBox>(forms().main, "File1")->path(), music + QStringLiteral("/pop"));
}

TEST_F(ProgramRun, ListColours)
{
    testProgramStart();
    FrmMain* m = forms().main;
    // Designed colours: light green on black for the directory list.
    auto* dir = child<QWidget>(m, "Dir1");
    EXPECT_EQ(dir->palette().color(QPalette::Base), QColor(Qt::black));
    EXPECT_EQ(dir->palette().color(QPalette::Text), QColor(0x80, 0xFF, 0x80));
    EXPECT_EQ(child<QWidget>(m, "File1")->palette().color(QPalette::Text), QColor(0xFF, 0xFF, 0x00));
    EXPECT_EQ(child<QWidget>(m, "Text1")->palette().color(QPalette::Text), QColor(0x80, 0xFF, 0xFF));
    // settings().change applies the value to the lists at once, without a restart. All five lists
    // take the system window colours, and setting 0 brings the designed black back.
    testProgram().settings().change([](SettingsStore& s) { s.preferences.windowsColors = 1; });
    for (const char* name : {"Drive1", "Dir1", "Dir3", "File1", "Text1"}) {
        EXPECT_EQ(child<QWidget>(m, name)->palette().color(QPalette::Base), colorFromValue(uint32_t(kSysColorWindow)));
        EXPECT_EQ(child<QWidget>(m, name)->palette().color(QPalette::Text),
                  colorFromValue(uint32_t(kSysColorWindowText)));
    }
    testProgram().settings().change([](SettingsStore& s) { s.preferences.windowsColors = 0; });
    EXPECT_EQ(dir->palette().color(QPalette::Base), QColor(Qt::black));

    // A stored WindowsColors of 1 applies the system colours at start.
    testProgramStop();
    // A stored value of 1 also disables the swatches when the program starts.
    ASSERT_TRUE(writeFile(ini(), "[Preferences]\r\nWindowsColors = 1\r\n"));
    testProgramStart();
    EXPECT_EQ(child<QWidget>(forms().main, "File1")->palette().color(QPalette::Base),
              colorFromValue(uint32_t(kSysColorWindow)));
    EXPECT_FALSE(child<QWidget>(forms().preferences, "colorFileBack")->isEnabled());
}

// With saving off, exit still records SaveSettings = 0 but keeps the file's other values, so
// AutoPlay stays 0 although its box was checked. In the next run the file is removed before the
// stop, and the current values are written, now with AutoPlay = 1.
TEST_F(ProgramRun, SaveSettingsOffKeepsTheStoredSettings)
{
    testProgramStart();
    auto* save = child<QAbstractButton>(forms().preferences, "chkSaveSettings");
    ASSERT_NE(save, nullptr);
    child<QCheckBox>(forms().main, "chkAutoPlay")->setChecked(true);
    save->setChecked(false);
    testProgramStop();
    std::string text = readFile(ini());
    EXPECT_NE(text.find("\r\n SaveSettings = 0 \r\n"), std::string::npos);
    EXPECT_NE(text.find("\r\n AutoPlay = 0 \r\n"), std::string::npos);

    // Next run: saving still off; the file vanishes during the run. The
    // current values are written, without reading and writing in a loop.
    testProgramStart();
    EXPECT_FALSE(child<QAbstractButton>(forms().preferences, "chkSaveSettings")->isChecked());
    child<QCheckBox>(forms().main, "chkAutoPlay")->setChecked(true);
    ASSERT_TRUE(QFile::remove(ini()));
    testProgramStop();
    text = readFile(ini());
    EXPECT_NE(text.find("\r\n SaveSettings = 0 \r\n"), std::string::npos);
    EXPECT_NE(text.find("\r\n AutoPlay = 1 \r\n"), std::string::npos);
}

TEST_F(ProgramRun, FailedWriteAtExitKeepsTheOldFileAndSaysSo)
{
    testProgramStart();
    const std::string before = readFile(ini());
    ASSERT_FALSE(before.empty());
    FrmMain* m = forms().main;
    child<QCheckBox>(m, "chkAutoPlay")->setChecked(true);
    // A file size limit makes the write fail, for any user.
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    // The signal is ignored because SIGXFSZ's default action ends the process; ignored, the
    // oversized write fails with an error instead.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    // 100 bytes is below the size of the file written at start, so rewriting the settings cannot
    // succeed.
    small.rlim_cur = 100;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    // The first close is refused: the window stays, its status bar says why.
    EXPECT_FALSE(m->close());
    EXPECT_TRUE(m->isVisible());
    EXPECT_TRUE(programRunning());
    // Read before the second close, while the window still shows the refusal message.
    const QString said = child<StatusBarText>(m, "StatusBar1")->text();
    // The second close goes through, without the settings.
    EXPECT_TRUE(m->close());
    // The limit and the handler are restored before the remaining checks, so any later file writes
    // in this process are not cut short.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_TRUE(said.contains(QStringLiteral("Corvatune.ini"))) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("Close the window again"))) << said.toStdString();
    EXPECT_FALSE(programRunning());
    EXPECT_EQ(readFile(ini()), before);
}

// A folder with the settings file's name makes creating the file fail; the program still shows its
// main window and names the file in the status bar.
TEST_F(ProgramRun, SettingsFileThatCannotBeCreatedIsReported)
{
    // The program folder cannot take the file: a folder stands in its way.
    ASSERT_TRUE(QDir(home.path()).mkdir(QStringLiteral("Corvatune.ini")));
    testProgramStart();
    EXPECT_TRUE(child<StatusBarText>(forms().main, "StatusBar1")->text().contains(QStringLiteral("Corvatune.ini")));
    EXPECT_TRUE(forms().main->isVisible());
}

TEST_F(ProgramRun, UnsavedKeysKeepTheWindowOpenOnce)
{
    const QString keys = home.file(QStringLiteral("CVT Copyright.txt"));
    ASSERT_TRUE(writeFile(keys, "OLD"));
    testProgramStart();
    FrmTxtView* viewer = forms().txtView;
    viewer->viewCopyright();
    QTest::keyClicks(child<QWidget>(viewer, "rtfBox1"), "NEW");
    // The keys file turns into a folder: it cannot be replaced.
    ASSERT_TRUE(QFile::remove(keys));
    ASSERT_TRUE(QDir(home.path()).mkdir(QStringLiteral("CVT Copyright.txt")));
    EXPECT_FALSE(forms().main->close());
    EXPECT_TRUE(child<StatusBarText>(forms().main, "StatusBar1")->text().contains(QStringLiteral("signature keys")));
    // The keys are still there to be saved once the file can be written.
    ASSERT_TRUE(QDir(home.path()).rmdir(QStringLiteral("CVT Copyright.txt")));
    EXPECT_TRUE(forms().main->close());
    EXPECT_EQ(readFile(keys), "NEWOLD");
}

// With FontLoad off, the box holds a fixed list and ignores the injected system list. The stored
// font is selected, the standard-font label shows Courier, sizes run 6 to 72 with 9 selected, and
// chkFontSort is disabled but keeps its stored check.
TEST_F(ProgramRun, FontListsWithoutLoadingAllFonts)
{
    ASSERT_TRUE(writeFile(ini(), "[Main]\r\nViewerFont = Times New Roman\r\n[Preferences]\r\nFontSort = 1\r\n"));
    fontlists::setSystemFontList([] { return QStringList{QStringLiteral("Courier New")}; });
    testProgramStart();
    auto* fonts = child<QComboBox>(forms().txtView, "cmbFonts");
    auto* standard = child<QLabel>(forms().txtView, "lblStandardFont");
    auto* sizes = child<QComboBox>(forms().txtView, "cmbFontSize");
    ASSERT_TRUE(fonts && standard && sizes);
    EXPECT_EQ(comboItems(fonts), (QStringList{"Arial", "Courier", "FixedSys", "MS Sans Serif", "Small Fonts", "System",
                                              "Terminal", "Times New Roman"}));
    EXPECT_EQ(fonts->currentText(), QStringLiteral("Times New Roman"));
    EXPECT_EQ(standard->text(), QStringLiteral("Courier"));
    QStringList expectedSizes;
    for (int i = 6; i <= 72; ++i)
        expectedSizes << QString::number(i);
    EXPECT_EQ(comboItems(sizes), expectedSizes);
    EXPECT_EQ(sizes->currentText(), QStringLiteral("9"));
    auto* sort = child<QAbstractButton>(forms().preferences, "chkFontSort");
    ASSERT_NE(sort, nullptr);
    EXPECT_FALSE(sort->isEnabled());
    EXPECT_TRUE(sort->isChecked());
}

// With FontLoad on, the box holds exactly the injected fonts in character-code order, so uppercase
// names precede lowercase ones. The stored font stays as the current text although it is not
// installed, the standard font is checked for each installed set, and chkFontSort is enabled.
TEST_F(ProgramRun, FontListsWithEveryFont)
{
    const struct {
        QStringList installed;
        const char* standardFont;
    } cases[] = {
        {{"Zeta", "Courier New", "Courier", "alpha", "Beta"}, "Courier New"},
        {{"Courier", "Arial"}, "Courier"},
        {{"courier 10 pitch", "Courier New", "Courier"}, "Courier New"}, // the last one wins
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(writeFile(ini(), "[Main]\r\nViewerFont = Not Installed\r\n[Preferences]\r\nFontLoad = 1\r\n"
                                     "FontSort = 1\r\n"));
        const QStringList installed = c.installed;
        fontlists::setSystemFontList([installed] { return installed; });
        testProgramStart();
        auto* fonts = child<QComboBox>(forms().txtView, "cmbFonts");
        auto* standard = child<QLabel>(forms().txtView, "lblStandardFont");
        ASSERT_TRUE(fonts && standard);
        QStringList sorted = installed;
        std::sort(sorted.begin(), sorted.end()); // by character code
        EXPECT_EQ(comboItems(fonts), sorted);
        EXPECT_EQ(standard->text(), QString::fromLatin1(c.standardFont));
        EXPECT_EQ(fonts->currentText(), QStringLiteral("Not Installed"));
        EXPECT_TRUE(child<QAbstractButton>(forms().preferences, "chkFontSort")->isEnabled());
        testProgramStop();
    }
}

// Bracketed foundry tags are removed and the resulting duplicate family names are listed once. The
// drop-down view is made wider than the longest name's advance, so that name shows whole.
TEST_F(ProgramRun, FontListsNameEachFamilyOnceWithoutFoundryAndShowItWhole)
{
    ASSERT_TRUE(writeFile(ini(), "[Preferences]\r\nFontLoad = 1\r\n"));
    const QString longest = QStringLiteral("DejaVu Sans Condensed Extra Wide Family Name");
    fontlists::setSystemFontList([longest] {
        return QStringList{QStringLiteral("C059 [UKWN]"), QStringLiteral("C059 [urw]"), longest,
                           QStringLiteral("Courier 10 Pitch [bitstream]")};
    });
    testProgramStart();
    auto* fonts = child<QComboBox>(forms().txtView, "cmbFonts");
    EXPECT_EQ(comboItems(fonts), QStringList({QStringLiteral("C059"), longest, QStringLiteral("Courier 10 Pitch")}));
    EXPECT_EQ(child<QLabel>(forms().txtView, "lblStandardFont")->text(), QStringLiteral("Courier 10 Pitch"));
    EXPECT_GT(fonts->view()->minimumWidth(), fonts->view()->fontMetrics().horizontalAdvance(longest));
}

// fontSort orders by character code: digits, then uppercase, then '_', then lowercase, with Ä
// after all of them. "1" comes before "10" as its prefix, and an empty box stays empty.
TEST(FontSort, ExchangeSortByCharacterCode)
{
    QComboBox box;
    box.addItems({"b", "Times", "B", "a", "\u00c4rger", "Arial", "10", "1", "arial", "_x"});
    fontlists::fontSort(&box);
    EXPECT_EQ(comboItems(&box),
              (QStringList{"1", "10", "Arial", "B", "Times", "_x", "a", "arial", "b", "\u00c4rger"}));
    QComboBox empty;
    fontlists::fontSort(&empty);
    EXPECT_EQ(empty.count(), 0);
}

TEST_F(ProgramRun, SplashAndAboutBox)
{
    // The splash's credit colour cycles green, yellow, white, black, green.
    {
        FrmSplash splash;
        EXPECT_EQ(splash.creditColor(), 0x00FF00u);
        // Each Timer1_Timer call moves to the next colour; after four ticks it is back at the
        // starting one.
        for (uint32_t next : {0x00FFFFu, 0xFFFFFFu, 0x000000u, 0x00FF00u}) {
            splash.Timer1_Timer();
            EXPECT_EQ(splash.creditColor(), next);
        }
        EXPECT_EQ(splash.lblVersion->text(), QStringLiteral("Version 2.0"));
    }
    testProgramStart();
    EXPECT_EQ(forms().splash, nullptr);   // start-up closed it
    // A click on a splash ends it and shows the about box.
    auto* splash = new FrmSplash(forms().main);
    QObject::connect(splash, &FrmSplash::endRequested, [splash] { testProgram().endSplash(splash); });
    splash->show();
    QTest::mouseClick(splash->lblVersion, Qt::LeftButton);
    EXPECT_FALSE(splash->isVisible());
    EXPECT_TRUE(forms().about->isVisible());
    // Runs pending deferred deletes now, so any deleteLater from ending the splash happens within
    // this test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    FrmAbout* about = forms().about;
    EXPECT_EQ(about->lblDescription->text(),
              QStringLiteral("Several utilities for MIDI and Karaoke file collection maintainance"));
    // setSystemInfoPrograms sets the programs cmdSysInfo_Click tries. With only a missing program
    // it returns false and opens the msgSysInfo box. With a missing one followed by "true" it
    // succeeds. The empty list at the end resets it for later tests.
    FrmAbout::setSystemInfoPrograms({QStringLiteral("no-such-system-info-program")});
    EXPECT_FALSE(about->cmdSysInfo_Click());
    auto* note = about->findChild<QMessageBox*>(QStringLiteral("msgSysInfo"));
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->text(), QStringLiteral("System Information Is Unavailable At This Time"));
    note->close();
    FrmAbout::setSystemInfoPrograms({QStringLiteral("no-such-program"), QStringLiteral("true")});
    EXPECT_TRUE(about->cmdSysInfo_Click());
    FrmAbout::setSystemInfoPrograms({});
}
