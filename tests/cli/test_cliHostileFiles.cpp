// The batch tool against damaged and hostile files: pipes, huge files,
// names that are not UTF-8, empty and cut files, and exit statuses that
// tell a sound file from a damaged one.
#include "common/fileSystem.h"
#include "common/fsPath.h"
#include "support/testSupport.h"

#include <QDir>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

extern char** environ;

using namespace testsupport;

namespace {

// Runs the batch tool with arguments given as bytes (QProcess would encode
// them from QString), optionally under a limit of virtual memory in MB, in
// the folder `cwd` (empty: this one) with `input` on standard input.
CliRun runCli(const std::vector<std::string>& args, int memoryLimitMb, const std::string& cwd,
              const std::string& input)
{
    const std::string tool = fsys::toNativePath(QDir(binDir()).filePath(QStringLiteral("corvatune-cli")));
    std::vector<std::string> argv;
    if (memoryLimitMb > 0)
        argv = {"/bin/sh", "-c", "ulimit -v " + std::to_string(memoryLimitMb * 1024) + " && exec \"$0\" \"$@\"", tool};
    else
        argv = {tool};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> cargv;
    for (std::string& a : argv)
        cargv.push_back(a.data());
    cargv.push_back(nullptr);

    char outName[] = "/tmp/corvatune-cli-out-XXXXXX";
    char errName[] = "/tmp/corvatune-cli-err-XXXXXX";
    char inName[] = "/tmp/corvatune-cli-in-XXXXXX";
    const int outFd = mkstemp(outName), errFd = mkstemp(errName), inFd = mkstemp(inName);
    if (!input.empty() && write(inFd, input.data(), input.size()) != ssize_t(input.size()))
        return {};
    lseek(inFd, 0, SEEK_SET);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, inFd, 0);
    posix_spawn_file_actions_adddup2(&actions, outFd, 1);
    posix_spawn_file_actions_adddup2(&actions, errFd, 2);
    if (!cwd.empty())
        posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
    pid_t pid = -1;
    CliRun r;
    if (posix_spawn(&pid, cargv[0], &actions, nullptr, cargv.data(), environ) == 0) {
        int status = 0;
        waitpid(pid, &status, 0);
        r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    close(outFd);
    close(errFd);
    close(inFd);
    unlink(inName);
    r.out = readFile(QString::fromLatin1(outName));
    r.err = readFile(QString::fromLatin1(errName));
    unlink(outName);
    unlink(errName);
    return r;
}

CliRun cliBytes(const std::vector<std::string>& args, int memoryLimitMb = 0)
{
    return runCli(args, memoryLimitMb, {}, {});
}

std::string song()
{
    return smfHeader(0, 1, 0, 96) + smfTrack(vlq(0) + "\x90\x3C\x64" + vlq(192) + std::string("\x80\x3C\x00", 3) + endOfTrack());
}

// A sparse file of `size` bytes that begins with `head`.
void makeSparse(const std::string& path, const std::string& head, off_t size)
{
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(write(fd, head.data(), head.size()), ssize_t(head.size()));
    ASSERT_EQ(ftruncate(fd, size), 0);
    close(fd);
}

} // namespace

TEST(CliHostileFiles, PipesAndHugeFilesAreRefusedAtOnceAndTheOtherFilesStillCount)
{
    TempHome home;
    const std::string dir = fsys::toNativePath(home.path());
    const std::string good = dir + "/good.mid", pipe = dir + "/pipe.mid";
    const std::string huge = dir + "/huge.mid", image = dir + "/image.mid";
    ASSERT_TRUE(writeFile(QString::fromStdString(good), song()));
    ASSERT_EQ(mkfifo(pipe.c_str(), 0644), 0);
    makeSparse(huge, smfHeader(0, 1, 0, 96), off_t(300) << 20);   // a MIDI header, above the cap
    makeSparse(image, "\x7F" "ELF", off_t(1) << 30);               // no MIDI file at all

    const auto start = std::chrono::steady_clock::now();
    CliRun r = cliBytes({"length", good, pipe, huge, image, good});
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));   // never hangs
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, "1000\t" + good + "\n"
                     "error\t" + pipe + "\tThe file cannot be read: not a regular file.\n"
                     "error\t" + huge + "\tThe file cannot be read: too large (300 MB; files above 256 MB are not read).\n"
                     "error\t" + image + "\tThe file is not a Standard MIDI File (it does not begin with an MThd header).\n"
                     "1000\t" + good + "\n");

    for (const char* command : {"info", "summary"}) {
        r = cliBytes({command, pipe});
        EXPECT_EQ(r.exitCode, 1) << command;
        EXPECT_EQ(r.out, "") << command;
        EXPECT_NE(r.err.find("pipe.mid: not a regular file"), std::string::npos) << command << r.err;
        r = cliBytes({command, huge});
        EXPECT_EQ(r.exitCode, 1) << command;
        EXPECT_NE(r.err.find("too large"), std::string::npos) << command << r.err;
    }
    // The information report of a file that is no MIDI file needs only its
    // first bytes, whatever its size.
    r = cliBytes({"info", image});
    EXPECT_EQ(r.exitCode, 3);
    EXPECT_EQ(r.out, "\r\n\r\nERROR: File Header 7FH 45H 4CH 46H should be 4DH 54H 68H 64H\r\n");
}

