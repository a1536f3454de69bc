// The exchange with the conversion tools: the batch text, where converted
// files go, the cleaning of a tool's report, and runs of small stand-in
// tools (shell scripts) that show what a tool sees and what happens when it
// is missing, fails or never finishes.
#include "support/testSupport.h"

#include "common/fileSystem.h"
#include "common/fsPath.h"
#include "convert/plugInRunner.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <QDir>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <thread>

using namespace testsupport;
using namespace std::chrono_literals;

namespace {

// A stand-in tool in `folder`: a shell script with the given body.
void writeTool(const QString& folder, const char* name, const std::string& body)
{
    const QString path = folder + QLatin1Char('/') + QString::fromLatin1(name);
    // The "#!/bin/sh" line and the 0755 mode below let the script be started as a program. An
    // ASSERT failure here returns only from this helper, not from the test.
    ASSERT_TRUE(writeFile(path, "#!/bin/sh\n" + body));
    ::chmod(path.toLocal8Bit().constData(), 0755);
}

// Searching only `folder`, with useSearchPath off, keeps a program of the same name on PATH from
// being found, so the missing-tool case really misses. A 20 s timeout leaves slow machines room,
// and 5 ms polls keep each wait short.
convert::PlugInOptions toolsIn(const QString& folder)
{
    convert::PlugInOptions options;
    options.toolFolders = {folder};
    options.useSearchPath = false;
    options.timeout = 20s;
    options.pollInterval = 5ms;
    return options;
}

// The id of a process that has ended (and been collected).
pid_t deadProcessId()
{
    // The child ends at once with _exit, and waitpid collects it, so the returned id belongs to a
    // process that is no longer running.
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}

// Counts yield calls, so a test can show the runner kept servicing the window while it waited.
struct CountingProgress : Progress {
    int yields = 0;
    void yield() override { ++yields; }
};

} // namespace

TEST(PlugInRunner, BatchText)
{
    // The tool name is lower-cased ("ZARUVOZ" becomes "zaruvoz") and given temp1.mid and
    // temp2.mid, with its output sent to output.tmp. Then 1.tmp is copied to 0.tmp. Both lines end
    // in CR LF.
    EXPECT_EQ(convert::plugInBatchText(QStringLiteral("dedurara")),
              "dedurara temp1.mid temp2.mid >output.tmp\r\ncopy 1.tmp 0.tmp\r\n");
    EXPECT_EQ(convert::plugInBatchText(QStringLiteral("ZARUVOZ")),
              "zaruvoz temp1.mid temp2.mid >output.tmp\r\ncopy 1.tmp 0.tmp\r\n");
}

TEST(PlugInRunner, ToolDocumentsLieInTheProgramFolderOfTheBuild)
{
    // Indexes 1 to 4 each name a document that must exist in the build's binary folder, and each
    // caption is a fixed prefix plus that name.
    for (int index = 1; index <= 4; ++index) {
        const QString name = convert::plugInDocumentName(index);
        EXPECT_TRUE(QFile::exists(binDir() + QLatin1Char('/') + name)) << name.toStdString();
        EXPECT_EQ(convert::plugInDocumentCaption(index), QStringLiteral("About Kesto Varns' MIDI Tools: ") + name);
    }
    EXPECT_EQ(convert::plugInDocumentName(3), QStringLiteral("ZARUVOZ.DOC"));
    // An index outside 1 to 4, such as 5, gives an empty name.
    EXPECT_EQ(convert::plugInDocumentName(5), QString());
}

