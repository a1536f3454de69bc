/*
 * Exercises the fsys path and file helpers in a temporary home folder: the byte-exact mapping
 * between native path bytes and QString, reads that accept only regular files, directory listing,
 * atomic writes, no-replace renames and copies, the file-name character check, and where
 * documentFile finds a shipped document. Paths stay QString throughout and become bytes through
 * toNativePath only where a raw POSIX call such as mkfifo needs them. Several tests count the
 * entries in the home folder, so they rely on it holding only the files each test makes.
 */
#include "common/fileNames.h"
#include "common/fileSystem.h"
#include "common/fsPath.h"
#include "common/programFolder.h"
#include "support/testSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <cerrno>
#include <unistd.h>

using namespace fsys;

// toNativePath must give back exactly the bytes fromNativePath was given, even for names that are
// not valid UTF-8; displayPath shows valid UTF-8 as its characters and each byte of an invalid
// sequence (a lone high byte, an overlong or surrogate form, a cut-off sequence) as one character.
TEST(FsPath, NamesRoundTripByteForByte)
{
    const struct {
        const char* label;
        std::string bytes;
        QString shown;
    } cases[] = {
        {"ascii", "/music/song.mid", QStringLiteral("/music/song.mid")},
        {"utf-8", "/m/\xD0\x9F\xD0\xB5\xD1\x81\xD0\xBD\xD1\x8F.kar", QStringLiteral("/m/Песня.kar")},
        {"4-byte utf-8", "\xF0\x9F\x8E\xB5.mid", QString::fromUtf8("\xF0\x9F\x8E\xB5.mid")},
        {"latin-1 byte", "caf\xE9.mid", QStringLiteral("café.mid")},
        {"cp1252 byte 80h", "\x80.mid", QStringLiteral("€.mid")},
        {"overlong slash", "a\xC0\xAF" "b", QStringLiteral("aÀ¯b")},
        {"encoded surrogate", "\xED\xA0\x80", QStringLiteral("í\u00A0\u20AC")},
        {"truncated sequence", "x\xE2\x82", QStringLiteral("xâ‚")},
    };
    for (const auto& c : cases) {
        const QString path = fromNativePath(c.bytes);
        EXPECT_EQ(toNativePath(path), c.bytes) << c.label;
        EXPECT_EQ(displayPath(path), c.shown) << c.label;
    }
}

TEST(FileSystem, ReadsRegularFilesOnlyAndNeverBlocks)
{
    testsupport::TempHome home;
    // Part of the name comes from native bytes, so the file on disk ends in a byte that is not
    // valid UTF-8 and the write and the reads take the byte-preserving path.
    const QString song = home.file(QStringLiteral("caf")) + fromNativePath("\xE9.mid");
    // Success is an empty QString and failure a message, as with makeDirectory, removeFile,
    // renameNoReplace and copyFile below.
    ASSERT_EQ(writeFileAtomic(song, "MThd"), QString());
    const ReadResult ok = readFile(song);
    EXPECT_TRUE(ok.ok()) << ok.message.toStdString();
    EXPECT_EQ(ok.bytes, "MThd");
    EXPECT_EQ(readFileHead(song, 2).bytes, "MT");

    const QString pipe = home.file(QStringLiteral("pipe.mid"));
    ASSERT_EQ(::mkfifo(toNativePath(pipe).c_str(), 0600), 0);
    const ReadResult fifo = readFile(pipe);   // would hang if it opened the pipe blocking
    EXPECT_EQ(fifo.error, ReadError::NotRegular);
    EXPECT_EQ(fifo.message, QStringLiteral("not a regular file"));

    EXPECT_EQ(readFile(home.path()).error, ReadError::NotRegular);
    EXPECT_EQ(readFile(home.file(QStringLiteral("gone.mid"))).error, ReadError::NotFound);
    // The second argument caps the size: a four-byte file over a cap of 3 fails with TooLarge
    // rather than coming back cut short.
    EXPECT_EQ(readFile(song, 3).error, ReadError::TooLarge);
}

