// The catalogue's windows: the main window's search panel takes the user
// to the file, and the duplicates window never removes a group's last copy.
#include "catalog/catalogDb.h"
#include "catalog/catalogUpdate.h"
#include "catalog/frmDuplicates.h"
#include "catalog/guiCatalogCommands.h"
#include "catalog/guiCatalogSearch.h"
#include "common/fileSystem.h"
#include "common/fsPath.h"
#include "shell/frmMain.h"
#include "shell/guiStartProgram.h"
#include "support/guiTestSupport.h"
#include "support/testSupport.h"
#include "widgets/guiBrowser.h"

#include <QAction>
#include <QDir>
#include <QCheckBox>
#include <QDockWidget>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace testsupport;

namespace {

std::string song(std::string_view name, const std::string& extra = {})
{
    // A single-track file named `name` with one note, after any `extra` events.
    return smfHeader(0, 1, 0x01, 0xE0) +
           smfTrack(extra + meta(0, 0x03, name) + vlq(0) + "\x90\x3C\x64" + vlq(480) + "\x80\x3C\x40" + endOfTrack());
}

void catalogue(const QString& tree)
{
    // Opens the same default catalogue the windows read, then updates it from `tree`; the ASSERTs
    // end this helper early, and the calling test then fails.
    catalog::CatalogDb db;
    ASSERT_TRUE(db.open(catalog::CatalogDb::defaultPath(), nullptr));
    ASSERT_TRUE(catalog::updateCatalog(db, {tree}, {}, silentProgress()).ok());
}

bool exists(const QString& path)
{
    return fsys::fileInfo(path).exists;
}

// The row of the duplicates list that shows `path`.
QTreeWidgetItem* rowOf(QTreeWidget* list, const QString& path)
{
    // Only child rows are compared, so a group row is never returned; column 0 of a child holds
    // its path, and null means no row shows `path`.
    for (int g = 0; g < list->topLevelItemCount(); ++g)
        for (int m = 0; m < list->topLevelItem(g)->childCount(); ++m)
            if (list->topLevelItem(g)->child(m)->text(0) == path)
                return list->topLevelItem(g)->child(m);
    return nullptr;
}

} // namespace

TEST(GuiCatalog, SearchResultOpensTheFileInTheBrowser)
{
    TempHome home;
    // The variable is set for the program's run and removed again at the end of the test.
    qputenv("CORVATUNE_AUDIO_DRIVER", "none");
    const QString songs = home.file(QStringLiteral("songs"));
    const QString deep = fsys::joinPath(songs, QStringLiteral("Oldies/Disc 2"));
    putFile(songs, QStringLiteral("Other.mid"), song("Other"));
    putFile(deep, QStringLiteral("b.mid"), song("Blue Moon"));
    putFile(deep, QStringLiteral("c.mid"), song("Cherry"));
    catalogue(songs);

    testProgramStart();
    FrmMain* w = forms().main;
    ASSERT_NE(w, nullptr);
    child<QCheckBox>(w, "chkAutoPlay")->setChecked(false);
    // The browser starts in `songs`, so opening the result must move it down to the nested folder.
    ASSERT_TRUE(child<DirListBox>(w, "Dir1")->setPath(songs));

    child<QAction>(w, "menCatalogFind")->trigger();
    EXPECT_TRUE(child<QDockWidget>(w, "dockCatalogSearch")->isVisible());
    auto* box = child<QLineEdit>(w, "txtCatalogSearch");
    auto* results = child<QTreeWidget>(w, "lstCatalogResults");
    // Setting the text runs the search at once; "moo" matches only "Blue Moon", and the columns
    // are title, duration and folder.
    box->setText(QStringLiteral("moo"));
    ASSERT_EQ(results->topLevelItemCount(), 1);
    EXPECT_EQ(results->topLevelItem(0)->text(0), QStringLiteral("Blue Moon"));
    EXPECT_EQ(results->topLevelItem(0)->text(1), QStringLiteral("0:00"));
    EXPECT_EQ(results->topLevelItem(0)->text(2), deep);

    // Return opens the first result: the browser goes to its folder and selects its file.
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(child<DirListBox>(w, "Dir1")->path(), deep);
    EXPECT_EQ(child<FileListBox>(w, "File1")->fileName(), QStringLiteral("b.mid"));

    // A file gone since it was catalogued: the panel says so.
    box->setText(QStringLiteral("cherry"));
    ASSERT_EQ(results->topLevelItemCount(), 1);
    // removeFile reports success as an empty error string.
    ASSERT_EQ(fsys::removeFile(fsys::joinPath(deep, QStringLiteral("c.mid"))), QString());
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_TRUE(child<QLabel>(w, "lblCatalogStatus")->text().contains(QLatin1String("no longer there")));
    testProgramStop();
    qunsetenv("CORVATUNE_AUDIO_DRIVER");
}

