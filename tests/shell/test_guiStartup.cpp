// Start-up and shutdown of the whole program, with the settings file in a
// private program folder; the font lists; the small windows.
#include "convert/frmToolSettings.h"
#include "files/frmDelete.h"
#include "files/frmDialog.h"
#include "files/frmDirNew.h"
#include "index/frmIndexSettings.h"
#include "shell/frmAbout.h"
#include "shell/frmAction.h"
#include "shell/frmForms.h"
#include "shell/frmInfSettings.h"
#include "shell/frmMain.h"
#include "shell/frmPreferences.h"
#include "shell/frmSplash.h"
#include "shell/guiIniFile.h"
#include "shell/guiStartProgram.h"
#include "shell/guiTwips.h"
#include "shell/iniFile.h"
#include "support/testSupport.h"
#include "viewer/frmTxtView.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QScreen>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

using testsupport::readFile;
using testsupport::TempHome;
using testsupport::writeFile;

namespace {

// One run of the program in a private program folder; stops it at the end
// of the test whatever happened.
class Program : public ::testing::Test {
protected:
    void TearDown() override
    {
        if (forms().main)
            testProgramStop();
        setSystemFontList({});
        setSettingsDirCheck({});
    }
    QString ini() const { return home.file(QStringLiteral("Corvatune.ini")); }
    // The settings file as the program would read it, over the defaults.
    SettingsStore fileSettings() const
    {
        SettingsStore s;
        applySettingsText(s, readFile(ini()), [](const QString&) { return true; });
        return s;
    }
    template <class T>
    T* find(QWidget* window, const char* name) const
    {
        return window ? window->findChild<T*>(QLatin1String(name)) : nullptr;
    }
    TempHome home;
};

QStringList comboItems(const QComboBox* box)
{
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    return items;
}

} // namespace

TEST_F(Program, FirstStartCreatesTheFileWithDefaults)
{
    ASSERT_FALSE(QFile::exists(ini()));
    testProgramStart();
    ASSERT_TRUE(QFile::exists(ini()));
    const std::string text = readFile(ini());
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
    const QSizeF screen = screenSizeTwips();
    const double tolerance = twips::fromPixelsX(1);
    EXPECT_NEAR(s.main.windowPositionX, (screen.width() - s.main.windowSizeX) / 2, tolerance);
    EXPECT_NEAR(s.main.windowPositionY, (screen.height() - s.main.windowSizeY) / 2, tolerance);
    EXPECT_NEAR(s.main.viewerPositionX, screen.width() / 2, tolerance);
    EXPECT_EQ(s.main.viewerPositionY, 0);
    EXPECT_NEAR(s.main.viewerSizeY, screen.height() - 480, tolerance);

    EXPECT_TRUE(forms().main->isVisible());
    EXPECT_EQ(forms().splash, nullptr);
    for (QWidget* w : std::initializer_list<QWidget*>{forms().about, forms().del, forms().dialog, forms().dirNew,
                                                      forms().indexSettings, forms().infSettings,
                                                      forms().preferences, forms().toolSettings, forms().txtView}) {
        ASSERT_NE(w, nullptr);
        EXPECT_FALSE(w->isVisible()) << w->objectName().toStdString();
    }
    testProgramStop();
    EXPECT_EQ(forms().about, nullptr);
    EXPECT_EQ(forms().txtView, nullptr);
    EXPECT_EQ(forms().main, nullptr);
    EXPECT_FALSE(programRunning());
}