TEST(FileSystem, ListsNamesAsTheirBytes)
{
    testsupport::TempHome home;
    const QString latin = fromNativePath("caf\xE9.mid");
    ASSERT_EQ(writeFileAtomic(joinPath(home.path(), latin), "x"), QString());
    ASSERT_EQ(makeDirectory(home.file(QStringLiteral("sub"))), QString());
    std::vector<DirEntry> entries;
    ASSERT_TRUE(listDirectory(home.path(), entries));
    // Two entries only: the listing leaves out . and .. .
    ASSERT_EQ(entries.size(), 2u);
    for (const DirEntry& e : entries) {
        if (e.isDir)
            EXPECT_EQ(e.name, QStringLiteral("sub"));
        else
            EXPECT_EQ(toNativePath(e.name), "caf\xE9.mid");
    }
    QString message;
    EXPECT_FALSE(listDirectory(home.file(QStringLiteral("none")), entries, &message));
    EXPECT_FALSE(message.isEmpty());
}

TEST(FileSystem, AtomicWriteKeepsTheOldFileWhenTheDiskIsFull)
{
    testsupport::TempHome home;
    const QString target = home.file(QStringLiteral("keep.txt"));
    ASSERT_EQ(writeFileAtomic(target, "old contents"), QString());

    // A file size limit makes the write fail part way, as a full disk does.
    QString error;
    {
        // The limit lives only inside these braces, so the checks below read and list without it.
        testsupport::FileSizeLimit full(4096);
        error = writeFileAtomic(target, std::string(100000, 'x'));
    }

    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(testsupport::readFile(target), "old contents");
    std::vector<DirEntry> entries;
    ASSERT_TRUE(listDirectory(home.path(), entries));
    // Only keep.txt may remain: the half-written temporary file has to be removed when the write
    // fails.
    EXPECT_EQ(entries.size(), 1u) << "the temporary file was left behind";
}

TEST(FileSystem, AtomicWriteTakesNamesOfTheLongestLength)
{
    // The temporary file has a short name of its own: a name of 249 to 255
    // bytes plus a suffix would be too long for the file system.
    testsupport::TempHome home;
    // Both ends of that range; at 255 bytes even a one-byte suffix on the target's name would be
    // refused.
    for (const size_t length : {size_t(249), size_t(255)}) {
        const QString target = home.file(QString(qsizetype(length), QLatin1Char('n')));
        EXPECT_EQ(writeFileAtomic(target, "x"), QString()) << length;
        EXPECT_EQ(testsupport::readFile(target), "x");
    }
}

TEST(FileSystem, RenameNeverReplaces)
{
    testsupport::TempHome home;
    const QString a = home.file(QStringLiteral("a.mid")), b = home.file(QStringLiteral("b.mid"));
    ASSERT_EQ(writeFileAtomic(a, "A"), QString());
    ASSERT_EQ(writeFileAtomic(b, "B"), QString());
    // With b present the rename fails and b keeps its contents; once b is removed it succeeds and
    // a is gone, so it moved rather than copied.
    EXPECT_FALSE(renameNoReplace(a, b).isEmpty());
    EXPECT_EQ(testsupport::readFile(b), "B");
    EXPECT_EQ(removeFile(b), QString());
    EXPECT_EQ(renameNoReplace(a, b), QString());
    EXPECT_EQ(testsupport::readFile(b), "A");
    EXPECT_FALSE(fileInfo(a).exists);
}

TEST(FileNames, CheckReplacesTheNineForbiddenCharacters)
{
    EXPECT_EQ(fileNameCheck(QStringLiteral("/\\:*?<>|\"")), QStringLiteral("_________"));
    EXPECT_EQ(fileNameCheck(QStringLiteral("Rock & Roll (live).mid")), QStringLiteral("Rock & Roll (live).mid"));
    EXPECT_EQ(fileNameCheck(QStringLiteral("A/B")), QStringLiteral("A_B"));
}

