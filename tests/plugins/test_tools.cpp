// The four conversion tools, run as programs the way the plug-in runner
// runs them: "TOOL temp1.mid temp2.mid" in a folder, report on standard
// output. Every output must be a file the program's own reader takes, with
// the events and the play length the tool promises.
#include "support/testSupport.h"

#include "smf/playLength.h"
#include "smf/smfReader.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <tuple>

using namespace testsupport;

namespace {

// exitCode stays -1 when the tool did not finish within 30 seconds. report holds standard output
// byte for byte, with its CRLF line ends. output is empty unless the tool wrote temp2.mid.
struct ToolRun {
    int exitCode = -1;
    std::string report;
    std::optional<std::string> output;   // temp2.mid, when written
};

// Runs the tool in a fresh temporary folder that holds only temp1.mid, passing the relative names
// as its arguments. temp2.mid must be read before returning, because the folder and everything in
// it are removed when dir goes out of scope. A tool that could not start also leaves exitCode at
// -1.
ToolRun runTool(const char* tool, std::string_view input)
{
    QTemporaryDir dir;
    EXPECT_TRUE(writeFile(dir.filePath(QStringLiteral("temp1.mid")), input));
    QProcess p;
    p.setWorkingDirectory(dir.path());
    p.start(QDir(binDir()).filePath(QString::fromLatin1(tool)), {QStringLiteral("temp1.mid"), QStringLiteral("temp2.mid")});
    ToolRun r;
    if (!p.waitForFinished(30000))
        return r;
    r.exitCode = p.exitCode();
    const QByteArray out = p.readAllStandardOutput();
    r.report.assign(out.constData(), size_t(out.size()));
    if (QFile::exists(dir.filePath(QStringLiteral("temp2.mid"))))
        r.output = readFile(dir.filePath(QStringLiteral("temp2.mid")));
    return r;
}

// Every event of a file but End of Track, with its absolute time, sorted:
// two files with the same list play the same events at the same times.
using TimedEvent = std::tuple<uint64_t, uint8_t, uint8_t, std::string>;
// Ticks restart at zero on each track, and the tuples sort by tick, then status, meta type and
// data. That drops the track an event came from and its order among events of equal time, so a
// merge or split that keeps every event at its time gives an equal list. An unreadable header
// gives an empty list, and a bad track chunk ends the list after the tracks before it.
std::vector<TimedEvent> eventsOf(std::string_view file)
{
    std::vector<TimedEvent> events;
    smf::SmfReader reader(file);
    smf::SmfHeader header;
    std::string_view tag;
    if (!reader.readHeader(header, tag))
        return events;
    uint8_t running = 0;
    for (int t = 0; t < header.trackCount; ++t) {
        smf::TrackChunk chunk;
        if (reader.readTrack(chunk, tag) != smf::SmfReader::ChunkStatus::Ok)
            break;
        smf::EventReader er(chunk.data, running);
        smf::Event ev;
        uint64_t tick = 0;
        while (er.next(ev)) {
            tick += uint64_t(ev.delta);
            if (!ev.isEndOfTrack())
                events.emplace_back(tick, ev.status, ev.metaType, std::string(ev.data));
        }
    }
    std::sort(events.begin(), events.end());
    return events;
}

// Per track: the status bytes of its events and the tick of its End of Track.
struct TrackShape {
    std::vector<uint8_t> statuses;
    uint64_t endTick = 0;
    bool endsWithEndOfTrack = false;
};
// endsWithEndOfTrack is rewritten for every event, so it ends true only when the last event read
// is End of Track and closes the chunk exactly; bytes after it leave it false. endTick adds every
// delta, the End of Track's included, so it is the track's length in ticks.
std::vector<TrackShape> tracksOf(std::string_view file)
{
    std::vector<TrackShape> tracks;
    smf::SmfReader reader(file);
    smf::SmfHeader header;
    std::string_view tag;
    reader.readHeader(header, tag);
    uint8_t running = 0;
    for (int t = 0; t < header.trackCount; ++t) {
        smf::TrackChunk chunk;
        if (reader.readTrack(chunk, tag) != smf::SmfReader::ChunkStatus::Ok)
            break;
        TrackShape shape;
        smf::EventReader er(chunk.data, running);
        smf::Event ev;
        while (er.next(ev)) {
            shape.endTick += uint64_t(ev.delta);
            shape.endsWithEndOfTrack = ev.isEndOfTrack() && er.position() == chunk.data.size();
            if (!ev.isEndOfTrack())
                shape.statuses.push_back(ev.status);
        }
        tracks.push_back(shape);
    }
    return tracks;
}

// The format word sits at bytes 8 and 9, after "MThd" and the four-byte header length, so the file
// must be at least 10 bytes long.
uint16_t formatOf(std::string_view file)
{
    return smf::be16(file.substr(8, 2));
}

// A file the timing reader refuses fails the test here, but its lengthMs is still returned, so the
// caller's comparison runs too.
int64_t lengthMs(std::string_view file)
{
    const smf::SongTiming t = smf::readSongTiming(file);
    EXPECT_TRUE(t.ok) << t.error;
    return t.lengthMs;
}

// A format 0 song at 96 ticks per quarter: tempo, signatures, a name and a
// lyric, a GM reset, notes on three channels written with running status,
// and an End of Track a while after the last note.
std::string format0Song()
{
    // Channel messages use channel 0 (0xC0, 0x90, 0x80), channel 9 (0xC9, 0x99, 0x89) and channel
    // 2 (0x92, 0x82). That is why the split gives three channel tracks in the order 0, 2, 9. The
    // second note-on and the note-off of key 64 use running status.
    const std::string events = meta(0, 0x03, "Song") + meta(0, 0x51, bytes({0x07, 0xA1, 0x20}))
        + meta(0, 0x58, bytes({4, 2, 24, 8})) + meta(0, 0x59, bytes({0, 0}))
        + bytes({0x00, 0xF0, 0x05, 0x7E, 0x7F, 0x09, 0x01, 0xF7})   // GM reset
        + bytes({0x00, 0xC0, 0x05, 0x00, 0xC9, 0x00})              // programs on channels 1 and 10
        + bytes({0x00, 0x90, 60, 100, 0x00, 64, 100})              // running status
        + bytes({0x00, 0x99, 36, 120}) + meta(0x30, 0x05, "la")
        + bytes({0x30, 0x89, 36, 0, 0x00, 0x92, 67, 80})
        + meta(0x10, 0x51, bytes({0x06, 0x1A, 0x80}))              // tempo change mid-song
        + bytes({0x50, 0x80, 60, 0, 0x00, 64, 0, 0x00, 0x82, 67, 0});
    // The End of Track comes 200 ticks after the last note-off, so a conversion that dropped that
    // gap would change the play length.
    return smfHeader(0, 1, 0, 96) + smfTrack(events + endOfTrack(200));
}

} // namespace

