// The directory commands on real folders: typed names, the existence
// check, creating and removing.
#include "common/fileSystem.h"
#include "files/folderOperations.h"
#include "support/testSupport.h"

#include <gtest/gtest.h>

using namespace files;

TEST(DirNew, CleansTypedNames)
{
    const struct {
        const char* typed;
        int caret;
        const char* want;
        int wantCaret;
    } cases[] = {
        {"a??", 3, "a_", 2},
        {"a__b__c", 7, "a_b_c", 5},
        {"x/y", 3, "x_y", 3},
        {"Rock & Roll", 4, "Rock & Roll", 4},
        {"__keep", 6, "__keep", 6},   // only doubles after the first character go
        {"ab?:c", 2, "ab_c", 2},      // taken out after the caret: it stays
    };
    for (const auto& c : cases) {
        // Cleaning is checked on text and caret together, because the caret moves only for
        // characters removed before it.
        const CleanedName out = dirNameClean(QString::fromUtf8(c.typed), c.caret);
        EXPECT_EQ(out.text, QString::fromUtf8(c.want)) << c.typed;
        EXPECT_EQ(out.caret, c.wantCaret) << c.typed;
    }
}

TEST(DirNew, ChecksAndCreates)
{
    testsupport::TempHome home;
    // One folder and one file, so the checks below can tell a folder name apart from a file name.
    ASSERT_EQ(fsys::makeDirectory(home.file(QStringLiteral("Music"))), QString());
    ASSERT_EQ(fsys::writeFileAtomic(home.file(QStringLiteral("notes")), "n"), QString());

    const struct {
        const char* typed;
        bool exists, create;
    } cases[] = {
        {" music ", true, false},
        {"", false, false},
        {"   ", false, false},
        {"..", true, false},
        {"New", false, true},
        {"notes", false, true},   // a file, not a folder: creating it fails with a message
    };
    for (const auto& c : cases) {
        // dirCheck ignores surrounding spaces and letter case: " music " finds Music. ".." counts
        // as existing, while the file "notes" counts as not existing but can still be chosen for
        // creation.
        const DirCheck check = dirCheck(home.path(), QString::fromUtf8(c.typed));
        EXPECT_EQ(check.exists, c.exists) << '"' << c.typed << '"';
        EXPECT_EQ(check.createEnabled, c.create) << '"' << c.typed << '"';
    }

    // The name is trimmed before creating: "  New " becomes New.
    const FileResult made = dirCreate(home.path(), QStringLiteral("  New "));
    ASSERT_TRUE(made.ok()) << made.message.toStdString();
    EXPECT_EQ(made.path, home.file(QStringLiteral("New")));
    EXPECT_TRUE(fsys::fileInfo(made.path).isDir);
    // Found under another case, so a second "NEW" would not be created.
    EXPECT_TRUE(dirCheck(home.path(), QStringLiteral("NEW")).exists);

    // Creating over a file fails, and the message names it.
    const FileResult clash = dirCreate(home.path(), QStringLiteral("notes"));
    EXPECT_FALSE(clash.ok());
    EXPECT_TRUE(clash.message.contains(QStringLiteral("notes"))) << clash.message.toStdString();
    EXPECT_FALSE(dirCreate(home.path(), QStringLiteral("  ")).ok());
}

TEST(DirDel, RemovesOnlyEmptyFolders)
{
    testsupport::TempHome home;
    const QString empty = home.file(QStringLiteral("empty")), full = home.file(QStringLiteral("full"));
    ASSERT_EQ(fsys::makeDirectory(empty), QString());
    ASSERT_EQ(fsys::makeDirectory(full), QString());
    ASSERT_EQ(fsys::writeFileAtomic(fsys::joinPath(full, QStringLiteral("readme.txt")), "r"), QString());

    // A trailing slash is accepted, and the resulting path is the parent, so the list can go
    // there.
    FileResult r = dirDel(empty + QStringLiteral("/"));
    EXPECT_TRUE(r.ok()) << r.message.toStdString();
    EXPECT_EQ(r.path, home.path());
    EXPECT_FALSE(fsys::fileInfo(empty).exists);

    // A folder that still holds a file is refused, and the file stays.
    r = dirDel(full);
    EXPECT_FALSE(r.ok());
    EXPECT_TRUE(r.message.startsWith(QStringLiteral("The directory could not be deleted. There might still be files in it...\n")))
        << r.message.toStdString();
    EXPECT_EQ(r.path, home.path()) << "the list goes to the parent all the same";
    EXPECT_TRUE(fsys::fileInfo(fsys::joinPath(full, QStringLiteral("readme.txt"))).exists);
}