TEST_F(Program, SecondStartRestoresWhatTheFirstLeft)
{
    testProgramStart();
    FrmMain* m = forms().main;
    m->chkAutoPlay->setChecked(true);
    m->lblDisplayMode->setText(QStringLiteral("R"));
    m->Slider1->setValue(1500);
    QFont bold = m->File1->font();
    bold.setBold(true);
    m->File1->setFont(bold);
    m->move(twips::toPixelsX(300), twips::toPixelsY(450));
    forms().dialog->chkFilter->setChecked(true);
    FrmIndexSettings* idx = forms().indexSettings;
    idx->chkIdxDate->setChecked(true);
    idx->combDate->setEditText(QStringLiteral("MMMM d, yyyy"));
    idx->txtPrefix->setText(QStringLiteral("001"));
    FrmToolSettings* tools = forms().toolSettings;
    tools->optOverwrite[1]->setChecked(true);
    tools->txtFileExpand[4]->setText(QStringLiteral("Track"));
    testProgramStop();

    const SettingsStore s = fileSettings();
    EXPECT_EQ(s.main.autoPlay, 1);
    EXPECT_EQ(s.main.playerDisplayMode, QStringLiteral("R"));
    EXPECT_EQ(s.main.windowSplit, 1500);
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
    EXPECT_TRUE(m->chkAutoPlay->isChecked());
    EXPECT_EQ(m->lblDisplayMode->text(), QStringLiteral("R"));
    EXPECT_TRUE(m->File1->font().bold());
    EXPECT_EQ(m->x(), twips::toPixelsX(300));
    EXPECT_TRUE(forms().dialog->chkFilter->isChecked());
    idx = forms().indexSettings;
    EXPECT_TRUE(idx->chkIdxDate->isChecked());
    EXPECT_EQ(idx->combDate->currentText(), QStringLiteral("MMMM d, yyyy"));
    EXPECT_EQ(idx->txtPrefix->text(), QStringLiteral("001"));
    tools = forms().toolSettings;
    EXPECT_TRUE(tools->optOverwrite[1]->isChecked());
    EXPECT_FALSE(tools->txtFileExpand[1]->isEnabled()); // the option's handler ran
    EXPECT_TRUE(tools->txtFileExpand[0]->isEnabled());
    EXPECT_EQ(tools->txtFileExpand[4]->text(), QStringLiteral("Track"));
    // Unchanged run: the file comes out the same.
    const std::string before = readFile(ini());
    testProgramStop();
    EXPECT_EQ(readFile(ini()), before);
}

TEST_F(Program, CloseBoxAndExitCommandBothShutDown)
{
    for (bool useMenu : {false, true}) {
        ASSERT_TRUE(writeFile(ini(), "[Main]\r\nAutoPlay = 0\r\n"));
        testProgramStart();
        forms().main->chkAutoPlay->setChecked(true);
        if (useMenu)
            forms().main->menFileQuit->trigger();
        else
            forms().main->close();
        EXPECT_FALSE(programRunning()) << useMenu;
        EXPECT_EQ(forms().preferences, nullptr) << useMenu;
        EXPECT_EQ(fileSettings().main.autoPlay, 1) << useMenu;
        testProgramStop();
    }
}

TEST_F(Program, ReadingRulesOnTheControls)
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
    const QSizeF screen = screenSizeTwips();
    const double width = twips::fromPixelsX(m->width());
    // Too far right: centred; a negative top is kept.
    EXPECT_NEAR(m->x(), twips::toPixelsX(std::trunc((screen.width() - width) / 2)), 1);
    EXPECT_EQ(m->y(), twips::toPixelsY(-60));
    FrmToolSettings* tools = forms().toolSettings;
    for (int i : {1, 3}) {
        EXPECT_TRUE(tools->optOverwrite[size_t(i)]->isChecked()) << i;
        EXPECT_FALSE(tools->txtFileExpand[size_t(i)]->isEnabled()) << i;
    }
    EXPECT_TRUE(tools->optCopy[0]->isChecked());
    EXPECT_FALSE(tools->txtFileExpand[2]->text().isEmpty());
}

TEST_F(Program, VanishedDirectoryStopsTheReading)
{
    const QString gone = home.file(QStringLiteral("gone"));
    ASSERT_TRUE(writeFile(ini(), ("[Main]\r\nAutoPlay = 1\r\nDir = " + gone + "\r\nInfoLock = 1\r\n"
                                  "[Index]\r\nFileDate = 1\r\n")
                                     .toStdString()));
    testProgramStart();
    EXPECT_TRUE(forms().main->chkAutoPlay->isChecked());
    EXPECT_FALSE(forms().main->chkMoreInfo->isChecked());
    EXPECT_FALSE(forms().indexSettings->chkIdxDate->isChecked());
    EXPECT_FALSE(lastSettingsReadResult().complete);
    EXPECT_NE(forms().main->Dir1->path(), gone);
}