// Both directions are checked against the original song's events and length, not only against the
// step before, so a loss anywhere in the round trip shows.
TEST(Tools, TypeConversionsKeepEveryEventAndThePlayLength)
{
    const std::string song0 = format0Song();
    const ToolRun to1 = runTool("doru0zi1", song0);
    ASSERT_EQ(to1.exitCode, 0) << to1.report;
    ASSERT_TRUE(to1.output);
    EXPECT_EQ(to1.report, "temp1.mid: converted from format 0 to format 1: a conductor track and 3 channel tracks\r\n");
    EXPECT_EQ(formatOf(*to1.output), 1);
    EXPECT_EQ(eventsOf(*to1.output), eventsOf(song0));
    EXPECT_EQ(lengthMs(*to1.output), lengthMs(song0));

    // Conductor first without channel messages, then one track per channel
    // in channel order; every track ends where the song ends.
    const std::vector<TrackShape> tracks = tracksOf(*to1.output);
    ASSERT_EQ(tracks.size(), 4u);
    // The conductor track may hold only meta and system exclusive events, status 0xF0 or above.
    for (uint8_t s : tracks[0].statuses)
        EXPECT_GE(s, 0xF0);
    const int channels[] = {0, 2, 9};
    for (int i = 1; i < 4; ++i) {
        ASSERT_FALSE(tracks[size_t(i)].statuses.empty());
        for (uint8_t s : tracks[size_t(i)].statuses)
            EXPECT_EQ(s & 0x0F, channels[i - 1]) << "track " << i;
    }
    // Every track, the conductor included, must close with End of Track at the conductor's end
    // tick, so no track ends before the song.
    for (const TrackShape& t : tracks) {
        EXPECT_TRUE(t.endsWithEndOfTrack);
        EXPECT_EQ(t.endTick, tracks[0].endTick);
    }

    const ToolRun back = runTool("dero1ze0", *to1.output);
    ASSERT_EQ(back.exitCode, 0) << back.report;
    ASSERT_TRUE(back.output);
    EXPECT_EQ(formatOf(*back.output), 0);
    EXPECT_EQ(tracksOf(*back.output).size(), 1u);
    EXPECT_EQ(eventsOf(*back.output), eventsOf(song0));
    EXPECT_EQ(lengthMs(*back.output), lengthMs(song0));

    // A real multi-track song, 1 -> 0 -> 1.
    const std::string real = readFile(dataDir() + QStringLiteral("/music003.mid"));
    const ToolRun to0 = runTool("dero1ze0", real);
    ASSERT_TRUE(to0.output) << to0.report;
    EXPECT_EQ(to0.report, "temp1.mid: converted from format 1 to format 0: 9 tracks merged into one\r\n");
    EXPECT_EQ(eventsOf(*to0.output), eventsOf(real));
    EXPECT_EQ(lengthMs(*to0.output), lengthMs(real));
    // Only events and length are compared after 1 -> 0 -> 1, since the new tracks are grouped by
    // channel rather than as in the data file.
    const ToolRun again = runTool("doru0zi1", *to0.output);
    ASSERT_TRUE(again.output) << again.report;
    EXPECT_EQ(eventsOf(*again.output), eventsOf(real));
    EXPECT_EQ(lengthMs(*again.output), lengthMs(real));
}

