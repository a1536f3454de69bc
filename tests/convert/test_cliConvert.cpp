// corvatune-cli split and convert: the same driver and tools as the menus,
// with the tool settings of Corvatune.ini; exit 1 with the reason when
// nothing was written.
#include "support/testSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <sys/stat.h>

using namespace testsupport;

namespace {

// A type 1 song of three tracks at 96 ticks, each ending at tick 96: a first track with a tempo
// event, one named Bass and one empty.
std::string threeTracks()
{
    return smfHeader(1, 3, 0, 96) + smfTrack(meta(0, 0x51, "\x07\xA1\x20") + endOfTrack(96))
        + smfTrack(meta(0, 0x03, "Bass") + endOfTrack(96)) + smfTrack(endOfTrack(96));
}

// A type 1 song of `notes` notes, so that songs differ in their music.
std::string songOf(int notes)
{
    // Each note is a note-on at key 40+i followed 48 ticks later by its note-off, so songs with
    // different counts differ in their events.
    std::string events;
    for (int i = 0; i < notes; ++i)
        events += vlq(0) + std::string("\x90", 1) + char(40 + i) + "\x40" + vlq(48) + std::string("\x80", 1) + char(40 + i) + "\x00";
    return smfHeader(1, 2, 0, 96) + smfTrack(meta(0, 0x03, "Title") + endOfTrack()) + smfTrack(events + endOfTrack());
}

// The process belongs to owner and is deleted with it; start returns at once, so callers wait for
// it themselves.
QProcess* startCli(const QStringList& args, QObject* owner)
{
    auto* p = new QProcess(owner);
    p->start(QDir(binDir()).filePath(QStringLiteral("corvatune-cli")), args);
    return p;
}

// The program's hidden temporary files and working folders in `folder`.
QStringList leftovers(const QString& folder)
{
    // Hidden is needed because the names start with a dot; System also lists pipes and other
    // special files.
    return QDir(folder).entryList({QStringLiteral(".corvatune*")}, QDir::AllEntries | QDir::Hidden | QDir::System);
}

// Gone, or a zombie that only waits to be collected.
bool processGone(pid_t pid)
{
    // Signal 0 only checks that the process exists; failure means it is gone, or not ours to
    // signal.
    if (::kill(pid, 0) != 0)
        return true;
    // Without a readable stat file the process counts as gone.
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray line = stat.readAll();
    // The state letter follows the ") " after the command name; the last ')' is used because the
    // name may hold parentheses.
    const qsizetype close = line.lastIndexOf(')');
    return close > 0 && line.size() > close + 2 && line[close + 2] == 'Z';
}

// Waits (at most `tries` tenths of a second) for `done`.
bool waitFor(const std::function<bool()>& done, int tries = 100)
{
    for (int i = 0; i < tries; ++i) {
        if (done())
            return true;
        QThread::msleep(100);
    }
    // One last check after the final sleep, so a condition met during it still counts.
    return done();
}

} // namespace

TEST(CliConvert, Split)
{
    TempHome home;
    QTemporaryDir songs;
    const QString source = songs.filePath(QStringLiteral("Song.mid"));
    ASSERT_TRUE(writeFile(source, threeTracks()));
    // Blanks around the key and value are allowed in the settings file.
    ASSERT_TRUE(writeFile(home.file(QStringLiteral("Corvatune.ini")), "[Tools]\r\n TrackExpand = Part\r\n"));

    CliRun r = cli({QStringLiteral("split"), source});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    const std::string folder = songs.path().toStdString();
    // Each written file is printed on its own line, named after the song, the TrackExpand setting,
    // the part number and the track name where there is one.
    EXPECT_EQ(r.out, folder + "/Song-Part1-Bass.mid\n" + folder + "/Song-Part2.mid\n");
    EXPECT_EQ(r.err, "");

    const QString single = songs.filePath(QStringLiteral("Single.mid"));
    ASSERT_TRUE(writeFile(single, smfHeader(0, 1, 0, 96) + smfTrack(endOfTrack())));
    r = cli({QStringLiteral("split"), single});
    // Nothing written: exit status 1, no output and the reason on standard error after the program
    // and file name.
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "corvatune-cli: " + single.toStdString()
                         + ": A format 0 file holds one track: there is nothing to separate.\n");

    // A missing file argument is a usage error, status 2, while a file that does not exist gives
    // status 1.
    EXPECT_EQ(cli({QStringLiteral("split")}).exitCode, 2);
    EXPECT_EQ(cli({QStringLiteral("split"), songs.filePath(QStringLiteral("none.mid"))}).exitCode, 1);
}

