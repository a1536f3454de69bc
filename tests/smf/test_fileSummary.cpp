// The selection summary's texts: size, play time, header labels, the type
// conversion caption and command states, and `corvatune-cli summary`.
#include "smf/fileSummary.h"
#include "support/testSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>

using namespace testsupport;

namespace {

std::string noteSong(uint16_t format, uint16_t tracks, uint32_t ticks)
{
    std::string file = smfHeader(format, tracks, 0x01, 0xE0);
    // The division bytes 0x01 and 0xE0 give 480 ticks per quarter note. The tests read the play
    // time at 0.5 s per quarter, so 1440 ticks make 1.5 s and 960 ticks make 1000 ms.
    for (uint16_t t = 0; t < tracks; ++t)
        file += smfTrack(vlq(0) + "\x90\x3C\x64" + vlq(ticks) + "\x80\x3C\x40" + endOfTrack());
    return file;
}

} // namespace

// The cases show the size as bytes / 1024, cut rather than rounded, to one decimal. For example,
// 1638 / 1024 = 1.599 gives "1.5 KB" and 1023 gives ".9 KB" with no leading zero. Whole values
// drop the decimal (1024 gives "1 KB"), anything under 0.1 KB reads "0 KB", and 5000000000 checks
// a size beyond 32 bits.
TEST(FileSummary, SizeTextCutsToOneDecimal)
{
    const struct { uint64_t bytes; const char* text; } cases[] = {
        {0, "0 KB"}, {100, "0 KB"}, {512, ".5 KB"}, {1023, ".9 KB"}, {1024, "1 KB"}, {1536, "1.5 KB"},
        {1638, "1.5 KB"}, {10239, "9.9 KB"}, {1048576, "1024 KB"}, {5000000000ull, "4882812.5 KB"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(smf::fileSizeText(c.bytes), c.text) << c.bytes;
}

// Seconds are cut, not rounded: 999 ms is "0:00" and 59900 is "0:59". Below an hour the minutes
// have no padding (207000 ms = 207 s = "3:27"). From 3600000 on an hour field appears, with the
// minutes padded, so 3729000 = 1 h 2 min 9 s gives "1:02:09".
TEST(FileSummary, PlayTimeText)
{
    const struct { int64_t ms; const char* text; } cases[] = {
        {0, "0:00"}, {999, "0:00"}, {5000, "0:05"}, {59900, "0:59"}, {207000, "3:27"},
        {600000, "10:00"}, {3599999, "59:59"}, {3600000, "1:00:00"}, {3729000, "1:02:09"},
        {36000000, "10:00:00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(smf::playTimeText(c.ms), c.text) << c.ms;
}

// The track label counts one less than the header: 17 gives " 16 Tracks" and 3 gives " 2 Tracks",
// and a single track in format 0 shows nothing. Only format 0 and 1 get a direction in the
// conversion caption. A division high byte with its top bit set (0xE7) gives frame synchronisation
// and an empty resolution; otherwise the two bytes are the ticks, so 0x0060 = 96.
TEST(FileSummary, HeaderLabelsAndConversionCommands)
{
    // The caption prefix is shared by every case; in a Qt action text the ampersand marks the menu
    // accelerator.
    const std::string caption = "KV PlugIn - &File type conversion: ";
    // One row per header: the label texts summarizeHeader should produce, the three command flags
    // and the error text.
    const struct {
        const char* name;
        std::string bytes;
        const char* format;
        const char* tracks;
        const char* timeFormat;
        const char* resolution;
        std::string convertCaption;
        bool tracksToMidi, convertType, toolsDisable;
        std::string text;
    } cases[] = {
        {"format 0", smfHeader(0, 1, 0x01, 0xE0), "MIDI File Format 0", "", "Time synchronisation",
         "480 Ticks/Quarter-Note", caption + "0 to 1", false, true, false, ""},
        {"format 1, 17 tracks", smfHeader(1, 17, 0x00, 0x60), "MIDI File Format 1", " 16 Tracks",
         "Time synchronisation", "96 Ticks/Quarter-Note", caption + "1 to 0", true, true, false, ""},
        {"format 2", smfHeader(2, 3, 0x01, 0xE0), "MIDI File Format 2", " 2 Tracks", "Time synchronisation",
         "480 Ticks/Quarter-Note", caption, true, false, false, ""},
        {"frames", smfHeader(1, 2, 0xE7, 0x28), "MIDI File Format 1", " 1 Tracks", "Frame synchronisation", "",
         caption + "1 to 0", true, true, false, ""},
        {"format 5", smfHeader(5, 2, 0x01, 0xE0), "MIDI File Format 5", " 1 Tracks", "Time synchronisation",
         "480 Ticks/Quarter-Note", caption, false, false, true, "\r\n\r\nERROR: Wrong midi type !\r\n"},
        // A wrong tag: the fields are shown as the bytes give them, but the
        // conversions stay off even though the format reads as 1.
        {"wrong tag", "RIFF" + be32(6) + be16(1) + be16(2) + "\x01\xE0", "MIDI File Format 1", " 1 Tracks",
         "Time synchronisation", "480 Ticks/Quarter-Note", caption + "1 to 0", false, false, true,
         "\r\n\r\nERROR: File Header 52H 49H 46H 46H should be 4DH 54H 68H 64H\r\n"},
    };
    for (const auto& c : cases) {
        // Eight zero bytes after the 14-byte header bring each input to 22 bytes, past the 15-byte
        // files that the later tests report as too short.
        const smf::HeaderSummary h = smf::summarizeHeader(c.bytes + std::string(8, '\0'));
        // Each expectation streams the case name so a failure names its header.
        EXPECT_EQ(h.midiFormat, c.format) << c.name;
        EXPECT_EQ(h.tracks, c.tracks) << c.name;
        EXPECT_EQ(h.timeFormat, c.timeFormat) << c.name;
        EXPECT_EQ(h.resolution, c.resolution) << c.name;
        EXPECT_EQ(h.convertTypeCaption, c.convertCaption) << c.name;
        EXPECT_EQ(h.tracksToMidiEnabled, c.tracksToMidi) << c.name;
        EXPECT_EQ(h.convertTypeEnabled, c.convertType) << c.name;
        EXPECT_EQ(h.toolsDisable, c.toolsDisable) << c.name;
        EXPECT_EQ(h.text, c.text) << c.name;
    }
}

// summarizeFile reads the file from disk. The format 0 song is 3 quarters long, 1.5 s, which the
// cut to whole seconds shows as "0:01".
TEST(FileSummary, WholeFile)
{
    TempHome home;
    // Format 0, 480 ticks, one note of 3 quarter notes plus: 1.5 s.
    const QString f0 = home.file(QStringLiteral("f0.mid"));
    ASSERT_TRUE(writeFile(f0, noteSong(0, 1, 1440)));
    smf::FileSummary s = smf::summarizeFile(f0);
    EXPECT_EQ(s.midiTime, "0:01");
    EXPECT_EQ(s.fileSize, "0 KB");
    EXPECT_TRUE(s.toolsEnabled);
    EXPECT_EQ(s.text, "");

    // Format 2: the header is fine, but the sequencer cannot play it.
    const QString f2 = home.file(QStringLiteral("f2.mid"));
    // The header of a format 2 file reads correctly, yet the play time is an error and the tools
    // go off.
    ASSERT_TRUE(writeFile(f2, noteSong(2, 2, 480)));
    s = smf::summarizeFile(f2);
    EXPECT_EQ(s.midiTime, "ERROR!");
    EXPECT_EQ(s.midiFormat, "MIDI File Format 2");
    EXPECT_FALSE(s.toolsEnabled);

    // 15 bytes: not read; the play time keeps what it showed.
    const QString shortFile = home.file(QStringLiteral("short.mid"));
    ASSERT_TRUE(writeFile(shortFile, noteSong(0, 1, 1).substr(0, 15)));
    // The second argument is the play time shown before. A file too short to read leaves it
    // unchanged and clears all four header labels.
    s = smf::summarizeFile(shortFile, "3:27");
    EXPECT_EQ(s.midiTime, "3:27");
    EXPECT_EQ(s.midiFormat + s.tracks + s.timeFormat + s.resolution, "");
    EXPECT_EQ(s.text, "This file is too short to be a MIDI file!");
    EXPECT_FALSE(s.toolsEnabled);

    // A file that does not exist is reported through `readable`, not through the text.
    s = smf::summarizeFile(home.file(QStringLiteral("missing.mid")));
    EXPECT_FALSE(s.readable);
}

// What the window builds from a file's first bytes and the player's answer.
TEST(FileSummary, FromTheHeadAndThePlayer)
{
    const std::string f1 = noteSong(1, 3, 480);
    // Only the first 64 bytes are passed while the size is the whole file's: the 77-byte song is
    // cut short, and the header fields come from the head alone.
    smf::FileSummary s = smf::summarizeHead(QStringLiteral("/m/a.mid"), f1.size(), f1.substr(0, 64));
    EXPECT_TRUE(s.toolsEnabled);
    EXPECT_TRUE(s.tracksToMidiEnabled);
    EXPECT_TRUE(s.convertTypeEnabled);
    EXPECT_FALSE(s.tooShort);
    // The cases show how applyPlayTime chooses: with both flags clear it formats the milliseconds,
    // with the first flag set (another song is playing) it shows "-:--", and with the second set
    // it shows "ERROR!".
    smf::applyPlayTime(s, {207000, false, false});
    EXPECT_EQ(s.midiTime, "3:27");
    smf::applyPlayTime(s, {0, true, false});   // another song plays
    EXPECT_EQ(s.midiTime, "-:--");
    smf::applyPlayTime(s, {0, false, true});
    EXPECT_EQ(s.midiTime, "ERROR!");
    EXPECT_TRUE(s.toolsEnabled);   // the player's failure counts at the end of the selection
    // Only playerFailed turns off the tools and both conversions; the error flag given to
    // applyPlayTime changes the text alone.
    smf::playerFailed(s);
    EXPECT_EQ(s.midiTime, "ERROR!");
    EXPECT_FALSE(s.toolsEnabled || s.tracksToMidiEnabled || s.convertTypeEnabled);

    // Too short: not read; play time and type caption stay as they were.
    s = smf::summarizeHead(QStringLiteral("/m/b.mid"), 15, std::string(15, 'M'),
                           smf::ShownBefore{"3:27", "KV PlugIn - &File type conversion: 1 to 0"});
    EXPECT_TRUE(s.tooShort);
    EXPECT_EQ(s.midiTime, "3:27");
    EXPECT_EQ(s.convertTypeCaption, "KV PlugIn - &File type conversion: 1 to 0");
    EXPECT_EQ(s.text, "This file is too short to be a MIDI file!");
    EXPECT_FALSE(s.toolsEnabled || s.tracksToMidiEnabled || s.convertTypeEnabled);

    // Long enough but unreadable: it says so, and nothing can be converted.
    s = smf::summarizeHead(QStringLiteral("/m/caf\u00e9.mid"), 4000, std::nullopt);
    // The é of the path comes back as the single byte 0xE9, so the error text holds the name in a
    // one-byte code page rather than in UTF-8.
    EXPECT_EQ(s.text, "\r\n\r\nERROR: Cannot open the file /m/caf\xe9.mid\r\n");
    EXPECT_FALSE(s.toolsEnabled || s.tracksToMidiEnabled || s.convertTypeEnabled);
    // The size still comes from the given 4000 bytes: 4000 / 1024 = 3.906, cut to "3.9 KB".
    EXPECT_EQ(s.fileSize, "3.9 KB");
}

// The command prints each window label as "name: text" on its own line, with the pane text last
// after "Text1:".
TEST(CliSummary, PrintsTheLabelsAsTheWindowShowsThem)
{
    TempHome home;
    const QString song = home.file(QStringLiteral("song.mid"));
    // Format 1, 3 tracks; 500000 us per quarter, 207 s = 414 quarter notes.
    ASSERT_TRUE(writeFile(song, noteSong(1, 3, 414 * 480)));
    // cli runs the command-line binary and collects its exit code and its standard output and
    // error as text.
    CliRun r = cli({QStringLiteral("summary"), song});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "lblFileSize: 0 KB\n"
                     "lblMidiTime: 3:27\n"
                     "lblMidiFormat: MIDI File Format 1\n"
                     "lblTracks:  2 Tracks\n"
                     "lblTimeFormat: Time synchronisation\n"
                     "lblResolution: 480 Ticks/Quarter-Note\n"
                     "menConvertType: KV PlugIn - &File type conversion: 1 to 0\n"
                     "tools: enabled\n"
                     "Text1:\n");

    const QString bad = home.file(QStringLiteral("bad.mid"));
    // The file has the wrong tag, format 0, one track and division 0x0060 = 96, and is padded to
    // 24 bytes so it counts as long enough to read.
    ASSERT_TRUE(writeFile(bad, "RIFF" + be32(6) + be16(0) + be16(1) + std::string("\x00\x60", 2) + std::string(10, '\0')));
    r = cli({QStringLiteral("summary"), bad});
    // Exit code 3 means the file was read but found damaged; a missing file gives 1 and a missing
    // argument gives 2.
    EXPECT_EQ(r.exitCode, 3) << r.err;   // read, but damaged
    EXPECT_EQ(r.out, "lblFileSize: 0 KB\n"
                     "lblMidiTime: ERROR!\n"
                     "lblMidiFormat: MIDI File Format 0\n"
                     "lblTracks: \n"
                     "lblTimeFormat: Time synchronisation\n"
                     "lblResolution: 96 Ticks/Quarter-Note\n"
                     "menConvertType: KV PlugIn - &File type conversion: 0 to 1\n"
                     "tools: disabled\n"
                     "Text1:\n"
                     "\r\n\r\nERROR: File Header 52H 49H 46H 46H should be 4DH 54H 68H 64H\r\n");

    const QString tiny = home.file(QStringLiteral("tiny.mid"));
    ASSERT_TRUE(writeFile(tiny, std::string(15, 'x')));
    r = cli({QStringLiteral("summary"), tiny});
    EXPECT_EQ(r.exitCode, 3);
    EXPECT_NE(r.out.find("lblMidiFormat: \n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("tools: disabled\nText1:\nThis file is too short to be a MIDI file!\n"), std::string::npos) << r.out;

    // With the information lock on, the pane holds the information report.
    ASSERT_TRUE(writeFile(home.file(QStringLiteral("Corvatune.ini")), "[Main]\r\n InfoLock = 1 \r\n[Info]\r\n Header = 1 \r\n"));
    r = cli({QStringLiteral("summary"), song});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_NE(r.out.find("Text1:\nMIDI File Format 1"), std::string::npos) << r.out;

    r = cli({QStringLiteral("summary"), home.file(QStringLiteral("missing.mid"))});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(cli({QStringLiteral("summary")}).exitCode, 2);
}

// A report that cannot be written (a full disk) is no success.
TEST(CliOutput, AWriteErrorIsReportedAndFails)
{
    // Writes to /dev/full fail with a full-disk error, which only some systems provide.
    if (!QFileInfo::exists(QStringLiteral("/dev/full")))
        GTEST_SKIP() << "no /dev/full on this system";
    TempHome home;
    const QString song = home.file(QStringLiteral("song.mid"));
    ASSERT_TRUE(writeFile(song, noteSong(1, 3, 480)));
    // The report has something to write.
    ASSERT_TRUE(writeFile(home.file(QStringLiteral("Corvatune.ini")), "[Info]\r\n Header = 1 \r\n"));
    for (const QStringList& args : {QStringList{QStringLiteral("summary"), song},
                                    QStringList{QStringLiteral("info"), song},
                                    QStringList{QStringLiteral("length"), song}}) {
        QProcess p;
        // Only standard output goes to the full device; standard error stays readable for the
        // message.
        p.setStandardOutputFile(QStringLiteral("/dev/full"));
        p.start(QDir(binDir()).filePath(QStringLiteral("corvatune-cli")), args);
        ASSERT_TRUE(p.waitForFinished(60000));
        // Each command must exit with 1 and name the write failure on standard error, even after
        // the file itself was read without trouble.
        EXPECT_EQ(p.exitCode(), 1) << args.first().toStdString();
        const QString err = QString::fromLocal8Bit(p.readAllStandardError());
        EXPECT_TRUE(err.contains(QStringLiteral("the output could not be written"))) << err.toStdString();
    }
}

// Each file gives one line: the milliseconds and the path, or "error", the path and a reason. The
// exit code is 1 if any file fails, even when others were printed. Here 960 ticks = 2 quarters =
// 1000 ms.
TEST(CliLength, MillisecondsPerFileAndErrors)
{
    TempHome home;
    const QString a = home.file(QStringLiteral("a.mid"));
    ASSERT_TRUE(writeFile(a, noteSong(0, 1, 960)));
    const QString b = home.file(QStringLiteral("b.mid"));
    ASSERT_TRUE(writeFile(b, "not midi at all, really"));
    CliRun r = cli({QStringLiteral("length"), a});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, "1000\t" + a.toStdString() + "\n");
    r = cli({QStringLiteral("length"), a, b});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, "1000\t" + a.toStdString() + "\nerror\t" + b.toStdString()
                         + "\tThe file is not a Standard MIDI File (it does not begin with an MThd header).\n");
    EXPECT_EQ(cli({QStringLiteral("length")}).exitCode, 2);

    // "-" takes the names from standard input, one a line (CR LF too) or
    // NUL-separated, and answers them in their order.
    const std::string expected = r.out;
    for (const QByteArray& names : {(a + QStringLiteral("\r\n") + b + QStringLiteral("\r\n")).toUtf8(),
                                    (a + QChar(0) + b + QChar(0)).toUtf8()}) {
        QProcess p;
        p.start(QDir(binDir()).filePath(QStringLiteral("corvatune-cli")), {QStringLiteral("length"), QStringLiteral("-")});
        ASSERT_TRUE(p.waitForStarted());
        p.write(names);
        // Closing the write channel gives the process end of input; without it the reader would
        // wait for more names.
        p.closeWriteChannel();
        ASSERT_TRUE(p.waitForFinished(60000));
        EXPECT_EQ(p.exitCode(), 1);
        EXPECT_EQ(p.readAllStandardOutput().toStdString(), expected);
    }
    // Names typed one by one: each answer comes before the next name.
    QProcess p;
    p.start(QDir(binDir()).filePath(QStringLiteral("corvatune-cli")), {QStringLiteral("length"), QStringLiteral("-")});
    ASSERT_TRUE(p.waitForStarted());
    // Standard input stays open here, so an answer can only arrive if each line is written and
    // flushed as soon as its name is read.
    p.write((a + QStringLiteral("\n")).toUtf8());
    std::string firstAnswer;
    // The loop reads until a whole line has arrived or no output comes for 30 s.
    while (firstAnswer.find('\n') == std::string::npos && p.waitForReadyRead(30000))
        firstAnswer += p.readAllStandardOutput().toStdString();
    EXPECT_EQ(firstAnswer, "1000\t" + a.toStdString() + "\n");
    p.closeWriteChannel();
    ASSERT_TRUE(p.waitForFinished(60000));
    // Only the good file was named, so the exit code is 0.
    EXPECT_EQ(p.exitCode(), 0);
}