TEST(Tools, TypeConversionReadsEveryChunkLayout)
{
    // The layouts are format 1: merged into format 0 each gives the same
    // song. Chunks of unknown types are kept, the extra header bytes are not.
    const std::vector<SongLayout> layouts = songLayouts();
    // The first layout's merged output is the reference every layout must match.
    const ToolRun plain = runTool("dero1ze0", layouts.front().bytes);
    ASSERT_TRUE(plain.output) << plain.report;
    EXPECT_EQ(lengthMs(*plain.output), 1000);
    for (const SongLayout& layout : layouts) {
        const ToolRun r = runTool("dero1ze0", layout.bytes);
        ASSERT_EQ(r.exitCode, 0) << layout.name << ": " << r.report;
        ASSERT_TRUE(r.output) << layout.name;
        EXPECT_EQ(eventsOf(*r.output), eventsOf(*plain.output)) << layout.name;
        EXPECT_EQ(lengthMs(*r.output), 1000) << layout.name;
        // A layout with a "Junk" chunk of length 5 must keep that chunk, its body "12345"
        // included, in the output, and a layout without one must not gain it.
        const bool junk = layout.bytes.find("Junk" + be32(5)) != std::string::npos;
        EXPECT_EQ(r.output->find("Junk" + be32(5) + "12345") != std::string::npos, junk) << layout.name;
    }
}

// All three tracks have an event at tick 10. The merged track lists them in track order, with
// delta 0 after the first. Its End of Track is at tick 60, the latest end among the tracks
// (10+50), not the first track's at 10 or the second's at 15.
TEST(Tools, MergeKeepsTrackOrderAtEqualTimes)
{
    const std::string song = smfHeader(1, 3, 0, 96) + smfTrack(meta(10, 0x06, "A") + endOfTrack())
        + smfTrack(bytes({10, 0x90, 60, 1}) + endOfTrack(5)) + smfTrack(bytes({10, 0x91, 60, 1}) + endOfTrack(50));
    const ToolRun r = runTool("dero1ze0", song);
    ASSERT_TRUE(r.output);
    EXPECT_EQ(*r.output, smfHeader(0, 1, 0, 96)
                             + smfTrack(meta(10, 0x06, "A") + bytes({0, 0x90, 60, 1, 0, 0x91, 60, 1}) + endOfTrack(50)));
}