TEST(PlugInRunner, Destination)
{
    // A default Tools copies on every row. overwriteTrimOnly clears only the trim flag.
    SettingsStore::Tools copyAll;
    SettingsStore::Tools overwriteAll;
    overwriteAll.type0Copy = overwriteAll.type1Copy = overwriteAll.trimCopy = overwriteAll.repairCopy = false;
    SettingsStore::Tools overwriteTrimOnly;
    overwriteTrimOnly.trimCopy = false;
    // fromNativePath keeps a byte that is not valid UTF-8, so the source and the expected path
    // still compare equal.
    const QString escaped = fsys::fromNativePath("/m/caf\xE9.mid");   // a name that is not UTF-8

    // Each row gives tool, source, expansion and flags, and each tool answers to one flag:
    // "DEDURARA" uses the trim flag, so case is ignored. For "/a/song.midi" with "Trim", the last
    // four characters "midi" are taken as the extension and "-Trim" goes before them, giving
    // "/a/song.-Trimmidi".
    const struct {
        const char* label;
        const char* tool;
        QString source;
        const char* expansion;
        const SettingsStore::Tools& tools;
        QString expected;
    } rows[] = {
        {"copy, own case of the extension", "doru0zi1", QStringLiteral("/Midi/Song.KAR"), "Type1", copyAll,
         QStringLiteral("/Midi/Song-Type1.KAR")},
        {"copy", "zaruvoz", QStringLiteral("/Songs/Blue.mid"), "fixed", copyAll, QStringLiteral("/Songs/Blue-fixed.mid")},
        {"empty expansion", "zaruvoz", QStringLiteral("/Songs/Blue.mid"), "", copyAll, QStringLiteral("/Songs/Blue-.mid")},
        {"last four characters whatever they are", "dedurara", QStringLiteral("/a/song.midi"), "Trim", copyAll,
         QStringLiteral("/a/song.-Trimmidi")},
        {"bytes that are not UTF-8 kept", "dero1ze0", escaped, "Tp0", copyAll,
         fsys::fromNativePath("/m/caf\xE9-Tp0.mid")},
        {"overwrite", "dero1ze0", QStringLiteral("/Songs/Blue.mid"), "Tp0", overwriteAll, QStringLiteral("/Songs/Blue.mid")},
        {"overwrite, tool in capitals", "DEDURARA", QStringLiteral("/Songs/Blue.mid"), "Trim", overwriteTrimOnly,
         QStringLiteral("/Songs/Blue.mid")},
        {"another row's overwrite", "zaruvoz", QStringLiteral("/Songs/Blue.mid"), "Fixed", overwriteTrimOnly,
         QStringLiteral("/Songs/Blue-Fixed.mid")},
        {"unknown tool always copies", "other", QStringLiteral("/Songs/Blue.mid"), "x", overwriteAll,
         QStringLiteral("/Songs/Blue-x.mid")},
    };
    // `tools` is a reference to one of the locals above, which outlive the array.
    for (const auto& row : rows)
        EXPECT_EQ(convert::plugInDestination(QString::fromLatin1(row.tool), row.source, QString::fromLatin1(row.expansion),
                                             row.tools),
                  row.expected)
            << row.label;
}

TEST(PlugInRunner, ReportCleaning)
{
    // Every "temp1.mid: " is removed, and everything from "temp1.mid contains errors." on is
    // dropped. Matching is case-sensitive, and other bytes, NUL included, are kept. In
    // "temp1.mtemp1.mid: id: x", removing the inner prefix forms "temp1.mid: x", which is removed
    // too, leaving "x".
    const struct {
        const char* label;
        std::string report;
        // The length 17 is given explicitly so the embedded NUL stays in the string instead of
        // ending it.
        std::string cleaned;
    } rows[] = {
        {"prefixes removed, line breaks kept", "temp1.mid: first\r\ntemp1.mid: second\r\n", "first\r\nsecond\r\n"},
        {"cut at the errors sentence", "temp1.mid: summary\r\ntemp1.mid contains errors.\r\ntemp1.mid: detail\r\n",
         "summary\r\n"},
        {"empty", "", ""},
        {"a prefix formed by a removal", "temp1.mtemp1.mid: id: x", "x"},
        {"phrases survive", "temp1.mid is ok\r\ntemp1.mid: No midi data found\r\n",
         "temp1.mid is ok\r\nNo midi data found\r\n"},
        {"case-sensitive", "TEMP1.MID: x\r\ntemp1.mid CONTAINS ERRORS.", "TEMP1.MID: x\r\ntemp1.mid CONTAINS ERRORS."},
        {"bytes kept", std::string("temp1.mid: caf\xE9\0!", 17), std::string("caf\xE9\0!", 6)},
    };
    for (const auto& row : rows)
        EXPECT_EQ(convert::plugInReportClean(row.report), row.cleaned) << row.label;

    // plugInReportRead gives "" when output.tmp is absent or the folder is empty. Otherwise it
    // returns the file's content cleaned as above.
    TempHome home;
    EXPECT_EQ(convert::plugInReportRead(home.path()), "");   // no output.tmp
    EXPECT_EQ(convert::plugInReportRead(QString()), "");      // no working folder
    ASSERT_TRUE(writeFile(home.file(QStringLiteral("output.tmp")), "temp1.mid: done\r\n"));
    EXPECT_EQ(convert::plugInReportRead(home.path()), "done\r\n");
}

