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
// them from QString), optionally under a limit of virtual memory in MB.
CliRun cliBytes(const std::vector<std::string>& args, int memoryLimitMb = 0)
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
    const int outFd = mkstemp(outName), errFd = mkstemp(errName);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, outFd, 1);
    posix_spawn_file_actions_adddup2(&actions, errFd, 2);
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
    r.out = readFile(QString::fromLatin1(outName));
    r.err = readFile(QString::fromLatin1(errName));
    unlink(outName);
    unlink(errName);
    return r;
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
        {"rmid.mid", "RIFF" + be32(40) + "RMIDdata" + be32(26) + smfHeader(0, 1, 0, 96),
         "RIFF MIDI (RMID) file: the Standard MIDI data inside is not read yet"},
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
    EXPECT_NE(help.out.find("  3  info, summary: the file was read but is damaged"), std::string::npos) << help.out;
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
