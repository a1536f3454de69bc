// Where the move/rename dialog opens: beside the main window, never over
// it and never off the screen; its read-only name field looks read-only.
#include "files/frmMoveRename.h"
#include "settings/appSettings.h"
#include "support/testSupport.h"

#include <QLineEdit>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(MoveRenamePlace, BesideTheMainWindowAndOnTheScreen)
{
    // A 1920×1080 screen at the origin, so the expected positions below can be checked by hand
    // against its right edge 1920 and bottom edge 1080.
    const QRect screen(0, 0, 1920, 1080);
    const QSize dialog(600, 400);
    const struct {
        const char* what;
        QRect main;
        QPoint expected;
    } cases[] = {
        {"room on the right", {100, 50, 800, 600}, {900, 50}},
        {"room on the left only", {1000, 50, 800, 600}, {400, 50}},
        {"maximised: no room either side", {0, 0, 1920, 1080}, {1320, 0}},
        {"low on the screen", {100, 900, 800, 600}, {900, 680}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Worked numbers: the main window ending at x=900 leaves room on the right (900+600 ≤
        // 1920); one ending at 1800 does not, so the dialog goes left at 1000−600=400; a maximised
        // window leaves room on neither side and gets x=1920−600=1320; a main window at y=900 gets
        // y=1080−400=680.
        EXPECT_EQ(MoveRenameDialog::besideOf(c.main, dialog, screen), c.expected);
        // The whole placed rectangle, not just its corner, has to lie inside the screen.
        const QRect placed(MoveRenameDialog::besideOf(c.main, dialog, screen), dialog);
        EXPECT_TRUE(screen.contains(placed));
    }
}

TEST(MoveRenamePlace, TheReadOnlyNameLooksReadOnly)
{
    testsupport::TempHome home;
    QTemporaryDir songs;
    const QString song = songs.filePath(QStringLiteral("Song.mid"));
    ASSERT_TRUE(testsupport::writeFile(song, "MThd"));
    AppSettings settings;
    MoveRenameDialog dialog(settings);
    auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("txtFile"));
    ASSERT_NE(name, nullptr);
    const struct {
        files::DialogMode mode;
        bool readOnlyLook;
    } cases[] = {{files::DialogMode::Move, true}, {files::DialogMode::Rename, false}, {files::DialogMode::Move, true}};
    for (const auto& c : cases) {
        dialog.showFor(c.mode, song);
        EXPECT_EQ(name->isReadOnly(), c.readOnlyLook);
        // The read-only look is tested as the Base colour being equal to the Window colour.
        EXPECT_EQ(name->palette().color(QPalette::Base) == name->palette().color(QPalette::Window), c.readOnlyLook);
        dialog.hide();
    }
}