TEST(PlugInRunner, RunsTheToolInTheProgramFolderWithTheExchangeNames)
{
    TempHome home;
    QTemporaryDir songs;
    // The source name holds a blank, a semicolon, "$(x)" and a byte that is not valid UTF-8. The
    // tool only ever sees temp1.mid and temp2.mid, as the report below shows.
    const QString source = fsys::fromNativePath(songs.filePath(QStringLiteral("a b;$(x)")).toStdString() + "\xE9.mid");
    // A minimal format 0 song with a single empty track.
    const std::string song = smfHeader(0, 1, 0, 96) + smfTrack(endOfTrack());
    // writeFileAtomic returns an empty string on success.
    ASSERT_TRUE(fsys::writeFileAtomic(source, song).isEmpty());
    // The tool tells what it was given and where, and copies its input.
    writeTool(home.path(), "zaruvoz",
              "echo \"temp1.mid: $# args: $1 $2 in $PWD\"\n"
              "test -f PlugIn.bat && test -f 1.tmp && test ! -f 0.tmp && cp \"$1\" \"$2\"\n");

    CountingProgress progress;
    SettingsStore::Tools tools;
    // The script prints its argument count, arguments and current folder behind "temp1.mid: ", so
    // cleaning leaves exactly that text. It copies its input to its output only if PlugIn.bat and
    // 1.tmp exist and 0.tmp does not yet, so finding the output proves the runner prepared them
    // before starting the tool.
    const convert::PlugInRun run = convert::plugInRun(QStringLiteral("zaruvoz"), source, QStringLiteral("Fixed"),
                                                      tools, progress, toolsIn(home.path()));
    ASSERT_TRUE(run.finished) << run.message.toStdString();
    EXPECT_EQ(run.destination, fsys::fromNativePath(songs.filePath(QStringLiteral("a b;$(x)")).toStdString() + "\xE9-Fixed.mid"));
    // A working folder of the run's own, hidden in the program folder.
    const QString work = run.workFolder;
    // The working folder lies directly in the tool folder, and its name carries this process's id.
    // A later run uses that id to tell a dead run's folder from a live one, as the next test
    // shows.
    EXPECT_EQ(fsys::folderOf(work), home.path());
    EXPECT_TRUE(fsys::fileNameOf(work).startsWith(QStringLiteral(".corvatune-run-%1-").arg(::getpid())))
        << work.toStdString();
    // Two arguments, the working folder as current folder, and echo's trailing "\n" kept by the
    // cleaning.
    EXPECT_EQ(convert::plugInReportRead(work), "2 args: temp1.mid temp2.mid in " + work.toStdString() + "\n");
    EXPECT_EQ(readFile(work + QStringLiteral("/temp1.mid")), song);
    // The source was copied in as temp1.mid, and the output path points at the temp2.mid the tool
    // wrote.
    EXPECT_EQ(readFile(convert::plugInOutputPath(run)), song);
    EXPECT_EQ(readFile(work + QStringLiteral("/PlugIn.bat")),
              "zaruvoz temp1.mid temp2.mid >output.tmp\r\ncopy 1.tmp 0.tmp\r\n");
    // The markers are gone; the rest is the caller's to remove.
    EXPECT_FALSE(QFile::exists(work + QStringLiteral("/0.tmp")));
    EXPECT_FALSE(QFile::exists(work + QStringLiteral("/1.tmp")));
    // Clean-up removes the whole working folder, after which the tool folder holds only the tool
    // script.
    convert::plugInCleanUp(run);
    EXPECT_FALSE(QFile::exists(work));
    EXPECT_EQ(QDir(home.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("zaruvoz")});
    fsys::removeFile(source);   // Qt cannot remove a name that is not UTF-8
}

