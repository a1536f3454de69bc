// The tool settings dialog: its rows, the rules between the choices and the
// expansion boxes, the cleaning of typed names, its place, and that every
// change is in the program's settings at once.
#include "convert/frmToolSettings.h"
#include "settings/appSettings.h"
#include "support/guiTestSupport.h"

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

using testsupport::child;

namespace {

// Each test gets fresh settings and a dialog whose parent is `main`. Members are built in
// declaration order, so `settings` and `main` exist before the dialog's initializer takes them.
struct ToolSettings : ::testing::Test {
    AppSettings settings;
    QWidget main;
    FrmToolSettings dialog{settings, &main};

    // The row helpers look a child up by prefix plus row index 0 to 4. For example, prefix
    // "optOverwrite_" and row 3 give the object name "optOverwrite_3".
    QRadioButton* overwrite(int row) const { return child<QRadioButton>(&dialog, name("optOverwrite_", row)); }
    QRadioButton* copy(int row) const { return child<QRadioButton>(&dialog, name("optCopy_", row)); }
    QLineEdit* expand(int row) const { return child<QLineEdit>(&dialog, name("txtFileExpand_", row)); }
    // Reads the live settings rather than a copy, so a check made right after a click shows
    // whether the dialog wrote the change at once, without OK.
    const SettingsStore::Tools& tools() const { return settings.values().tools; }
    // The returned pointer points into one static string that the next call overwrites. Each
    // helper uses it only as the argument of a single child lookup.
    static const char* name(const char* prefix, int row)
    {
        static std::string text;
        text = prefix + std::to_string(row);
        return text.c_str();
    }
};

} // namespace

// Captions are checked by collecting the text of every label, since several rows share the same
// caption text.
TEST_F(ToolSettings, FiveRowsWithTheirCaptionsAndDefaults)
{
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Tool settings"));
    QStringList labels;
    for (const QLabel* l : dialog.findChildren<QLabel*>())
        labels << l->text();
    for (const char* text : {"Converted file, Type 0", "Converted file, Type 1", "Trim intro and end silence",
                             "Repaired file", "Separate tracks to files", "Overwrite", "Copy", "Expand filename",
                             " -", ".mid", "#.mid"})
        EXPECT_TRUE(labels.contains(QString::fromLatin1(text))) << text;
    // These are exact-text counts, so "#.mid" does not count as ".mid": one " -" per row, four
    // ".mid" labels and one "#.mid".
    EXPECT_EQ(labels.count(QStringLiteral(" -")), 5);
    EXPECT_EQ(labels.count(QStringLiteral(".mid")), 4);
    EXPECT_EQ(child<QPushButton>(&dialog, "cmdAllOn")->text(), QStringLiteral("Overwrite all"));
    EXPECT_EQ(child<QPushButton>(&dialog, "cmdAllOff")->text(), QStringLiteral("Copy all"));
    EXPECT_EQ(child<QPushButton>(&dialog, "cmdOk")->text(), QStringLiteral("OK"));

    // Default expansions in row order 0 to 4. Every row starts as a copy with its expansion box
    // enabled.
    const char* expansions[] = {"Tp0", "Tp1", "Trim", "Fixed", "Trk"};
    for (int row = 0; row < 5; ++row) {
        EXPECT_EQ(expand(row)->text(), QLatin1String(expansions[row])) << row;
        EXPECT_TRUE(expand(row)->isEnabled()) << row;
        EXPECT_EQ(copy(row)->isChecked(), true) << row;
    }
    // The track separation always writes copies: it offers no choice.
    dialog.show();
    // Visibility only means something after show(), which is why the dialog is shown first. Row 3
    // is the contrast, showing that only row 4 hides its choices.
    EXPECT_FALSE(overwrite(4)->isVisible());
    EXPECT_FALSE(copy(4)->isVisible());
    EXPECT_TRUE(overwrite(3)->isVisible());
}

