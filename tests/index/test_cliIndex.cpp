// corvatune-cli index: the builder with the program folder's settings.
#include "support/testSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <csignal>

using namespace testsupport;

namespace {

std::string validSong()
{
    // One type-0 track ending at tick 192 with 96 ticks per quarter note is two quarter notes. At
    // the standard default tempo of 120 bpm that is one second, hence the "{0:01}" below.
    return smfHeader(0, 1, 0, 96) + smfTrack(endOfTrack(192));
}

} // namespace

TEST(CliIndex, WritesTheMainIndexWithTheSettingsOfTheProgramFolder)
{
    TempHome home;
    // Keys are padded with spaces and lines end in CRLF, so the reader must trim both.
    // StandardFileData names the index file songs.lst, and FileTime turns on the play-time column.
    ASSERT_TRUE(writeFile(home.file(QStringLiteral("Corvatune.ini")),
                          "[Index]\r\n FileSize = 0 \r\n FileTime = 1 \r\n Normalize = 0 \r\n StandardFileData =songs\r\n"));
    QTemporaryDir tree;
    ASSERT_TRUE(writeFile(tree.filePath(QStringLiteral("good.mid")), validSong()));
    ASSERT_TRUE(writeFile(tree.filePath(QStringLiteral("bad.kar")), "not midi"));

    CliRun r = cli({QStringLiteral("index"), tree.path()});
    EXPECT_EQ(r.exitCode, 0);
    const QString index = home.file(QStringLiteral("songs.lst"));
    // Standard output carries only the path of the written index; problems go to standard error
    // and to the error file.
    EXPECT_EQ(r.out, index.toStdString() + "\n");
    EXPECT_EQ(r.err, "1 problem(s) noted in " + home.file(QStringLiteral("CVT Errors.txt")).toStdString() + "\n");
    const std::string text = readFile(index);
    EXPECT_NE(text.find("File info : {Play time}\r\n"), std::string::npos);
    // Entries appear without their extension, in name order, with two spaces before the braces and
    // CRLF line ends; the unreadable file still gets a line.
    EXPECT_NE(text.find("bad  {0:00} *** This file is corrupt or in a wrong format ! ***\r\n"
                        "good  {0:01}\r\n"),
              std::string::npos)
        << text;

    // A relative directory is taken from the working directory.
    QProcess p;
    p.setWorkingDirectory(tree.path());
    p.start(QDir(binDir()).filePath(QStringLiteral("corvatune-cli")), {QStringLiteral("index"), QStringLiteral(".")});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0);
    // The "Directory" line records the absolute folder, so "." was resolved against the working
    // directory.
    EXPECT_NE(readFile(index).find("Directory : " + tree.path().toStdString() + "\r\n"), std::string::npos);
}

TEST(CliIndex, UnreadableDirectoryAndUsage)
{
    TempHome home;
    const QString missing = home.file(QStringLiteral("no such folder"));
    CliRun r = cli({QStringLiteral("index"), missing});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_TRUE(r.err.starts_with("corvatune-cli: ")) << r.err;
    EXPECT_NE(r.err.find("no such folder"), std::string::npos);
    // Without the settings file the index would be index.lst; a failed read must not create it.
    EXPECT_FALSE(QFileInfo::exists(home.file(QStringLiteral("index.lst"))));

    // Exit code 2 is for a wrong number of arguments, none or two here.
    EXPECT_EQ(cli({QStringLiteral("index")}).exitCode, 2);
    EXPECT_EQ(cli({QStringLiteral("index"), home.path(), home.path()}).exitCode, 2);
}

TEST(CliIndex, InterruptCancelsLikeTheCancelButton)
{
    TempHome home;
    ASSERT_TRUE(writeFile(home.file(QStringLiteral("Corvatune.ini")), "[Index]\r\n FileTime = 1 \r\n"));
    QTemporaryDir tree;
    const std::string song = validSong();
    // Fifty folders of a hundred songs each (5000 files) make the run last long enough to be
    // interrupted.
    for (int d = 0; d < 50; ++d) {
        const QString dir = tree.filePath(QStringLiteral("dir%1").arg(d, 2, 10, QLatin1Char('0')));
        ASSERT_TRUE(QDir().mkdir(dir));
        for (int f = 0; f < 100; ++f)
            ASSERT_TRUE(writeFile(dir + QStringLiteral("/song%1.mid").arg(f), song));
    }
    const QString index = home.file(QStringLiteral("index.lst"));
    QProcess p;
    p.start(QDir(binDir()).filePath(QStringLiteral("corvatune-cli")), {QStringLiteral("index"), tree.path()});
    ASSERT_TRUE(p.waitForStarted());
    // The index is written through a hidden temporary file beside it, which
    // appears once the run has begun (and Ctrl-C cancels).
    const auto begun = [&] {
        return !QDir(home.path()).entryList({QStringLiteral(".corvatune-*")}, QDir::Files | QDir::Hidden).isEmpty();
    };
    // Polls every 200 µs until the temporary file appears or the process ends on its own.
    while (!begun() && p.state() == QProcess::Running)
        QThread::usleep(200);
    ::kill(pid_t(p.processId()), SIGINT);
    ASSERT_TRUE(p.waitForFinished(60000));
    // A run that finished normally before the signal arrived proves nothing, so the test is
    // skipped rather than failed.
    if (p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0)
        GTEST_SKIP() << "the run ended before the interrupt arrived";
    // A normal exit with code 1 means the SIGINT was caught and handled like a cancel, not that
    // the process was killed by it.
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 1);
    EXPECT_TRUE(p.readAllStandardError().contains("Indexing canceled by user!"));
    const std::string text = readFile(index);
    // The cut-short index still ends on a complete CRLF line but lacks the grand total a finished
    // run would write.
    EXPECT_TRUE(text.ends_with("\r\n"));
    EXPECT_EQ(text.find(" 5000 MIDIs"), std::string::npos);   // no grand total
}
