// The preferences and info-settings dialogs driven through their controls,
// with the real main window whose lists they change.
#include "settings/appSettings.h"
#include "shell/frmInfSettings.h"
#include "shell/frmMain.h"
#include "shell/frmPreferences.h"
#include "smf/infoScan.h"
#include "widgets/guiColorSwatch.h"
#include "widgets/guiModal.h"
#include "widgets/guiTwips.h"
#include "support/guiTestSupport.h"
#include "support/testSupport.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QAction>
#include <QLabel>
#include <QDialog>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using testsupport::child;
using testsupport::TempHome;

namespace {

// Each test gets a private home folder, a settings object, a main window built over it, and the
// two dialogs parented to that window. Members are built in declaration order, so settings exists
// before main and main before the dialogs that take it. They are destroyed in reverse, so the
// dialogs go before the window that parents them.
struct PreferencesFixture : ::testing::Test {
    TempHome home;
    AppSettings settings;
    FrmMain main{settings};
    FrmPreferences prefs{settings, &main};
    FrmInfSettings info{settings, &main};

    // Gives the main window these two dialog instances through setWindows. Its menu command and
    // its cmdInfoSettings button then show these objects rather than others, which
    // MenuOpensThePreferences relies on.
    PreferencesFixture()
    {
        FrmMain::Windows windows;
        windows.preferences = &prefs;
        windows.infSettings = &info;
        main.setWindows(windows);
    }
    // Finds one of the main window's lists (Drive1, Dir1, Dir3, File1 or Text1) by object name
    // through the shared child helper.
    QWidget* list(const char* name) { return child<QWidget>(&main, name); }