// A refusal exits with 1, writes one report line naming the file and the reason, and writes no
// temp2.mid. The last two rows point to zaruvoz for files it can mend. The cut-short row declares
// a 100-byte track but supplies only two bytes.
TEST(Tools, TypeConversionsRefuseWhatTheyCannotConvert)
{
    const struct {
        const char* label;
        const char* tool;
        std::string input;
        const char* report;
    } rows[] = {
        {"format 1 to doru0zi1", "doru0zi1", smfHeader(1, 1, 0, 96) + smfTrack(endOfTrack()),
         "temp1.mid: is a format 1 file; only format 0 files are converted to format 1\r\n"},
        {"format 2 to doru0zi1", "doru0zi1", smfHeader(2, 1, 0, 96) + smfTrack(endOfTrack()),
         "temp1.mid: is a format 2 file; only format 0 files are converted to format 1\r\n"},
        {"format 0 to dero1ze0", "dero1ze0", smfHeader(0, 1, 0, 96) + smfTrack(endOfTrack()),
         "temp1.mid: is a format 0 file; only format 1 files are converted to format 0\r\n"},
        {"not MIDI", "dero1ze0", "RIFF and more bytes",
         "temp1.mid: is not a Standard MIDI File (it does not begin with an MThd header); "
         "nothing converted (zaruvoz can repair it)\r\n"},
        {"cut short", "doru0zi1", smfHeader(0, 1, 0, 96) + "MTrk" + be32(100) + "\x00\x90",
         "temp1.mid: ends inside track 1 (shorter than its declared length); nothing converted (zaruvoz can repair it)\r\n"},
    };
    for (const auto& row : rows) {
        const ToolRun r = runTool(row.tool, row.input);
        EXPECT_EQ(r.exitCode, 1) << row.label;
        EXPECT_EQ(r.report, row.report) << row.label;
        EXPECT_FALSE(r.output) << row.label;
    }
}

