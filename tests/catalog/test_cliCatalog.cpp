// corvatune-cli catalog, find and dupes: whole outputs, exit statuses, and
// two processes writing the catalogue at the same time.
#include "catalog/catalogDb.h"
#include "common/fileSystem.h"
#include "common/fsPath.h"
#include "support/testSupport.h"

#include <QDir>
#include <QProcess>
#include <gtest/gtest.h>

using namespace testsupport;

namespace {

// Builds a single-track MIDI file whose track starts with `extra`, then a meta event of type 0x03
// (track name) carrying `name`, then `notes` notes on keys 60, 61, 62 and so on, each held 96
// ticks and started right after the previous one; End of Track comes 960 ticks after the last
// note-off. With the default four notes that is 384 + 960 = 1344 ticks.
std::string song(std::string_view name, const std::string& extra = {}, int notes = 4)
{
    std::string t = extra + meta(0, 0x03, name);
    for (int i = 0; i < notes; ++i)
        t += vlq(0) + bytes({0x90, 60 + i, 100}) + vlq(96) + bytes({0x80, 60 + i, 0});
    return smfHeader(0, 1, 0, 96) + smfTrack(t + endOfTrack(960));
}

std::string native(const QString& path)
{
    // The CLI prints native paths, so expected outputs are built from paths converted the same
    // way, so they match on every platform.
    return fsys::toNativePath(path);
}

} // namespace

TEST(CliCatalog, CatalogFindAndDupesPrintWhatTheyFound)
{
    TempHome home;
    const QString tree = home.file(QStringLiteral("songs"));
    // a and b have the same bytes.
    const QString a = putFile(tree, QStringLiteral("a.mid"), song("Alpha Song"));
    const QString b = putFile(tree, QStringLiteral("b.mid"), song("Alpha Song"));
    const QString c = putFile(tree, QStringLiteral("c.mid"), song("Alpha Song", meta(0, 0x02, "(C) Someone")));
    // d differs in both name and note count, so it belongs to no duplicate group.
    putFile(tree, QStringLiteral("d.mid"), song("Beta", {}, 2));

    CliRun run = cli({QStringLiteral("catalog"), tree});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "4 added, 0 changed, 0 removed, 0 damaged\n");
    // A second walk over unchanged files must report nothing new, which shows the catalogue
    // recognises files it already holds.
    run = cli({QStringLiteral("catalog"), tree});
    EXPECT_EQ(run.out, "0 added, 0 changed, 0 removed, 0 damaged\n");

    // Two notes of 96 ticks and an End of Track 960 ticks later: 12 quarters of half a second.
    run = cli({QStringLiteral("find"), QStringLiteral("BET")});
    // "BET" finds "Beta", so the search ignores case; the line holds path, title and duration
    // separated by tabs.
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, native(tree) + "/d.mid\tBeta\t0:06\n");

    run = cli({QStringLiteral("dupes")});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // With no option both groupings print, each under its own heading and separated by a blank
    // line.
    EXPECT_EQ(run.out, "# byte-identical\n" + native(a) + '\n' + native(b) + "\n\n# same music\n" + native(a) + '\n' +
                           native(b) + '\n' + native(c) + '\n');
    run = cli({QStringLiteral("dupes"), QStringLiteral("--exact")});
    EXPECT_EQ(run.out, "# byte-identical\n" + native(a) + '\n' + native(b) + '\n');
    run = cli({QStringLiteral("dupes"), QStringLiteral("--music")});
    EXPECT_EQ(run.out, "# same music\n" + native(a) + '\n' + native(b) + '\n' + native(c) + '\n');
    // An unknown option gives status 2, not the 1 used for unreadable folders.
    EXPECT_EQ(cli({QStringLiteral("dupes"), QStringLiteral("--other")}).exitCode, 2);
}

TEST(CliCatalog, AFolderThatCannotBeReadEndsWithStatusOne)
{
    TempHome home;
    const QString tree = home.file(QStringLiteral("songs"));
    putFile(tree, QStringLiteral("a.mid"), song("Alpha"));
    // The missing folder comes after a readable one; the readable one is still catalogued, but the
    // status becomes 1 and stderr names the missing folder.
    const CliRun run = cli({QStringLiteral("catalog"), tree, home.file(QStringLiteral("missing"))});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "1 added, 0 changed, 0 removed, 0 damaged\n");
    EXPECT_NE(run.err.find("missing"), std::string::npos) << run.err;
}

TEST(CliCatalog, TwoProcessesWritingAtOnceLoseNothing)
{
    TempHome home;
    // Two trees, and a third that both processes walk.
    const int perTree = 60;
    // Each tree gets 60 files spread over six subfolders (d0 to d5, ten each), and the tree name
    // in each title keeps all 180 files distinct.
    for (const char* tree : {"one", "two", "both"})
        for (int i = 0; i < perTree; ++i)
            putFile(home.file(QLatin1String(tree) + QStringLiteral("/d%1").arg(i % 6)), QStringLiteral("s%1.mid").arg(i),
                song(std::string(tree) + " song " + std::to_string(i)));
    QProcess first, second;
    const QString program = QDir(binDir()).filePath(QStringLiteral("corvatune-cli"));
    // Both processes start before either is waited for, so their walks overlap, and both walk
    // "both".
    first.start(program, {QStringLiteral("catalog"), home.file(QStringLiteral("one")), home.file(QStringLiteral("both"))});
    second.start(program, {QStringLiteral("catalog"), home.file(QStringLiteral("two")), home.file(QStringLiteral("both"))});
    // Each process gets up to 120000 ms, i.e. two minutes.
    ASSERT_TRUE(first.waitForFinished(120000));
    ASSERT_TRUE(second.waitForFinished(120000));
    EXPECT_EQ(first.exitCode(), 0) << first.readAllStandardError().toStdString();
    EXPECT_EQ(second.exitCode(), 0) << second.readAllStandardError().toStdString();

    catalog::CatalogDb db;
    ASSERT_TRUE(db.open(catalog::CatalogDb::defaultPath(), nullptr));
    // 180 rows: the files under "both" are counted once even though both processes catalogued
    // them.
    EXPECT_EQ(db.fileCount(), 3 * perTree);
    // SQLite's integrity check returns the single row "ok" when the database file is consistent.
    catalog::Statement check(db.handle(), "PRAGMA integrity_check");
    ASSERT_TRUE(check.step());
    EXPECT_EQ(check.text(0), QStringLiteral("ok"));
    catalog::Statement texts(db.handle(), "SELECT count(*) FROM file_text");
    ASSERT_TRUE(texts.step());
    // file_text must hold one row per file, so no text row was lost or doubled by the concurrent
    // writes.
    EXPECT_EQ(texts.integer(0), 3 * perTree);
    // A third walk finds every file as it was.
    EXPECT_EQ(cli({QStringLiteral("catalog"), home.file(QStringLiteral("one")), home.file(QStringLiteral("two")),
                   home.file(QStringLiteral("both"))})
                  .out,
              "0 added, 0 changed, 0 removed, 0 damaged\n");
}