    // EXPECT_NE only records a failure that names the missing box, so the test goes on and the
    // caller receives null.
    QCheckBox* check(QWidget* w, const char* name)
    {
        auto* c = w->findChild<QCheckBox*>(QLatin1String(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    // Same lookup for the colour swatches, which are children of the preferences dialog only.
    ColorSwatch* swatch(const char* name)
    {
        auto* s = prefs.findChild<ColorSwatch*>(QLatin1String(name));
        EXPECT_NE(s, nullptr) << name;
        return s;
    }
    // Delivers a WindowActivate event to the widget synchronously instead of waiting for the
    // platform to activate it. The tests call this after show(), so whatever the dialog does on
    // activation has run before the checks.
    void activate(QWidget* w)
    {
        QEvent e(QEvent::WindowActivate);
        QApplication::sendEvent(w, &e);
    }
    // Text is a list's foreground and Base its background; these are the palette roles the colour
    // preferences change on the main window's lists.
    static QColor textOf(const QWidget* w) { return w->palette().color(QPalette::Text); }
    static QColor baseOf(const QWidget* w) { return w->palette().color(QPalette::Base); }
};

// While one of these is alive, modal::setRunner hands each modal dialog to the given function,
// whose return value stands for the dialog's result. The destructor sets an empty runner again, so
// the braces around each use in the tests end the override before later clicks.
struct DialogAnswer {
    explicit DialogAnswer(modal::Runner r) { modal::setRunner(std::move(r)); }
    ~DialogAnswer() { modal::setRunner({}); }
};

} // namespace

// Checks the designed starting state: captions with their & mnemonic markers, which boxes start
// checked, and each swatch's packed colour value.
TEST_F(PreferencesFixture, CaptionsAndDesignedStates)
{
    EXPECT_EQ(prefs.windowTitle(), "Program preferences");
    const struct { const char* name; const char* caption; bool on; } checks[] = {
        {"chkSingle", "Single &click to open directories", true},
        {"chkDeleteWarning", "Show &warning before deleting files", true},
        {"chkSaveSettings", "&Save all settings on program exit", true},
        {"chkFontLoad", "Load all fonts at startup", false},
        {"chkFontSort", "Sort &font names at startup", false},
        {"chkWinColor", "Use Windows colors", false},
    };
    for (const auto& c : checks) {
        EXPECT_EQ(check(&prefs, c.name)->text(), c.caption);
        EXPECT_EQ(check(&prefs, c.name)->isChecked(), c.on) << c.name;
    }
    // Colour values are packed with red in the low byte, then green, then blue. The swatch test
    // below shows this: QColor(10, 20, 30) is 10 | 20 << 8 | 30 << 16.
    const struct { const char* name; qint32 value; } swatches[] = {
        {"colorDirFore", 8454016}, {"colorDirBack", 0}, {"colorFileFore", 65535},
        {"colorFileBack", 0}, {"colorInfoFore", 16777088}, {"colorInfoBack", 0},
    };
    for (const auto& s : swatches)
        EXPECT_EQ(swatch(s.name)->colorValue(), s.value) << s.name;
    EXPECT_EQ(info.windowTitle(), "Info settings");
}

// chkFontSort's enabled state follows chkFontLoad's checked state. setChecked fires the same
// toggled path as a click, so the first step uses it and the second uses a real mouse click.
// Unchecking load disables sort but leaves sort's own checked state as it was.
TEST_F(PreferencesFixture, FontSortIsOfferedOnlyWithFontLoad)
{
    QCheckBox* load = check(&prefs, "chkFontLoad");
    QCheckBox* sort = check(&prefs, "chkFontSort");
    EXPECT_FALSE(sort->isEnabled());
    load->setChecked(true); // as the settings reader or a click sets it
    EXPECT_TRUE(sort->isEnabled());
    sort->setChecked(true);
    QTest::mouseClick(load, Qt::LeftButton);
    EXPECT_FALSE(load->isChecked());
    EXPECT_FALSE(sort->isEnabled());
    EXPECT_TRUE(sort->isChecked()); // the choice is kept
}

// Checking chkWinColor disables the six swatches and their label, stores windowsColors = 1, and
// gives all five lists the same system colour values. The swatch values stay, so unchecking brings
// each list back to its own pair: Dir1 and Drive1 take the directory foreground, File1 and Dir3
// the file one, and Text1 the info pair.
TEST_F(PreferencesFixture, WindowsColorsReplaceAndRestoreTheSwatchColours)
{
    QCheckBox* win = check(&prefs, "chkWinColor");
    // What a swatch shows in its middle, as painted.
    auto shown = [this](const char* name) {
        ColorSwatch* s = swatch(name);
        // A fixed size gives the grab a known middle pixel at (12, 8); the dialog is not shown in
        // this test, so no layout sets the swatch's size.
        s->resize(24, 16);
        return s->grab().toImage().pixelColor(12, 8);
    };
    // Sampled before the swatch is disabled, so this is the enabled rendering; it must equal the
    // stored colour, while the disabled rendering must not.
    const QColor enabledLook = shown("colorDirFore");
    const QColor dirFore = colorFromValue(8454016);
    const QColor fileFore = colorFromValue(65535);
    const QColor infoFore = colorFromValue(16777088);
    win->setChecked(true);
    for (const char* name : {"colorDirFore", "colorDirBack", "colorFileFore", "colorFileBack", "colorInfoFore",
                             "colorInfoBack"})
        EXPECT_FALSE(swatch(name)->isEnabled()) << name;
    EXPECT_FALSE(prefs.findChild<QLabel*>("lblColors")->isEnabled());
    // A disabled swatch looks disabled: its colour washed out.
    EXPECT_EQ(enabledLook, dirFore);
    EXPECT_NE(shown("colorDirFore"), dirFore);
    EXPECT_EQ(settings.values().preferences.windowsColors, 1);
    for (const char* name : {"Drive1", "Dir1", "Dir3", "File1", "Text1"}) {
        EXPECT_EQ(textOf(list(name)), colorFromValue(0x80000008u)) << name;
        EXPECT_EQ(baseOf(list(name)), colorFromValue(0x80000005u)) << name;
    }
    EXPECT_EQ(swatch("colorDirFore")->colorValue(), 8454016); // kept

    win->setChecked(false);
    EXPECT_TRUE(swatch("colorInfoBack")->isEnabled());
    EXPECT_TRUE(prefs.findChild<QLabel*>("lblColors")->isEnabled());
    EXPECT_EQ(textOf(list("Dir1")), dirFore);
    EXPECT_EQ(textOf(list("Drive1")), dirFore);
    EXPECT_EQ(textOf(list("File1")), fileFore);
    EXPECT_EQ(textOf(list("Dir3")), fileFore);
    EXPECT_EQ(textOf(list("Text1")), infoFore);
    EXPECT_EQ(baseOf(list("Text1")), QColor(0, 0, 0));
}

// A click on a swatch runs a colour dialog through modal. The first runner accepts QColor(10, 20,
// 30), which at once becomes the swatch value, the stored colorFileB and the base colour of File1
// and Dir3. Packed, that is 10 + 5120 + 1966080 = 1971210. The second runner changes the colour
// but rejects, so nothing moves.
TEST_F(PreferencesFixture, SwatchChoosesAndAppliesAColourAtOnce)
{
    {
        // The runner receives the dialog before any result exists; the cast relies on the swatch
        // opening a QColorDialog.
        const DialogAnswer choose([](QDialog& d) {
            qobject_cast<QColorDialog*>(&d)->setCurrentColor(QColor(10, 20, 30));
            return int(QDialog::Accepted);
        });
        QTest::mouseClick(swatch("colorFileBack"), Qt::LeftButton);
    }
    EXPECT_EQ(swatch("colorFileBack")->colorValue(), 10 | 20 << 8 | 30 << 16);
    EXPECT_EQ(settings.values().preferences.colorFileB, 10 | 20 << 8 | 30 << 16);
    EXPECT_EQ(baseOf(list("File1")), QColor(10, 20, 30));
    EXPECT_EQ(baseOf(list("Dir3")), QColor(10, 20, 30));
    {
        const DialogAnswer cancel([](QDialog& d) {
            qobject_cast<QColorDialog*>(&d)->setCurrentColor(QColor(200, 0, 0));
            return int(QDialog::Rejected);
        });
        QTest::mouseClick(swatch("colorFileBack"), Qt::LeftButton);
    }
    EXPECT_EQ(baseOf(list("File1")), QColor(10, 20, 30));
    EXPECT_TRUE(prefs.isVisible()); // shown again after the colour dialog
}

// cmdInfoFont_Click makes Text1 bold from the main window. The boxes are read after show() and
// activate(), when they are expected to mirror the lists. Each click then sets the matching list
// font: chkBoldDir covers Dir1 and Drive1, chkBoldFile covers File1 and is also stored as
// fileBold, and unchecking chkBoldInfo makes Text1 regular again.
TEST_F(PreferencesFixture, BoldBoxesMirrorAndSetTheListFonts)
{
    main.cmdInfoFont_Click(); // the pane made bold from the main window
    prefs.show();
    activate(&prefs);
    EXPECT_TRUE(check(&prefs, "chkBoldInfo")->isChecked());
    EXPECT_FALSE(check(&prefs, "chkBoldDir")->isChecked());

    QTest::mouseClick(check(&prefs, "chkBoldDir"), Qt::LeftButton);
    EXPECT_TRUE(list("Dir1")->font().bold());
    EXPECT_TRUE(list("Drive1")->font().bold());
    QTest::mouseClick(check(&prefs, "chkBoldFile"), Qt::LeftButton);
    EXPECT_TRUE(list("File1")->font().bold());
    EXPECT_TRUE(settings.values().preferences.fileBold);
    QTest::mouseClick(check(&prefs, "chkBoldInfo"), Qt::LeftButton);
    EXPECT_FALSE(list("Text1")->font().bold());
}

// The preferences dialog is expected 1500 twips right of and 750 twips below the main window's
// frame corner, converted per axis with twips::toPixelsX/Y. OK hides the dialog and the main
// window stays shown.
TEST_F(PreferencesFixture, PlacedBesideTheMainWindowAndOkReturnsToIt)
{
    main.move(100, 80);
    main.show();
    prefs.show();
    activate(&prefs);
    const QPoint at = main.frameGeometry().topLeft();
    EXPECT_EQ(prefs.pos(), QPoint(at.x() + twips::toPixelsX(1500), at.y() + twips::toPixelsY(750)));
    QTest::mouseClick(prefs.findChild<QPushButton*>("cmdOk"), Qt::LeftButton);
    EXPECT_FALSE(prefs.isVisible());
    EXPECT_TRUE(main.isVisible());
}

// Both ways in show the instances registered in the fixture constructor.
TEST_F(PreferencesFixture, MenuOpensThePreferences)
{
    child<QAction>(&main, "menProgramPreferences")->trigger();
    EXPECT_TRUE(prefs.isVisible());
    prefs.hide();
    child<QPushButton>(&main, "cmdInfoSettings")->click();
    EXPECT_TRUE(info.isVisible());
}

// The sound window is a child of the main window named frmSound. A second trigger after closing it
// must show the same object again, so exactly one such child exists.
TEST_F(PreferencesFixture, MenuOpensTheSoundOptionsOnce)
{
    QAction* sound = child<QAction>(&main, "menSound");
    EXPECT_EQ(sound->text(), QStringLiteral("&Sound…"));
    sound->trigger();
    auto* window = main.findChild<QDialog*>(QStringLiteral("frmSound"));
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    window->close();
    sound->trigger();
    EXPECT_EQ(main.findChildren<QDialog*>(QStringLiteral("frmSound")).size(), 1);
    EXPECT_TRUE(window->isVisible());
    window->close();
}

TEST_F(PreferencesFixture, InfoSettingsAllOnAllOffAndOk)
{
    const char* names[] = {"chkInfHeader", "chkInfCopy", "chkInfTrack", "chkInfInstr", "chkInfText",
                           "chkInfLyric", "chkInfMarker", "chkInfCue", "chkInfPrefix", "chkInfTempo",
                           "chkInfSMPTE", "chkInfTimeSig", "chkInfCopyAlert"};
    // The order of "All on": record each change.
    std::vector<std::string> order;
    // Each toggled signal appends its box's name. After the list is cleared, it records the order
    // in which "All on" checks the boxes, which differs from the names array. Clearing after "All
    // off" drops the toggles that step caused.
    for (const char* n : names)
        QObject::connect(check(&info, n), &QCheckBox::toggled, [&order, n](bool) { order.push_back(n); });
    QTest::mouseClick(info.findChild<QPushButton*>("cmdAllOff"), Qt::LeftButton);
    for (const char* n : names)
        EXPECT_FALSE(check(&info, n)->isChecked()) << n;
    order.clear();
    QTest::mouseClick(info.findChild<QPushButton*>("cmdAllOn"), Qt::LeftButton);
    for (const char* n : names)
        EXPECT_TRUE(check(&info, n)->isChecked()) << n;
    EXPECT_EQ(order, (std::vector<std::string>{"chkInfHeader", "chkInfCopy", "chkInfSMPTE", "chkInfTimeSig",
                                                "chkInfTempo", "chkInfText", "chkInfTrack", "chkInfInstr",
                                                "chkInfLyric", "chkInfMarker", "chkInfCue", "chkInfPrefix",
                                                "chkInfCopyAlert"}));

    // The info dialog centres on the main window's frame. Left is (main frame width − dialog frame
    // width) / 2 + main frame left, using integer division, and top is worked out the same way.
    main.move(200, 100);
    main.resize(900, 700);
    main.show();
    info.show();
    const QRect m = main.frameGeometry();
    EXPECT_EQ(info.pos(), QPoint((m.width() - info.frameGeometry().width()) / 2 + m.left(),
                                 (m.height() - info.frameGeometry().height()) / 2 + m.top()));
    QTest::mouseClick(info.findChild<QPushButton*>("cmdOk"), Qt::LeftButton);
    EXPECT_FALSE(info.isVisible());
}

// Builds a one-track file with one meta event of each type 0x01 to 0x07, plus 0x20, 0x51, 0x54 and
// 0x58. With every filter on, each kind's label appears in the report and the alert is raised.
// With every filter off, the sampled labels vanish and the alert stays down.
TEST_F(PreferencesFixture, AllOnMakesTheScanReportEveryKind)
{
    using testsupport::meta;
    std::string track = meta(0, 0x02, "(C) ACME Music") + meta(0, 0x03, "Melody") + meta(0, 0x04, "Piano")
                      + meta(0, 0x01, "Hello text") + meta(0, 0x05, "La") + meta(0, 0x06, "Verse")
                      + meta(0, 0x07, "Cue here") + meta(0, 0x20, std::string(1, '\x02'))
                      + meta(0, 0x51, std::string("\x07\xA1\x20", 3)) + meta(0, 0x54, std::string("\x01\x02\x03\x04\x05", 5))
                      + meta(0, 0x58, std::string("\x04\x02\x18\x08", 4)) + testsupport::endOfTrack();
    const std::string file = testsupport::smfHeader(0, 1, 0, 96) + testsupport::smfTrack(track);
    // Both scans take the same file and keys file, so only the filters from the info settings
    // differ between them.
    testsupport::writeFile(home.file("keys.txt"), "ACME");

    QTest::mouseClick(info.findChild<QPushButton*>("cmdAllOn"), Qt::LeftButton);
    smf::InfoResult all =
        smf::infoScanBytes(file, settings.values().info.filters(), silentProgress(), home.file("keys.txt"));
    for (const char* label : {"MIDI File Format", "Copyright notice: ", "Instrument name: ", "Hello text", "Lyric:",
                              "Marker: ", "Cue point: ", "MIDI channel prefix: ", "Set tempo: ", "SMPTE offset: ",
                              "Time signature: "})
        EXPECT_NE(all.report.find(label), std::string::npos) << label;
    // The test accepts either label for the type 3 event.
    EXPECT_TRUE(all.report.find("Track name: ") != std::string::npos
                || all.report.find("Arrangement name: ") != std::string::npos);
    EXPECT_TRUE(all.alert);

    QTest::mouseClick(info.findChild<QPushButton*>("cmdAllOff"), Qt::LeftButton);
    smf::InfoResult none =
        smf::infoScanBytes(file, settings.values().info.filters(), silentProgress(), home.file("keys.txt"));
    for (const char* label : {"Copyright notice: ", "Instrument name: ", "Hello text", "Marker: ", "Set tempo: "})
        EXPECT_EQ(none.report.find(label), std::string::npos) << label;
    EXPECT_FALSE(none.alert);
}