// For each damaged variant of this two-track song, zaruvoz must exit 0, report its repairs, and
// write a file the timing reader accepts, with the expected events and every track closed by End
// of Track.
TEST(Tools, RepairMendsEachKindOfError)
{
    // The good song the damaged files are made from: two tracks.
    const std::string conductor = meta(0, 0x51, bytes({0x07, 0xA1, 0x20})) + endOfTrack(96);
    const std::string notes = bytes({0x00, 0xC0, 0x05, 0x00, 0x90, 60, 100, 0x60, 0x80, 60, 0});
    const std::string good = smfHeader(1, 2, 0, 96) + smfTrack(conductor) + smfTrack(notes + endOfTrack());
    const std::vector<TimedEvent> all = eventsOf(good);
    // The same without the note-off (for the cut-off last event).
    const std::vector<TimedEvent> withoutNoteOff = eventsOf(
        smfHeader(1, 2, 0, 96) + smfTrack(conductor) + smfTrack(bytes({0x00, 0xC0, 0x05, 0x00, 0x90, 60, 100}) + endOfTrack()));

    const std::string notesChunkBody = notes + endOfTrack();
    // The rows cover chunk lengths that are too small, too large or past the end, and a missing
    // End of Track. They also cover header track counts of 3 and 1 for two tracks, and a note-off
    // cut after its key, which is dropped, making two repairs. Further rows hold an 8-byte delta
    // time, data bytes before any status, junk around chunks, a missing or mis-sized header, and
    // two zero bytes after End of Track.
    const struct {
        const char* label;
        std::string input;
        const char* summary;   // the line before "contains errors."
        std::vector<TimedEvent> events;
    } rows[] = {
        {"chunk length too small", smfHeader(1, 2, 0, 96) + smfTrack(conductor) + "MTrk" + be32(5) + notesChunkBody,
         "repaired 1 error: wrong chunk length", all},
        {"chunk length too large", smfHeader(1, 2, 0, 96) + "MTrk" + be32(200) + conductor + smfTrack(notesChunkBody),
         "repaired 1 error: wrong chunk length", all},
        {"chunk length past the end", smfHeader(1, 2, 0, 96) + smfTrack(conductor) + "MTrk" + be32(9999) + notesChunkBody,
         "repaired 1 error: wrong chunk length", all},
        {"missing End of Track", smfHeader(1, 2, 0, 96) + smfTrack(conductor) + smfTrack(notes),
         "repaired 1 error: missing End of Track", all},
        {"header announces 3 tracks", smfHeader(1, 3, 0, 96) + smfTrack(conductor) + smfTrack(notesChunkBody),
         "repaired 1 error: wrong track count", all},
        {"header announces 1 track", smfHeader(1, 1, 0, 96) + smfTrack(conductor) + smfTrack(notesChunkBody),
         "repaired 1 error: wrong track count", all},
        {"truncated last event", smfHeader(1, 2, 0, 96) + smfTrack(conductor)
                                     + smfTrack(bytes({0x00, 0xC0, 0x05, 0x00, 0x90, 60, 100, 0x60, 0x80, 60})),
         "repaired 2 errors: truncated last event, missing End of Track", withoutNoteOff},
        // A delta time of 2^56 - 1 ticks, which no tool can read: set to 0.
        {"delta time out of range", smfHeader(1, 2, 0, 96) + smfTrack(conductor)
                                        + smfTrack(bytes({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 0xFF, 0x01, 0x00}) + notesChunkBody),
         "repaired 1 error: times out of range",
         eventsOf(smfHeader(1, 2, 0, 96) + smfTrack(conductor) + smfTrack(bytes({0x00, 0xFF, 0x01, 0x00}) + notesChunkBody))},
        {"data before the first status byte", smfHeader(1, 2, 0, 96) + smfTrack(conductor)
                                                  + smfTrack(bytes({0x00, 0x05, 0x07}) + notesChunkBody),
         "repaired 1 error: data before the first status byte", all},
        {"junk between chunks", smfHeader(1, 2, 0, 96) + smfTrack(conductor) + bytes({0, 0, 0x13, 0x37}) + smfTrack(notesChunkBody),
         "repaired 1 error: junk between chunks", all},
        {"junk before the header", std::string("RIFF\x10\0\0\0RMIDdata", 16) + good, "repaired 1 error: junk before the header", all},
        {"junk after the last chunk", good + "\r\n", "repaired 1 error: junk after the last chunk", all},
        {"missing header", smfTrack(conductor) + smfTrack(notesChunkBody), "repaired 1 error: missing header", all},
        {"header length 8", "MThd" + be32(8) + be16(1) + be16(2) + bytes({0, 96}) + smfTrack(conductor) + smfTrack(notesChunkBody),
         "repaired 1 error: wrong header length", all},
        {"header cut short by the first track", "MThd" + be32(2) + be16(1) + smfTrack(conductor) + smfTrack(notesChunkBody),
         "repaired 1 error: wrong header length", all},
        {"header of length 6 cut short", "MThd" + be32(6) + be16(1) + be16(2) + smfTrack(conductor) + smfTrack(notesChunkBody),
         "repaired 1 error: wrong header length", all},
        {"bytes after End of Track", smfHeader(1, 2, 0, 96) + smfTrack(conductor) + smfTrack(notesChunkBody + std::string(2, '\0')),
         "repaired 1 error: bytes after End of Track", all},
    };
    for (const auto& row : rows) {
        const ToolRun r = runTool("zaruvoz", row.input);
        EXPECT_EQ(r.exitCode, 0) << row.label;
        // Only the start of the report is fixed: the summary line, the "contains errors." line and
        // the file name that opens the line after them.
        const std::string expectStart = std::string("temp1.mid: ") + row.summary + "\r\ntemp1.mid contains errors.\r\ntemp1.mid: ";
        EXPECT_EQ(r.report.substr(0, expectStart.size()), expectStart) << row.label << "\n" << r.report;
        ASSERT_TRUE(r.output) << row.label;
        const smf::SongTiming timing = smf::readSongTiming(*r.output);
        EXPECT_TRUE(timing.ok) << row.label << ": " << timing.error;
        EXPECT_EQ(eventsOf(*r.output), row.events) << row.label;
        for (const TrackShape& t : tracksOf(*r.output))
            EXPECT_TRUE(t.endsWithEndOfTrack) << row.label;
        // The repaired file is whole: checked again, nothing is left to mend.
        EXPECT_EQ(runTool("zaruvoz", *r.output).report, "temp1.mid is ok\r\n") << row.label;
    }
}