// Several files in one run: each is worked on in turn, one that fails
// stops none of the others, and a last line on standard error sums it up.
TEST(CliConvert, SplitAndConvertTakeSeveralFiles)
{
    TempHome home;
    QTemporaryDir songs;
    const QString a = songs.filePath(QStringLiteral("A.mid"));
    const QString b = songs.filePath(QStringLiteral("B.mid"));
    const QString missing = songs.filePath(QStringLiteral("none.mid"));
    ASSERT_TRUE(writeFile(a, threeTracks()));
    ASSERT_TRUE(writeFile(b, threeTracks()));
    ASSERT_TRUE(writeFile(home.file(QStringLiteral("Corvatune.ini")), "[Tools]\r\n TrackExpand = Part\r\n Type0Expand = zero\r\n"));
    const std::string folder = songs.path().toStdString();

    // The missing file sits between the two songs; both songs are still split, in order, and the
    // status is 1.
    CliRun r = cli({QStringLiteral("split"), a, missing, b});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, folder + "/A-Part1-Bass.mid\n" + folder + "/A-Part2.mid\n" + folder + "/B-Part1-Bass.mid\n"
                         + folder + "/B-Part2.mid\n");
    EXPECT_EQ(r.err, "corvatune-cli: " + missing.toStdString() + ": no such file\n"
                         + "corvatune-cli: split 2 of 3 files; 1 failed.\n");

    // -- ends the options, so what follows is taken as files. Convert reports use CRLF line ends,
    // unlike split's plain newlines.
    r = cli({QStringLiteral("convert"), QStringLiteral("type"), QStringLiteral("--"), a, b});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, a.toStdString() + "\r\nConverted from File Type 1 >> File Type 0\r\n\r\nNew File:\r\n" + folder
                         + "/A-zero.mid\r\n" + b.toStdString()
                         + "\r\nConverted from File Type 1 >> File Type 0\r\n\r\nNew File:\r\n" + folder + "/B-zero.mid\r\n");
    EXPECT_EQ(r.err, "corvatune-cli: converted 2 of 2 files; 0 failed.\n");
}

TEST(CliConvert, ConvertWithTheToolSettings)
{
    TempHome home;   // the tools are found beside the batch tool
    QTemporaryDir songs;
    const QString source = songs.filePath(QStringLiteral("Song.mid"));
    ASSERT_TRUE(writeFile(source, threeTracks()));
    ASSERT_TRUE(writeFile(home.file(QStringLiteral("Corvatune.ini")), "[Tools]\r\n Type0Expand = zero\r\n"));

    CliRun r = cli({QStringLiteral("convert"), QStringLiteral("type"), source});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    const QString converted = songs.filePath(QStringLiteral("Song-zero.mid"));
    EXPECT_EQ(r.out, source.toStdString() + "\r\nConverted from File Type 1 >> File Type 0\r\n\r\nNew File:\r\n"
                         + converted.toStdString() + "\r\n");
    // The first 12 bytes of the header hold its identifier, length, format and track count; format
    // 0 with one track shows the conversion happened.
    EXPECT_EQ(readFile(converted).substr(0, 12), smfHeader(0, 1, 0, 96).substr(0, 12));
    // No temp1.mid may be left in the program folder.
    EXPECT_FALSE(QFile::exists(home.file(QStringLiteral("temp1.mid"))));

    r = cli({QStringLiteral("convert"), QStringLiteral("repair"), converted});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "This MIDI file seems to be ok.\r\n");

    const QString text = songs.filePath(QStringLiteral("notes.mid"));
    ASSERT_TRUE(writeFile(text, "shopping list"));
    // A file that is not MIDI: the tool's own text goes to standard output, the reason to standard
    // error, and the status is 1.
    r = cli({QStringLiteral("convert"), QStringLiteral("repair"), text});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, "This is file does not contain MIDI data!\r\nCorvatune does not have magical powers! (Yet?...)\r\n");
    EXPECT_EQ(r.err, "corvatune-cli: " + text.toStdString() + ": The file does not contain MIDI data.\n");

    // Overwrite chosen: trimming replaces the file itself.
    ASSERT_TRUE(writeFile(home.file(QStringLiteral("Corvatune.ini")), "[Tools]\r\n TrimCopy = False\r\n"));
    const QString song = songs.filePath(QStringLiteral("Late.mid"));
    ASSERT_TRUE(writeFile(song, smfHeader(0, 1, 0, 96)
                                    + smfTrack(std::string("\x83\x00\x90\x3C\x40\x60\x80\x3C\x00", 9) + endOfTrack(500))));
    r = cli({QStringLiteral("convert"), QStringLiteral("trim"), song});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, song.toStdString() + "\r\nTrimmed\r\n\r\nNew File:\r\n" + song.toStdString() + "\r\n");
    // length prints a number, a tab and the path; after trimming the number is 500.
    EXPECT_EQ(cli({QStringLiteral("length"), song}).out, "500\t" + song.toStdString() + "\n");

    EXPECT_EQ(cli({QStringLiteral("convert"), QStringLiteral("shrink"), source}).exitCode, 2);
    EXPECT_EQ(cli({QStringLiteral("convert"), QStringLiteral("type")}).exitCode, 2);
}