TEST(CliHostileFiles, NamesThatAreNotUtf8AreOpenedByTheirBytes)
{
    TempHome home;
    const std::string file = fsys::toNativePath(home.path()) + "/caf\xe9.mid";
    ASSERT_EQ(fsys::writeFileAtomic(fsys::fromNativePath(file), song()), QString());

    CliRun r = cliBytes({"length", file});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "1000\t" + file + "\n");   // the name as its bytes
    r = cliBytes({"summary", file});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("lblMidiTime: 0:01\n"), std::string::npos) << r.out;
    r = cliBytes({"info", file});
    EXPECT_EQ(r.exitCode, 0) << r.err;

    // Messages show the name decoded (Windows-1252 for the bytes that are
    // not UTF-8).
    r = cliBytes({"info", fsys::toNativePath(home.path()) + "/na\xefve.mid"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("na\xc3\xafve.mid: no such file"), std::string::npos) << r.err;
}

TEST(CliHostileFiles, MessagesSayWhatIsWrong)
{
    TempHome home;
    const std::string dir = fsys::toNativePath(home.path());
    const struct {
        const char* name;
        std::string bytes;
        const char* message;
    } cases[] = {
        {"empty.mid", "", "The file is empty"},
        {"cut.mid", "MThd" + be32(6) + be16(0), "The file ends inside its header (10 bytes, 14 needed)."},
        // A RIFF MIDI file whose data chunk (its length written big-endian,
        // so far too long) is cut short after the header.
        {"rmid.mid", "RIFF" + be32(40) + "RMIDdata" + be32(26) + smfHeader(0, 1, 0, 96),
         "The file ends before track 1 (the header announces 1)."},
        {"long-header.mid", "MThd" + be32(8) + be16(0) + be16(1) + std::string("\x00\x60\x00\x00", 4)
                                + smfTrack(endOfTrack(192)),
         nullptr},
    };
    std::vector<std::string> args{"length"};
    std::string want;
    for (const auto& c : cases) {
        const std::string path = dir + "/" + c.name;
        ASSERT_TRUE(writeFile(QString::fromStdString(path), c.bytes));
        args.push_back(path);
        want += c.message ? "error\t" + path + "\t" + c.message + "\n" : "1000\t" + path + "\n";
    }
    const CliRun r = cliBytes(args);
    EXPECT_EQ(r.out, want);
}

TEST(CliHostileFiles, ExitStatusTellsSoundFromDamaged)
{
    TempHome home;
    const std::string dir = fsys::toNativePath(home.path());
    const struct {
        const char* name;
        std::string bytes;
        int exit;   // for both info and summary
    } cases[] = {
        {"sound.mid", song(), 0},
        {"format2.mid", smfHeader(2, 1, 0, 96) + smfTrack(endOfTrack()), 0},   // sound, though not playable
        {"text.mid", "This is not a MIDI file at all.", 3},
        {"cut-track.mid", smfHeader(0, 1, 0, 96) + "MTrk" + be32(100) + "\x00\x90", 3},
        {"missing-track.mid", smfHeader(1, 3, 0, 96) + smfTrack(endOfTrack()), 3},
        {"short.mid", "MThd", 3},
    };
    for (const auto& c : cases) {
        const std::string path = dir + "/" + c.name;
        ASSERT_TRUE(writeFile(QString::fromStdString(path), c.bytes));
        for (const char* command : {"info", "summary"}) {
            const CliRun r = cliBytes({command, path});
            EXPECT_EQ(r.exitCode, c.exit) << command << " " << c.name << ": " << r.out << r.err;
            if (c.exit != 0) {   // the report is printed all the same
                EXPECT_FALSE(r.out.empty()) << command << " " << c.name;
            }
        }
    }
    EXPECT_EQ(cliBytes({"info", dir + "/none.mid"}).exitCode, 1);
    EXPECT_EQ(cliBytes({"summary", dir}).exitCode, 1);   // a directory
    const CliRun help = cliBytes({"--help"});
    EXPECT_NE(help.out.find("  3  info, summary, mtx: the file was read but is damaged"), std::string::npos) << help.out;
}