// A good file gets the one-line ok report and no temp2.mid. The loop's inputs are an empty file,
// plain text, a header announcing no tracks, and a track chunk whose length field stops after two
// bytes. Each must report no MIDI data and write nothing; their exit codes are not checked.
TEST(Tools, RepairOfAGoodFileAndOfAFileWithoutMidiData)
{
    const std::string real = readFile(dataDir() + QStringLiteral("/04-FrereJacques.mid"));
    ToolRun r = runTool("zaruvoz", real);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.report, "temp1.mid is ok\r\n");
    EXPECT_FALSE(r.output);

    for (const std::string& input : {std::string(), std::string("just some text\r\n"), smfHeader(1, 0, 0, 96),
                                     smfHeader(1, 1, 0, 96) + "MTrk" + bytes({0, 0})}) {
        r = runTool("zaruvoz", input);
        EXPECT_EQ(r.report, "temp1.mid: No midi data found\r\n");
        EXPECT_FALSE(r.output);
    }
}

// The first note at tick 256 is 256/192 s = 1333 ms in, so every time moves back 256 ticks. The
// song ended at the conductor's tick 2000 (300+1700) and the last note-off is at 640, so 1360
// ticks = 7083 ms go from the end. The mark moves from 300 to 44, events before the first note go
// to 0, and the controller reset at 768 is pulled back to the note-off at 384. 384 ticks are 2000
// ms.
TEST(Tools, TrimMovesTheFirstNoteToZeroAndEndsWithTheLastNote)
{
    // 96 ticks per quarter at 120 bpm: 192 ticks are one second.
    const std::string conductor = meta(0, 0x51, bytes({0x07, 0xA1, 0x20})) + meta(300, 0x06, "mark") + endOfTrack(1700);
    const std::string notes = bytes({0x00, 0xC0, 0x05})          // program at 0
        + bytes({0x64, 0xB0, 7, 100})                            // volume at 100
        + bytes({0x81, 0x1C, 0x90, 60, 100})                     // first note at 256
        + bytes({0x83, 0x00, 0x80, 60, 0})                       // ends at 640
        + bytes({0x81, 0x00, 0xB0, 121, 0})                      // controller reset at 768
        + endOfTrack(100);
    const std::string song = smfHeader(1, 2, 0, 96) + smfTrack(conductor) + smfTrack(notes);
    const ToolRun r = runTool("dedurara", song);
    ASSERT_EQ(r.exitCode, 0) << r.report;
    ASSERT_TRUE(r.output);
    EXPECT_EQ(r.report, "temp1.mid: removed 1333 ms of silence at the start and 7083 ms at the end\r\n");
    const std::string expected = smfHeader(1, 2, 0, 96)
        + smfTrack(meta(0, 0x51, bytes({0x07, 0xA1, 0x20})) + meta(44, 0x06, "mark") + endOfTrack(340))
        + smfTrack(bytes({0x00, 0xC0, 0x05, 0x00, 0xB0, 7, 100, 0x00, 0x90, 60, 100, 0x83, 0x00, 0x80, 60, 0,
                          0x00, 0xB0, 121, 0})
                   + endOfTrack());
    EXPECT_EQ(*r.output, expected);
    EXPECT_EQ(lengthMs(*r.output), 2000);

    // A song without notes is refused with exit code 1 and no output, even though it holds 500
    // ticks of silence.
    const ToolRun silent = runTool("dedurara", smfHeader(0, 1, 0, 96) + smfTrack(bytes({0, 0xC0, 5}) + endOfTrack(500)));
    EXPECT_EQ(silent.exitCode, 1);
    EXPECT_EQ(silent.report, "temp1.mid: contains no notes; nothing to trim\r\n");
    EXPECT_FALSE(silent.output);
}

// A usage error exits with 2 and is written to standard error. A missing input exits with 1 and is
// reported on standard output like the other refusals. The second start runs in an empty temporary
// folder, so temp1.mid is absent.
TEST(Tools, WrongArgumentsAndUnreadableInput)
{
    QProcess p;
    p.start(QDir(binDir()).filePath(QStringLiteral("zaruvoz")), {QStringLiteral("only-one")});
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 2);
    EXPECT_TRUE(p.readAllStandardError().startsWith("Usage: zaruvoz INPUT OUTPUT"));

    QTemporaryDir dir;
    p.setWorkingDirectory(dir.path());
    p.start(QDir(binDir()).filePath(QStringLiteral("dedurara")), {QStringLiteral("temp1.mid"), QStringLiteral("temp2.mid")});
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 1);
    EXPECT_EQ(p.readAllStandardOutput(), "temp1.mid: cannot be read: no such file\r\n");
}