TEST(CliConvert, TwoConversionsAtOnceNeverMixTheirSongs)
{
    TempHome home;   // the tools are found beside the batch tool
    QTemporaryDir songs;
    const QString a = songs.filePath(QStringLiteral("a.mid"));
    const QString b = songs.filePath(QStringLiteral("b.mid"));
    ASSERT_TRUE(writeFile(a, songOf(3)));
    ASSERT_TRUE(writeFile(b, songOf(40)));
    // Without a Type0Expand setting the converted name ends in -Tp0.
    const QString aOut = songs.filePath(QStringLiteral("a-Tp0.mid"));
    const QString bOut = songs.filePath(QStringLiteral("b-Tp0.mid"));
    // Each song converted alone.
    ASSERT_EQ(cli({QStringLiteral("convert"), QStringLiteral("type"), a}).exitCode, 0);
    ASSERT_EQ(cli({QStringLiteral("convert"), QStringLiteral("type"), b}).exitCode, 0);
    const std::string aAlone = readFile(aOut), bAlone = readFile(bOut);
    // The two results must differ, or a mix-up between the runs could not be seen.
    ASSERT_NE(aAlone, bAlone);

    // Twenty rounds raise the chance that the two runs overlap.
    for (int round = 0; round < 20; ++round) {
        ASSERT_TRUE(QFile::remove(aOut) && QFile::remove(bOut));
        // A new owner each round deletes both processes when the round ends.
        QObject owner;
        QProcess* first = startCli({QStringLiteral("convert"), QStringLiteral("type"), a}, &owner);
        QProcess* second = startCli({QStringLiteral("convert"), QStringLiteral("type"), b}, &owner);
        ASSERT_TRUE(first->waitForFinished(60000) && second->waitForFinished(60000));
        EXPECT_EQ(first->exitCode(), 0) << round << first->readAllStandardError().toStdString();
        EXPECT_EQ(second->exitCode(), 0) << round << second->readAllStandardError().toStdString();
        EXPECT_EQ(readFile(aOut), aAlone) << "round " << round;
        EXPECT_EQ(readFile(bOut), bAlone) << "round " << round;
    }
    // Neither folder may keep a hidden working file of either run.
    EXPECT_EQ(leftovers(home.path()), QStringList());
    EXPECT_EQ(leftovers(songs.path()), QStringList());
}

TEST(CliConvert, AnInterruptedConversionLeavesNoProcessAndNoFile)
{
    TempHome home;   // the stand-in tool in the program folder is found first
    QTemporaryDir songs;
    const QString song = songs.filePath(QStringLiteral("Song.mid"));
    ASSERT_TRUE(writeFile(song, threeTracks()));
    const QString tool = home.file(QStringLiteral("dero1ze0"));
    const QString toolPid = home.file(QStringLiteral("tool.pid"));

    const struct {
        const char* label;
        int signal;
        bool cleanedAtOnce;   // the batch tool cleans up itself; after kill -9 the next run does
    } rows[] = {
        {"SIGTERM", SIGTERM, true},
        {"SIGINT", SIGINT, true},
        {"kill -9", SIGKILL, false},
    };
    // The script records its own process id in tool.pid, then exec makes sleep take over that same
    // process, so the id stays valid to watch.
    for (const auto& row : rows) {
        // A tool that hangs after it has said who it is.
        ASSERT_TRUE(writeFile(tool, "#!/bin/sh\necho $$ > '" + toolPid.toStdString() + "'\nexec sleep 60\n"));
        ::chmod(tool.toLocal8Bit().constData(), 0755);
        QFile::remove(toolPid);
        QObject owner;
        QProcess* run = startCli({QStringLiteral("convert"), QStringLiteral("type"), song}, &owner);
        // The script has started once tool.pid holds more than a single byte.
        ASSERT_TRUE(waitFor([&] { return readFile(toolPid).size() > 1; })) << row.label;
        const pid_t toolId = pid_t(std::stol(readFile(toolPid)));
        const pid_t cliId = pid_t(run->processId());
        // A partial file that a killed write of the same process left beside the song.
        const QString partial = songs.filePath(QStringLiteral(".corvatune-%1-Ab12Cd").arg(cliId));
        ASSERT_TRUE(writeFile(partial, "half a song"));

        ::kill(cliId, row.signal);
        ASSERT_TRUE(run->waitForFinished(30000)) << row.label;
        // CrashExit means the batch tool ended by the signal rather than exiting with a status.
        EXPECT_EQ(run->exitStatus(), QProcess::CrashExit) << row.label;
        EXPECT_TRUE(waitFor([&] { return processGone(toolId); })) << row.label << ": the tool still runs";
        // The source song must be untouched.
        EXPECT_EQ(readFile(song), threeTracks()) << row.label;
        if (row.cleanedAtOnce) {
            EXPECT_EQ(leftovers(home.path()), QStringList()) << row.label;
        }

        // The next run removes what is left of the interrupted one.
        ASSERT_TRUE(writeFile(tool, "#!/bin/sh\ncp \"$1\" \"$2\"\n"));
        const CliRun next = cli({QStringLiteral("convert"), QStringLiteral("type"), song});
        EXPECT_EQ(next.exitCode, 0) << row.label << next.err;
        // The next run clears what the interrupted one left, including the partial file beside the
        // song after kill -9.
        EXPECT_EQ(leftovers(home.path()), QStringList()) << row.label;
        EXPECT_EQ(leftovers(songs.path()), QStringList()) << row.label;
        // The output is removed so the next row's conversion is not refused for an existing file.
        QFile::remove(songs.filePath(QStringLiteral("Song-Tp0.mid")));
    }
}