TEST_F(ToolSettings, ChoicesEnableTheBoxesAndReachTheSettingsAtOnce)
{
    dialog.show();
    // "Overwrite all" acts on rows 0 to 3 only. Row 4's box stays enabled because that row has no
    // overwrite choice.
    QTest::mouseClick(child<QPushButton>(&dialog, "cmdAllOn"), Qt::LeftButton);
    for (int row = 0; row < 4; ++row) {
        EXPECT_TRUE(overwrite(row)->isChecked()) << row;
        EXPECT_FALSE(expand(row)->isEnabled()) << row;
    }
    EXPECT_TRUE(expand(4)->isEnabled());
    // All four copy flags must already be false here, before OK, which shows each change reaches
    // the settings at once.
    EXPECT_FALSE(tools().type0Copy || tools().type1Copy || tools().trimCopy || tools().repairCopy);

    // One row back to a copy, by the user.
    QTest::mouseClick(copy(2), Qt::LeftButton);
    // Only the clicked row's box comes back. Row 1 stays on overwrite with its box disabled.
    EXPECT_TRUE(expand(2)->isEnabled());
    EXPECT_FALSE(expand(1)->isEnabled());
    EXPECT_TRUE(tools().trimCopy);
    EXPECT_FALSE(tools().type1Copy);

    QTest::mouseClick(child<QPushButton>(&dialog, "cmdAllOff"), Qt::LeftButton);
    for (int row = 0; row < 4; ++row) {
        EXPECT_TRUE(copy(row)->isChecked()) << row;
        EXPECT_TRUE(expand(row)->isEnabled()) << row;
    }
    EXPECT_TRUE(tools().type0Copy && tools().type1Copy && tools().trimCopy && tools().repairCopy);

    // Settings changed elsewhere (read from the file) show with the same rules.
    settings.change([](SettingsStore& s) {
        s.tools.repairCopy = false;
        s.tools.trackExpand = QStringLiteral("Part");
    });
    // The dialog follows changes made through the settings object, not only its own clicks.
    // repairCopy false selects row 3's overwrite button and disables its box, and trackExpand
    // fills row 4's box.
    EXPECT_TRUE(overwrite(3)->isChecked());
    EXPECT_FALSE(expand(3)->isEnabled());
    EXPECT_EQ(expand(4)->text(), QStringLiteral("Part"));
}

TEST_F(ToolSettings, TypedNamesAreCleanedWithTheCaretKept)
{
    dialog.show();
    QLineEdit* box = expand(2);
    box->setFocus();
    box->setCursorPosition(2);   // "Tr|im"
    // Typing "?" at caret 2 of "Trim" replaces the character with "_" and gives "Tr_im". The caret
    // ends at 3, after the typed character, not at the end of the box.
    QTest::keyClicks(box, QStringLiteral("?"));
    EXPECT_EQ(box->text(), QStringLiteral("Tr_im"));
    EXPECT_EQ(box->cursorPosition(), 3);
    EXPECT_EQ(tools().trimExpand, QStringLiteral("Tr_im"));

    // Each of the nine characters a file name cannot carry; others stay.
    box->selectAll();
    QTest::keyClicks(box, QStringLiteral("a/b\\c:d*e?f<g>h|i\"j k.l"));
    EXPECT_EQ(box->text(), QStringLiteral("a_b_c_d_e_f_g_h_i_j k.l"));
    EXPECT_EQ(box->cursorPosition(), box->text().size());

    // Pasted text, with the caret after it in the middle of the box.
    box->setText(QStringLiteral("AB"));
    box->setCursorPosition(1);
    // insert() behaves like a paste: "x/y" at caret 1 of "AB" gives "Ax_yB". The caret lands at 1
    // + 3 = 4, right after the inserted text.
    box->insert(QStringLiteral("x/y"));
    EXPECT_EQ(box->text(), QStringLiteral("Ax_yB"));
    EXPECT_EQ(box->cursorPosition(), 4);

    // An empty expansion is allowed.
    box->clear();
    // Clearing the box writes an empty string into the settings rather than restoring the default.
    EXPECT_EQ(tools().trimExpand, QString());
}

TEST_F(ToolSettings, StandsOverTheMainWindowAndOkReturnsToIt)
{
    main.resize(700, 500);
    main.move(120, 90);
    main.show();
    dialog.show();
    // The dialog is expected to take main's position and width when it receives WindowActivate.
    // Sending the event directly triggers that without waiting for the window system to activate
    // the dialog.
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(&dialog, &activate);
    EXPECT_EQ(dialog.pos(), main.pos());
    EXPECT_EQ(dialog.width(), main.width());

    // OK hides the dialog and leaves the main window shown.
    QTest::mouseClick(child<QPushButton>(&dialog, "cmdOk"), Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_TRUE(main.isVisible());
}