TEST(GuiCatalog, DuplicatesWindowKeepsTheChosenFileAndNeverTheLastCopyGoes)
{
    TempHome home;
    const QString tree = home.file(QStringLiteral("songs"));
    const QString a = putFile(tree, QStringLiteral("a.mid"), song("Same"));
    const QString b = putFile(tree, QStringLiteral("b.mid"), song("Same"));
    const QString c = putFile(tree, QStringLiteral("c.mid"), song("Same"));
    // This file lives in a separate folder, which chooseFolder gives as the destination for moves.
    const QString other = putFile(home.file(QStringLiteral("moved")), QStringLiteral("keep.txt"), "x");
    catalogue(tree);

    QStringList asked;
    bool answer = false;
    FrmDuplicates::Hooks hooks;
    // The hooks stand in for the dialogs: confirmDelete records which paths it was asked about and
    // gives the test's chosen answer.
    hooks.confirmDelete = [&](const QStringList& paths) {
        asked = paths;
        return answer;
    };
    hooks.chooseFolder = [&] { return fsys::folderOf(other); };
    FrmDuplicates window(hooks);
    window.refresh();
    auto* list = child<QTreeWidget>(&window, "lstDupes");
    auto* del = child<QPushButton>(&window, "cmdDupesDelete");
    // The three identical files form one group.
    ASSERT_EQ(list->topLevelItemCount(), 1);

    // A group row chooses no file to keep: nothing can be removed.
    list->setCurrentItem(list->topLevelItem(0));
    EXPECT_FALSE(del->isEnabled());

    // The user says no: nothing happens.
    list->setCurrentItem(rowOf(list, a));
    ASSERT_TRUE(del->isEnabled());
    del->click();
    // The confirmation lists the group's other members, not the file chosen to keep.
    EXPECT_EQ(asked, (QStringList{b, c}));
    EXPECT_TRUE(exists(a) && exists(b) && exists(c));

    // The file to keep vanished behind the window's back: the others stay.
    ASSERT_EQ(fsys::removeFile(a), QString());
    answer = true;
    list->setCurrentItem(rowOf(list, a));
    del->click();
    // Even with confirmation, nothing is deleted when the chosen keeper is missing, so the group
    // is not left without any copy.
    EXPECT_TRUE(exists(b) && exists(c));
    EXPECT_TRUE(child<QLabel>(&window, "lblDupesStatus")->text().contains(QLatin1String("no longer there")));

    // Keep b, move the others (only c is left of them) away: b stays, alone.
    catalogue(tree);
    window.refresh();
    list->setCurrentItem(rowOf(list, b));
    // Moving sends c into the chosen folder; b stays, and with one member left the group
    // disappears.
    child<QPushButton>(&window, "cmdDupesMove")->click();
    EXPECT_TRUE(exists(b));
    EXPECT_FALSE(exists(c));
    EXPECT_TRUE(exists(fsys::joinPath(fsys::folderOf(other), QStringLiteral("c.mid"))));
    EXPECT_EQ(list->topLevelItemCount(), 0);   // the moved file left the catalogue
}