TEST(CliConvert, AnExistingFileIsReplacedOnlyWithTheReplaceOption)
{
    TempHome home;
    QTemporaryDir songs;
    const QString song = songs.filePath(QStringLiteral("Song.mid"));
    const QString copy = songs.filePath(QStringLiteral("Song-Tp0.mid"));
    const QString track = songs.filePath(QStringLiteral("Song-Trk1-Bass.mid"));
    const QString ini = home.file(QStringLiteral("Corvatune.ini"));

    // Each refused row has a twin with --replace that succeeds; --replace is taken before or after
    // the conversion name.
    const struct {
        const char* label;
        const char* settings;
        QStringList args;
        QString inTheWay;     // the file that exists (or is write-protected) before the run
        bool writeProtected;
        bool replace;
        const char* refusal;  // the end of the message when refused
    } rows[] = {
        {"copy exists", "", {QStringLiteral("convert"), QStringLiteral("type")}, copy, false, false,
         "Song-Tp0.mid already exists and was not replaced. Give --replace to replace it.\n"},
        {"copy exists, --replace", "", {QStringLiteral("convert"), QStringLiteral("--replace"), QStringLiteral("type")},
         copy, false, true, nullptr},
        {"write-protected source", "[Tools]\r\n Type0Copy = False\r\n", {QStringLiteral("convert"), QStringLiteral("type")},
         song, true, false, "Song.mid is write-protected and was not replaced. Give --replace to replace it.\n"},
        {"write-protected source, --replace", "[Tools]\r\n Type0Copy = False\r\n",
         {QStringLiteral("convert"), QStringLiteral("type"), QStringLiteral("--replace")}, song, true, true, nullptr},
        {"track file exists", "", {QStringLiteral("split")}, track, false, false,
         "Song-Trk1-Bass.mid already exists and was not replaced. No track files were written. Give --replace to replace it.\n"},
        {"track file exists, --replace", "", {QStringLiteral("split"), QStringLiteral("--replace")}, track, false, true,
         nullptr},
    };
    for (const auto& row : rows) {
        // Each row starts with an empty songs folder; owner write permission is restored before
        // each file is removed.
        for (const QString& name : QDir(songs.path()).entryList(QDir::Files)) {
            QFile::setPermissions(songs.filePath(name), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            QFile::remove(songs.filePath(name));
        }
        ASSERT_TRUE(writeFile(ini, row.settings));
        ASSERT_TRUE(writeFile(song, threeTracks()));
        // In the write-protected rows the song itself is the file in the way.
        if (row.inTheWay != song) {
            ASSERT_TRUE(writeFile(row.inTheWay, "another song"));
        }
        if (row.writeProtected)
            ::chmod(song.toLocal8Bit().constData(), 0444);
        const std::string before = readFile(row.inTheWay);

        // The song is always the last argument.
        const CliRun r = cli(QStringList(row.args) << song);
        if (row.replace) {
            EXPECT_EQ(r.exitCode, 0) << row.label << r.err;
            EXPECT_NE(readFile(row.inTheWay), before) << row.label;
        } else {
            EXPECT_EQ(r.exitCode, 1) << row.label;
            // Only the end of the message is fixed; what comes before it is not checked.
            EXPECT_TRUE(r.err.ends_with(row.refusal)) << row.label << ": " << r.err;
            EXPECT_EQ(readFile(row.inTheWay), before) << row.label;
            // A refused split writes no track file at all, not even the one that did not clash.
            EXPECT_FALSE(QFile::exists(songs.filePath(QStringLiteral("Song-Trk2.mid")))) << row.label;
        }
    }
}
