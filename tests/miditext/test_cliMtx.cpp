/*
 * Checks the mtx command of the command-line tool through cli(), which returns its exit code and
 * its captured standard output and error. Each test writes songs into a TempHome folder, runs the
 * command and compares the printed listing paths, the error lines and the written .mtx files with
 * midiTextListing's text for the same bytes. The tests cover a listing next to each source, into a
 * --out folder or to standard output with "-", exit code 1 when some input fails, exit code 2 for
 * usage errors, and listings whose names clash.
 */
#include "miditext/midiTextListing.h"
#include "support/testSupport.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace testsupport;

namespace {

// A format 1 file with one track at 96 ticks per quarter, holding only a 0x03 meta text and the
// end of track.
const std::string kSong = smfHeader(1, 1, 0, 96) + smfTrack(meta(0, 0x03, "Song") + endOfTrack());

} // namespace

TEST(CliMtx, ListsEachFileAndGoesOnAfterAFailure)
{
    TempHome home;
    const QString one = home.file(QStringLiteral("one.mid"));
    const QString two = home.file(QStringLiteral("two.kar"));
    const QString missing = home.file(QStringLiteral("missing.mid"));
    ASSERT_TRUE(writeFile(one, kSong));
    ASSERT_TRUE(writeFile(two, "not midi"));
    // The missing file sits between the other two, so the run shows that a failure does not stop
    // the files after it.
    const CliRun r = cli({QStringLiteral("mtx"), one, missing, two});
    // One input failed, so the exit code is 1 even though two listings were written.
    EXPECT_EQ(r.exitCode, 1);
    // Only files that got a listing are printed, one path per line, with the extension replaced by
    // .mtx (two.kar gives two.mtx).
    EXPECT_EQ(r.out, (home.file(QStringLiteral("one.mtx")) + '\n' + home.file(QStringLiteral("two.mtx")) + '\n').toStdString());
    EXPECT_EQ(r.err, "corvatune-cli: Cannot list " + missing.toStdString() + ": no such file.\n");
    EXPECT_EQ(readFile(home.file(QStringLiteral("one.mtx"))),
              miditext::midiTextListing(kSong, one.toStdString(), silentProgress()).text);
    // A file that is not MIDI still gets a listing; it ends with the header error row.
    EXPECT_TRUE(readFile(home.file(QStringLiteral("two.mtx"))).ends_with("Error in File Header !\r\n"));
}

TEST(CliMtx, OutputFolderOrStandardOutput)
{
    TempHome home;
    QTemporaryDir out;
    const QString song = home.file(QStringLiteral("song.mid"));
    ASSERT_TRUE(writeFile(song, kSong));
    // The --out option may come after the files.
    CliRun r = cli({QStringLiteral("mtx"), song, QStringLiteral("--out"), out.path()});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, QDir(out.path()).filePath(QStringLiteral("song.mtx")).toStdString() + '\n');
    // With --out, nothing is written next to the source.
    EXPECT_EQ(QDir(home.path()).entryList({QStringLiteral("*.mtx")}), QStringList());

    // "-" writes the listings themselves, one after the other.
    const std::string listing = miditext::midiTextListing(kSong, song.toStdString(), silentProgress()).text;
    // The same file given twice to "-" is listed twice with no skip message, since nothing is
    // written to a file that could clash.
    r = cli({QStringLiteral("mtx"), QStringLiteral("--out"), QStringLiteral("-"), song, song});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, listing + listing);
    EXPECT_EQ(r.err, "");

    // A relative name is listed with its full path.
    const QString relative = QDir::current().relativeFilePath(song);
    // Makes sure the name passed really is relative, or the check below would prove nothing.
    ASSERT_FALSE(relative.startsWith(QLatin1Char('/')));
    r = cli({QStringLiteral("mtx"), relative, QStringLiteral("--out"), QStringLiteral("-")});
    EXPECT_TRUE(r.out.starts_with(song.toStdString() + "\r\n")) << r.out.substr(0, 200);
}

TEST(CliMtx, UsageErrors)
{
    TempHome home;
    const QString song = home.file(QStringLiteral("song.mid"));
    ASSERT_TRUE(writeFile(song, kSong));
    // Each row is one usage error: no files, --out without a value, an empty value, --out given
    // twice, an unknown option, and a folder that does not exist.
    const QStringList bad[] = {
        {QStringLiteral("mtx")},
        {QStringLiteral("mtx"), song, QStringLiteral("--out")},
        {QStringLiteral("mtx"), song, QStringLiteral("--out"), QStringLiteral("")},
        {QStringLiteral("mtx"), song, QStringLiteral("--out"), QStringLiteral("-"), QStringLiteral("--out"), QStringLiteral("-")},
        {QStringLiteral("mtx"), song, QStringLiteral("--all")},
        {QStringLiteral("mtx"), song, QStringLiteral("--out"), home.file(QStringLiteral("nowhere"))},
    };
    for (const QStringList& args : bad) {
        const CliRun r = cli(args);
        EXPECT_EQ(r.exitCode, 2) << args.join(' ').toStdString();
        EXPECT_EQ(r.out, "");
        EXPECT_FALSE(r.err.empty());
    }
    // Even though song.mid is valid, no row wrote a listing: usage errors stop the run before any
    // file is listed.
    EXPECT_EQ(QDir(home.path()).entryList({QStringLiteral("*.mtx")}), QStringList());
}

TEST(CliMtx, FilesOfTheSameNameNeverOverwriteEachOthersListing)
{
    TempHome home;
    QTemporaryDir out;
    const QString first = home.file(QStringLiteral("a/song.mid"));
    const QString second = home.file(QStringLiteral("b/song.mid"));
    const QString other = home.file(QStringLiteral("b/other.mid"));
    ASSERT_TRUE(QDir().mkpath(home.file(QStringLiteral("a"))) && QDir().mkpath(home.file(QStringLiteral("b"))));
    const std::string secondSong = smfHeader(1, 1, 0, 96) + smfTrack(meta(0, 0x03, "Another") + endOfTrack());
    ASSERT_TRUE(writeFile(first, kSong));
    ASSERT_TRUE(writeFile(second, secondSong));
    ASSERT_TRUE(writeFile(other, kSong));

    // The first file is given twice, so both the second song.mid and the repeat of the first map
    // onto the listing song.mtx that is already written.
    const CliRun r = cli({QStringLiteral("mtx"), QStringLiteral("--out"), out.path(), first, second, other, first});
    // Skipped files count as failures, so the exit code is 1.
    EXPECT_EQ(r.exitCode, 1);
    const QString listing = out.filePath(QStringLiteral("song.mtx"));
    EXPECT_EQ(r.out, (listing + '\n' + out.filePath(QStringLiteral("other.mtx")) + '\n').toStdString());
    const std::string skipped = ": skipped: its listing " + listing.toStdString() + " is the listing of "
        + first.toStdString() + ", listed before it.\n";
    EXPECT_EQ(r.err, "corvatune-cli: " + second.toStdString() + skipped + "corvatune-cli: " + first.toStdString() + skipped);
    // The listing holds the first file's text, not that of the second file with the same name.
    EXPECT_EQ(readFile(listing), miditext::midiTextListing(kSong, first.toStdString(), silentProgress()).text);
}