TEST_F(Program, DirectoryIsRestored)
{
    const QString music = home.file(QStringLiteral("music"));
    ASSERT_TRUE(QDir().mkpath(music + QStringLiteral("/pop")));
    ASSERT_TRUE(writeFile(ini(), ("[Main]\r\nDir = " + music + "/pop\r\n").toStdString()));
    testProgramStart();
    EXPECT_EQ(forms().main->Dir1->path(), music + QStringLiteral("/pop"));
    EXPECT_EQ(forms().main->File1->path(), music + QStringLiteral("/pop"));
}

TEST_F(Program, ListColours)
{
    testProgramStart();
    FrmMain* m = forms().main;
    // Designed colours: light green on black for the directory list.
    EXPECT_EQ(m->Dir1->palette().color(QPalette::Base), QColor(Qt::black));
    EXPECT_EQ(m->Dir1->palette().color(QPalette::Text), QColor(0x80, 0xFF, 0x80));
    EXPECT_EQ(m->File1->palette().color(QPalette::Text), QColor(0xFF, 0xFF, 0x00));
    EXPECT_EQ(m->Text1->palette().color(QPalette::Text), QColor(0x80, 0xFF, 0xFF));
    colorsWindows();
    for (QWidget* w : std::initializer_list<QWidget*>{m->Drive1, m->Dir1, m->Dir3, m->File1, m->Text1}) {
        EXPECT_EQ(w->palette().color(QPalette::Base), colorFromValue(uint32_t(kSysColorWindow)));
        EXPECT_EQ(w->palette().color(QPalette::Text), colorFromValue(uint32_t(kSysColorWindowText)));
    }
    colorsUser();
    EXPECT_EQ(m->Dir1->palette().color(QPalette::Base), QColor(Qt::black));
}

TEST_F(Program, SaveSettingsOffKeepsTheStoredSettings)
{
    testProgramStart();
    auto* save = find<QAbstractButton>(forms().preferences, "chkSaveSettings");
    if (!save)
        GTEST_SKIP() << "the preferences have no chkSaveSettings yet";
    forms().main->chkAutoPlay->setChecked(true);
    save->setChecked(false);
    testProgramStop();
    std::string text = readFile(ini());
    EXPECT_NE(text.find("\r\n SaveSettings = 0 \r\n"), std::string::npos);
    EXPECT_NE(text.find("\r\n AutoPlay = 0 \r\n"), std::string::npos);

    // Next run: saving still off; the file vanishes during the run. The
    // current values are written, without reading and writing in a loop.
    testProgramStart();
    EXPECT_FALSE(find<QAbstractButton>(forms().preferences, "chkSaveSettings")->isChecked());
    forms().main->chkAutoPlay->setChecked(true);
    ASSERT_TRUE(QFile::remove(ini()));
    testProgramStop();
    text = readFile(ini());
    EXPECT_NE(text.find("\r\n SaveSettings = 0 \r\n"), std::string::npos);
    EXPECT_NE(text.find("\r\n AutoPlay = 1 \r\n"), std::string::npos);
}

TEST_F(Program, FailedWriteAtExitKeepsTheOldFile)
{
    testProgramStart();
    const std::string before = readFile(ini());
    ASSERT_FALSE(before.empty());
    forms().main->chkAutoPlay->setChecked(true);
    // A file size limit makes the write fail, for any user.
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    small.rlim_cur = 100;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    testing::internal::CaptureStderr();
    testProgramStop();
    const std::string err = testing::internal::GetCapturedStderr();
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_NE(err.find("Corvatune.ini"), std::string::npos) << err;
    EXPECT_EQ(readFile(ini()), before);
}