TEST(FileSystem, CopyStreamsWholeFilesAndNeverReplacesWhenAskedNot)
{
    testsupport::TempHome home;
    // A size that is no multiple of 4096 or of a megabyte, so a streamed copy ends on a short last
    // piece.
    std::string big(3 * 1024 * 1024 + 17, '\0');
    // Adding the 4096-byte block index makes neighbouring blocks differ, so a copy that repeats or
    // drops a block is caught.
    for (size_t i = 0; i < big.size(); ++i)
        big[i] = char(i * 31 + i / 4096);
    const QString from = home.file(QStringLiteral("big.mid")), to = home.file(QStringLiteral("copy.mid"));
    ASSERT_EQ(writeFileAtomic(from, big), QString());

    EXPECT_EQ(copyFile(from, to, CopyMode::NoReplace), QString());
    // Comparing inside EXPECT_TRUE keeps a failure from printing both 3 MB strings.
    EXPECT_TRUE(readFile(to).bytes == big);
    EXPECT_TRUE(sameFileSystem(from, to));
    EXPECT_FALSE(sameFile(from, to));
    // sameFile compares the files themselves: the same file reached through a different spelling
    // of its path still matches.
    EXPECT_TRUE(sameFile(to, home.path() + QStringLiteral("/./copy.mid")));

    ASSERT_EQ(writeFileAtomic(to, "mine"), QString());
    int code = 0;
    // NoReplace refuses an existing target, reports EEXIST through the optional code pointer and
    // leaves the target's bytes alone.
    EXPECT_FALSE(copyFile(from, to, CopyMode::NoReplace, &code).isEmpty());
    EXPECT_EQ(code, EEXIST);
    EXPECT_EQ(readFile(to).bytes, "mine");
    EXPECT_EQ(copyFile(from, to, CopyMode::Replace), QString());
    EXPECT_TRUE(readFile(to).bytes == big);

    // Neither a missing source nor a pipe is copied, and nothing is left.
    const QString pipe = home.file(QStringLiteral("pipe.mid"));
    ASSERT_EQ(::mkfifo(toNativePath(pipe).c_str(), 0600), 0);
    EXPECT_FALSE(copyFile(pipe, home.file(QStringLiteral("p.mid")), CopyMode::Replace).isEmpty());
    EXPECT_FALSE(copyFile(home.file(QStringLiteral("gone.mid")), home.file(QStringLiteral("g.mid")), CopyMode::Replace, &code).isEmpty());
    EXPECT_EQ(code, ENOENT);
    std::vector<DirEntry> entries;
    ASSERT_TRUE(listDirectory(home.path(), entries));
    // big.mid, copy.mid and the pipe: neither failed copy left a target or a temporary file.
    EXPECT_EQ(entries.size(), 3u);

    EXPECT_FALSE(renameNoReplace(from, to, &code).isEmpty());
    EXPECT_EQ(code, EEXIST);
}

TEST(ProgramFolder, DocumentsAreFoundBesideTheProgramWhenTheProgramFolderHasNone)
{
    testsupport::TempHome home;   // CORVATUNE_HOME: a folder with only the user's files
    // A name of this run alone, beside the test program.
    const QString name = QStringLiteral("corvatune-document-%1.txt").arg(::getpid());
    // The folder of the test executable lies outside the temporary home, which is why the test
    // removes this file itself at the end.
    const QString beside = QDir(QCoreApplication::applicationDirPath()).filePath(name);
    EXPECT_EQ(documentFile(name), home.file(name));   // neither: the program folder's path, to report
    ASSERT_TRUE(testsupport::writeFile(beside, "beside"));
    EXPECT_EQ(documentFile(name), beside);
    ASSERT_TRUE(testsupport::writeFile(home.file(name), "own"));
    EXPECT_EQ(documentFile(name), home.file(name));   // the program folder's own copy first
    QFile::remove(beside);
}