TEST(PlugInRunner, WaitsForTheToolAndRemovesWorkingFoldersOfDeadRunsOnly)
{
    TempHome home;
    const QString source = home.file(QStringLiteral("song.mid"));
    ASSERT_TRUE(writeFile(source, "MThd"));
    // Left over by a run that was killed: its marker would end the wait at
    // once. And the folder of a run that is still going (this process).
    const pid_t dead = deadProcessId();
    // `dead` is a pid with no live process, while this process's pid stands for a run still going.
    const QString stale = home.file(QStringLiteral(".corvatune-run-%1-abc123").arg(dead));
    const QString running = home.file(QStringLiteral(".corvatune-run-%1-abc123").arg(::getpid()));
    // Both folders hold a ready marker and an old temp2.mid that a careless runner could mistake
    // for this run's result.
    for (const QString& folder : {stale, running}) {
        ASSERT_TRUE(QDir().mkpath(folder));
        ASSERT_TRUE(writeFile(folder + QStringLiteral("/0.tmp"), "Ready\r\n"));
        ASSERT_TRUE(writeFile(folder + QStringLiteral("/temp2.mid"), "old result"));
    }
    // The tool sleeps 0.3 s before writing, so the runner must wait across many 5 ms polls.
    writeTool(home.path(), "dedurara", "sleep 0.3\nprintf new > \"$2\"\n");

    CountingProgress progress;
    const convert::PlugInRun run = convert::plugInRun(QStringLiteral("dedurara"), source, QStringLiteral("Trim"),
                                                      SettingsStore::Tools{}, progress, toolsIn(home.path()));
    ASSERT_TRUE(run.finished) << run.message.toStdString();
    // Reading "new" shows that neither the stale marker ended the wait early nor the old temp2.mid
    // was taken as the result.
    EXPECT_EQ(readFile(convert::plugInOutputPath(run)), "new");
    EXPECT_GT(progress.yields, 0);   // the window was serviced while it waited
    // The stale folder is removed because its owner is dead. The running folder keeps its content
    // because its pid is this process.
    EXPECT_FALSE(QFile::exists(stale));
    EXPECT_EQ(readFile(running + QStringLiteral("/temp2.mid")), "old result");
    convert::plugInCleanUp(run);
    EXPECT_TRUE(QFile::exists(running)) << "only a folder of this run is removed by its clean-up";
}

TEST(PlugInRunner, MissingToolFailingToolAndTimeOut)
{
    TempHome home;
    const QString source = home.file(QStringLiteral("song.mid"));
    ASSERT_TRUE(writeFile(source, "MThd"));
    CountingProgress progress;

    convert::PlugInRun run = convert::plugInRun(QStringLiteral("dero1ze0"), source, QStringLiteral("Tp0"),
                                                SettingsStore::Tools{}, progress, toolsIn(home.path()));
    // The message names the three places searched, in order.
    EXPECT_FALSE(run.finished);
    EXPECT_EQ(run.message.toStdString(), "The conversion tool \"dero1ze0\" was not found in the program folder, "
                                         "beside the program or on the search path.");

    // A tool that fails still ends the batch: the caller finds no temp2.mid.
    writeTool(home.path(), "doru0zi1", "exit 3\n");
    run = convert::plugInRun(QStringLiteral("doru0zi1"), source, QStringLiteral("Tp1"), SettingsStore::Tools{},
                             progress, toolsIn(home.path()));
    // finished only says the batch reached its end. The tool's exit code 3 shows up as a missing
    // output.
    EXPECT_TRUE(run.finished);
    EXPECT_FALSE(QFile::exists(convert::plugInOutputPath(run)));
    convert::plugInCleanUp(run);

    // A tool that never finishes is stopped, and stays stopped.
    const QString late = home.file(QStringLiteral("late.txt"));
    // The script would write late.txt after 1 s if it were left running.
    writeTool(home.path(), "zaruvoz", "sleep 1\necho late > '" + late.toStdString() + "'\n");
    convert::PlugInOptions options = toolsIn(home.path());
    options.timeout = 200ms;
    run = convert::plugInRun(QStringLiteral("zaruvoz"), source, QStringLiteral("Fixed"), SettingsStore::Tools{},
                             progress, options);
    EXPECT_FALSE(run.finished);
    // The timeout is reported in seconds: 200 ms appears as "0.2".
    EXPECT_EQ(run.message.toStdString(),
              "The conversion tool \"zaruvoz\" did not finish within 0.2 seconds and was stopped.");
    // No 0.tmp here means the batch never reached its copy step.
    EXPECT_FALSE(QFile::exists(run.workFolder + QStringLiteral("/0.tmp")));
    convert::plugInCleanUp(run);
    // Waiting 1.5 s, past the script's 1 s sleep, and then finding no late.txt shows the process
    // was killed, not just abandoned.
    std::this_thread::sleep_for(1500ms);
    EXPECT_FALSE(QFile::exists(late));
}