TEST_F(Program, FontListsWithoutLoadingAllFonts)
{
    ASSERT_TRUE(writeFile(ini(), "[Main]\r\nViewerFont = Times New Roman\r\n[Preferences]\r\nFontSort = 1\r\n"));
    setSystemFontList([] { return QStringList{QStringLiteral("Courier New")}; });
    testProgramStart();
    auto* fonts = find<QComboBox>(forms().txtView, "cmbFonts");
    auto* standard = find<QLabel>(forms().txtView, "lblStandardFont");
    auto* sizes = find<QComboBox>(forms().txtView, "cmbFontSize");
    if (!fonts || !standard || !sizes)
        GTEST_SKIP() << "the viewer has no font controls yet";
    EXPECT_EQ(comboItems(fonts), (QStringList{"Arial", "Courier", "FixedSys", "MS Sans Serif", "Small Fonts", "System",
                                              "Terminal", "Times New Roman"}));
    EXPECT_EQ(fonts->currentText(), QStringLiteral("Times New Roman"));
    EXPECT_EQ(standard->text(), QStringLiteral("Courier"));
    QStringList expectedSizes;
    for (int i = 6; i <= 72; ++i)
        expectedSizes << QString::number(i);
    EXPECT_EQ(comboItems(sizes), expectedSizes);
    EXPECT_EQ(sizes->currentText(), QStringLiteral("9"));
    if (auto* sort = find<QAbstractButton>(forms().preferences, "chkFontSort")) {
        EXPECT_FALSE(sort->isEnabled());
        EXPECT_TRUE(sort->isChecked());
    }
}

TEST_F(Program, FontListsWithEveryFont)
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
        setSystemFontList([installed] { return installed; });
        testProgramStart();
        auto* fonts = find<QComboBox>(forms().txtView, "cmbFonts");
        auto* standard = find<QLabel>(forms().txtView, "lblStandardFont");
        if (!fonts || !standard) {
            testProgramStop();
            GTEST_SKIP() << "the viewer has no font controls yet";
        }
        QStringList sorted = installed;
        std::sort(sorted.begin(), sorted.end()); // by character code
        EXPECT_EQ(comboItems(fonts), sorted);
        EXPECT_EQ(standard->text(), QString::fromLatin1(c.standardFont));
        EXPECT_EQ(fonts->currentText(), QStringLiteral("Not Installed"));
        if (auto* sort = find<QAbstractButton>(forms().preferences, "chkFontSort")) {
            EXPECT_TRUE(sort->isEnabled());
        }
        testProgramStop();
    }
}

TEST(FontSort, ExchangeSortByCharacterCode)
{
    QComboBox box;
    box.addItems({"b", "Times", "B", "a", "\u00c4rger", "Arial", "10", "1", "arial", "_x"});
    fontSort(&box);
    EXPECT_EQ(comboItems(&box),
              (QStringList{"1", "10", "Arial", "B", "Times", "_x", "a", "arial", "b", "\u00c4rger"}));
    QComboBox empty;
    fontSort(&empty);
    EXPECT_EQ(empty.count(), 0);
}

TEST_F(Program, SplashAndAboutBox)
{
    testProgramStart();
    // The splash's credit colour cycles green, yellow, white, black, green.
    auto* splash = new FrmSplash;
    EXPECT_EQ(splash->creditColor(), 0x00FF00u);
    for (uint32_t next : {0x00FFFFu, 0xFFFFFFu, 0x000000u, 0x00FF00u}) {
        splash->Timer1_Timer();
        EXPECT_EQ(splash->creditColor(), next);
    }
    EXPECT_EQ(splash->lblVersion->text(), QStringLiteral("Version 2.0"));
    // Ending the splash shows the about box.
    forms().splash = splash;
    endSplash();
    EXPECT_EQ(forms().splash, nullptr);
    EXPECT_TRUE(forms().about->isVisible());

    FrmAbout* about = forms().about;
    EXPECT_EQ(about->lblDescription->text(),
              QStringLiteral("Several utilities for MIDI and Karaoke file collection maintainance"));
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

TEST_F(Program, PleaseWaitWindowSitsOverTheMainWindow)
{
    testProgramStart();
    FrmMain* m = forms().main;
    m->move(100, 80);
    FrmAction* action = formAction();
    EXPECT_EQ(action->objectName(), QStringLiteral("frmAction"));
    action->show();
    const QRect mg = m->frameGeometry();
    EXPECT_EQ(action->x(), mg.left() + (mg.width() - action->frameGeometry().width()) / 2);
    EXPECT_EQ(action->y(), mg.top() + twips::toPixelsY(400));
    action->hide();
}