TEST(CliHostileFiles, RunningOutOfMemoryOnOneFileLosesNoOtherResult)
{
    // A limit of virtual memory cannot be combined with AddressSanitizer;
    // test.sh runs this test in its second build, without the sanitizers.
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "a limit of virtual memory cannot be combined with AddressSanitizer (runs in build-nosan)";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    GTEST_SKIP() << "a limit of virtual memory cannot be combined with AddressSanitizer (runs in build-nosan)";
#endif
#endif
    TempHome home;
    const std::string dir = fsys::toNativePath(home.path());
    const std::string good = dir + "/good.mid", big = dir + "/big.mid";
    ASSERT_TRUE(writeFile(QString::fromStdString(good), song()));
    makeSparse(big, smfHeader(0, 1, 0, 96), off_t(250) << 20);   // below the cap, above the memory left

    // Find a limit under which the tool starts but cannot hold the big file.
    const CliRun r = cliBytes({"length", good, big, good}, 200);
    ASSERT_EQ(r.exitCode, 1) << r.err;
    EXPECT_EQ(r.out, "1000\t" + good + "\n"
                     "error\t" + big + "\tOut of memory while reading the file.\n"
                     "1000\t" + good + "\n");
}

TEST(CliHostileFiles, NamesBeginningWithADashAfterDoubleDashInEveryCommand)
{
    TempHome home;
    const std::string dir = fsys::toNativePath(home.path());
    // Two tracks, so that split has one to write.
    ASSERT_TRUE(writeFile(home.file(QStringLiteral("-dash.mid")),
                          smfHeader(1, 2, 0, 96) + smfTrack(endOfTrack())
                              + smfTrack(vlq(0) + "\x90\x3C\x64" + vlq(192) + std::string("\x80\x3C\x00", 3) + endOfTrack())));
    ASSERT_EQ(fsys::makeDirectory(home.file(QStringLiteral("-folder"))), QString());
    const std::vector<std::vector<std::string>> commands = {
        {"info", "--", "-dash.mid"},
        {"info", "--codepage", "utf-8", "--", "-dash.mid"},
        {"summary", "--", "-dash.mid"},
        {"lyrics", "--", "-dash.mid"},
        {"length", "--", "-dash.mid"},
        {"mtx", "--out", "-", "--", "-dash.mid"},
        {"split", "--", "-dash.mid"},
        {"index", "--", "-folder"},
    };
    for (const auto& args : commands) {
        const CliRun r = runCli(args, 0, dir, {});
        EXPECT_EQ(r.exitCode, 0) << args.front() << ": " << r.err;
    }
    // Without "--" such a name is an unknown option, in every command alike.
    for (const char* command : {"info", "summary", "lyrics", "split", "length"}) {
        const CliRun r = runCli({command, "-dash.mid"}, 0, dir, {});
        EXPECT_EQ(r.exitCode, 2) << command;
    }
}

TEST(CliHostileFiles, LengthReadsNulSeparatedNamesWhateverTheyHold)
{
    TempHome home;
    const std::string dir = fsys::toNativePath(home.path());
    const std::string first = dir + "/first\nline.mid";
    const std::string second = dir + "/second.mid";
    ASSERT_TRUE(writeFile(fsys::fromNativePath(first), song()));
    ASSERT_TRUE(writeFile(fsys::fromNativePath(second), song()));
    const std::string want = "1000\t" + first + "\n1000\t" + second + "\n";
    const std::string names = first + '\0' + second + '\0';
    // Told by the NUL bytes, or by -0 as xargs takes it (with or without "-").
    for (const auto& args : std::vector<std::vector<std::string>>{{"length", "-"}, {"length", "-0", "-"}, {"length", "-0"}}) {
        const CliRun r = runCli(args, 0, {}, names);
        EXPECT_EQ(r.exitCode, 0) << args.size() << r.err;
        EXPECT_EQ(r.out, want) << args.size();
    }
}

TEST(CliHostileFiles, InfoAndLengthGiveOneMessageForALinkLoop)
{
    TempHome home;
    const std::string loop = fsys::toNativePath(home.path()) + "/loop.mid";
    ASSERT_EQ(symlink(loop.c_str(), loop.c_str()), 0);
    const CliRun length = cliBytes({"length", loop});
    const CliRun info = cliBytes({"info", loop});
    EXPECT_NE(length.out.find("Too many levels of symbolic links"), std::string::npos) << length.out;
    EXPECT_NE(info.err.find("Too many levels of symbolic links"), std::string::npos) << info.err;
    EXPECT_EQ(info.exitCode, 1);
}

TEST(CliHostileFiles, ListingStopsWhereTheFileEnds)
{
    TempHome home;
    const std::string path = fsys::toNativePath(home.path()) + "/many.mid";
    ASSERT_TRUE(writeFile(fsys::fromNativePath(path), smfHeader(1, 65535, 0, 96)));   // 14 bytes, no track
    const CliRun r = cliBytes({"mtx", path, "--out", "-"});
    EXPECT_EQ(r.exitCode, 3);
    EXPECT_LT(r.out.size(), 400u);
    EXPECT_NE(r.out.find("The file ends before track 1 (the header announces 65535)."), std::string::npos) << r.out;
    EXPECT_NE(r.err.find("The file ends before track 1"), std::string::npos) << r.err;
}
