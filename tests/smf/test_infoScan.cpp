/*
 * Checks the scan that turns a Standard MIDI File into a text report of its header and selected
 * meta events, with CRLF line breaks and error and alert flags. Most tests build files in memory
 * with the support helpers and pass them through infoScanBytes using the local scan wrapper. Two
 * tests read real files from disk with infoScan. Settings usually start from allOff, and each case
 * turns on only what it checks, so an expected report holds just those lines. Table rows carry a
 * name, and that name is streamed into every failure message.
 */
#include "smf/infoScan.h"
#include "smf/smfReader.h"
#include "support/testSupport.h"

#include <QDir>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace testsupport;
using smf::InfoSettings;

namespace {

// A path that the test environment does not have. It is given as the keys argument so that no scan
// depends on a file on disk for it.
const QString kNoKeys = QStringLiteral("/nonexistent/CVT Copyright.txt");

// Runs the in-memory scan with progress silenced. Settings default to InfoSettings() and keys
// default to kNoKeys.
smf::InfoResult scan(std::string_view file, const InfoSettings& s = InfoSettings(), const QString& keys = kNoKeys)
{
    return smf::infoScanBytes(file, s, silentProgress(), keys);
}

// A format 1 file: an empty arrangement track, then one track with `events`.
std::string oneTrack(const std::string& events)
{
    // Format 1 with two chunks and 96 ticks per quarter. Track 0 is left empty, so every event
    // lands in track 1, which is why the text reports below start with kHeading1.
    return smfHeader(1, 2, 0, 96) + smfTrack(endOfTrack()) + smfTrack(events + endOfTrack());
}

// Starts from allOff so the lambda switches on exactly the options a case names and nothing else
// leaks into the report.
InfoSettings with(std::function<void(InfoSettings&)> change)
{
    InfoSettings s = InfoSettings::allOff();
    change(s);
    return s;
}

// Precedes the first text-style line collected for track 1. Tempo, channel prefix, SMPTE and time
// signature lines appear without it.
const std::string kHeading1 = "\r\n\r\n**** Track 1 ****";

} // namespace

TEST(InfoScan, MetaEventLines)
{
    // An error case expects the report to be the chunk-length error for chunk 1. A zero or short
    // tempo breaks the track only when tempo reporting is on. The fixed-order case shows that
    // output follows category order, not event order. The failure case shows the error placed
    // before the lines already collected, and that events after the bad one are never read.
    const struct {
        const char* name;
        std::string events;
        InfoSettings settings;
        std::string report;
        bool error;
    } cases[] = {
        {"tempo 120", meta(0, 0x51, bytes({0x07, 0xA1, 0x20})), with([](auto& s) { s.tempo = true; }),
         "\r\nSet tempo:  120 BPM", false},
        {"tempo 150", meta(0, 0x51, bytes({0x06, 0x1A, 0x80})), with([](auto& s) { s.tempo = true; }),
         "\r\nSet tempo:  150 BPM", false},
        {"tempo 85.7 cut, not rounded", meta(0, 0x51, bytes({0x0A, 0xAE, 0x60})),
         with([](auto& s) { s.tempo = true; }), "\r\nSet tempo:  85.7 BPM", false},
        {"tempo zero breaks the track", meta(0, 0x51, bytes({0, 0, 0})), with([](auto& s) { s.tempo = true; }),
         smf::chunkLengthText(1), true},
        {"tempo too short breaks the track", meta(0, 0x51, bytes({0x07, 0xA1})),
         with([](auto& s) { s.tempo = true; }), smf::chunkLengthText(1), true},
        {"tempo zero unnoticed when not reported", meta(0, 0x51, bytes({0, 0, 0})), InfoSettings::allOff(), "",
         false},
        {"channel prefix", meta(0, 0x20, bytes({0x09})), with([](auto& s) { s.channelPrefix = true; }),
         "\r\nMIDI channel prefix: Channel 10", false},
        {"channel prefix without data", meta(0, 0x20, ""), with([](auto& s) { s.channelPrefix = true; }),
         smf::chunkLengthText(1), true},
        {"time signature", meta(0, 0x58, bytes({0x06, 0x03, 0x18, 0x08})),
         with([](auto& s) { s.timeSig = true; }), "\r\nTime signature: 6/8", false},
        {"smpte offset", meta(0, 0x54, bytes({0x61, 0x02, 0x03, 0x04, 0x05})),
         with([](auto& s) { s.smpte = true; }), "\r\nSMPTE offset: 97 hrs, 2 min, 3 sec, 4.5 frames", false},
        {"smpte offset too short", meta(0, 0x54, bytes({1, 2, 3, 4})), with([](auto& s) { s.smpte = true; }),
         smf::chunkLengthText(1), true},
        {"copyright", meta(0, 0x02, "(c) 1999"), with([](auto& s) { s.copyright = true; }),
         kHeading1 + "\r\nCopyright notice: (c) 1999", false},
        {"track name", meta(0, 0x03, "Bass"), with([](auto& s) { s.tracks = true; }),
         kHeading1 + "\r\nTrack name: Bass", false},
        {"instrument", meta(0, 0x04, "Fretless"), with([](auto& s) { s.instruments = true; }),
         kHeading1 + "\r\nInstrument name: Fretless", false},
        {"marker", meta(0, 0x06, "Verse"), with([](auto& s) { s.markers = true; }),
         kHeading1 + "\r\nMarker: Verse", false},
        {"cue point", meta(0, 0x07, "Bang"), with([](auto& s) { s.cuePoints = true; }),
         kHeading1 + "\r\nCue point: Bang", false},
        {"lyrics run together until a line break", meta(0, 0x05, "abc") + meta(0, 0x05, "de\r"),
         with([](auto& s) { s.lyrics = true; }), kHeading1 + "\r\nLyric:  abcde\r\nLyric:  ", false},
        {"a lone line feed lyric adds nothing", meta(0, 0x05, "\n"), with([](auto& s) { s.lyrics = true; }), "",
         false},
        {"text bytes are kept", meta(0, 0x01, bytes({'a', 0xE9, 0x00, 0xFF, 'z'})),
         with([](auto& s) { s.text = true; }), kHeading1 + "\r\nText event: a" + bytes({0xE9, 0x00, 0xFF, 'z'}),
         false},
        {"everything off", meta(0, 0x03, "Bass") + meta(0, 0x51, bytes({0x07, 0xA1, 0x20})),
         InfoSettings::allOff(), "", false},
        {"buffers in their fixed order",
         meta(0, 0x58, bytes({4, 2, 24, 8})) + meta(0, 0x51, bytes({0x07, 0xA1, 0x20})) + meta(0, 0x07, "C")
             + meta(0, 0x06, "M") + meta(0, 0x01, "T") + meta(0, 0x04, "I") + meta(0, 0x03, "N")
             + meta(0, 0x05, "L") + meta(0, 0x02, "R") + meta(0, 0x20, bytes({0}))
             + meta(0, 0x54, bytes({0, 0, 0, 0, 0})),
         with([](auto& s) { s = InfoSettings::allOn(); s.header = false; }),
         kHeading1
             + "\r\nCopyright notice: R\r\nLyric:  L\r\nTrack name: N\r\nInstrument name: I\r\nText event: T"
               "\r\nMarker: M\r\nCue point: C\r\nMIDI channel prefix: Channel 1\r\nSet tempo:  120 BPM"
               "\r\nSMPTE offset: 0 hrs, 0 min, 0 sec, 0.0 frames\r\nTime signature: 4/4",
         false},
        {"a failure shows the error first, then what was collected",
         meta(0, 0x03, "Bass") + meta(0, 0x51, bytes({0, 0, 0})) + meta(0, 0x03, "never"),
         with([](auto& s) { s.tracks = true; s.tempo = true; }),
         kHeading1 + smf::chunkLengthText(1) + "\r\nTrack name: Bass", true},
    };
    for (const auto& c : cases) {
        const smf::InfoResult r = scan(oneTrack(c.events), c.settings);
        EXPECT_EQ(r.report, c.report) << c.name;
        EXPECT_EQ(r.error, c.error) << c.name;
        // No case here raises an alert, whether or not it fails.
        EXPECT_FALSE(r.alert) << c.name;
    }
}

TEST(InfoScan, HeaderLinesAndTrackHeadings)
{
    // The header and track names are reported, so headings and arrangement names show. Tempo is on
    // so a track holding only a tempo can be checked.
    const InfoSettings s = with([](auto& s) { s.header = true; s.tracks = true; s.tempo = true; });
    {   // Format 0, one track: "." alone, no heading, arrangement name.
        // Format 0 gives "Format 0." with no track count, and track 0's name is labelled an
        // arrangement name.
        const std::string file = smfHeader(0, 1, 0, 96) + smfTrack(meta(0, 0x03, "Song") + endOfTrack());
        EXPECT_EQ(scan(file, s).report,
                  "MIDI File Format 0.\r\nTime synchronisation with a resolution of 96 ticks per quarter-note.\r\n"
                  "\r\nArrangement name: Song");
    }
    {   // Format 1, two tracks; the second track's name under its heading.
        // Division bytes 01h E0h give 480 ticks per quarter. The count excludes the arrangement
        // track: 2 chunks make "1 track".
        const std::string file = smfHeader(1, 2, 0x01, 0xE0) + smfTrack(endOfTrack())
            + smfTrack(meta(0, 0x03, "Lead") + endOfTrack());
        EXPECT_EQ(scan(file, s).report,
                  "MIDI File Format 1 containing 1 track.\r\n"
                  "Time synchronisation with a resolution of 480 ticks per quarter-note.\r\n"
                  + kHeading1 + "\r\nTrack name: Lead");
    }
    {   // 17 chunks, SMPTE division; a track with only a tempo gets no heading.
        // 17 chunks give 16 tracks. A division whose high byte has its top bit set is SMPTE time,
        // reported as "Frame synchronisation" with no resolution.
        std::string file = smfHeader(1, 17, 0xE7, 0x28);
        for (int i = 0; i < 16; ++i)
            file += smfTrack(endOfTrack());
        file += smfTrack(meta(0, 0x51, bytes({0x07, 0xA1, 0x20})) + endOfTrack());
        EXPECT_EQ(scan(file, s).report,
                  "MIDI File Format 1 containing 16 tracks.\r\nFrame synchronisation\r\n\r\nSet tempo:  120 BPM");
    }
    {   // Track count 0: track 0 is read all the same.
        // A header count of zero does not stop the scan from reading the chunk that follows.
        const std::string file = smfHeader(1, 0, 0, 96) + smfTrack(meta(0, 0x03, "Only") + endOfTrack());
        EXPECT_EQ(scan(file, with([](auto& s) { s.tracks = true; })).report, "\r\nArrangement name: Only");
    }
}

TEST(InfoScan, FileErrors)
{
    // Header lines are on so cases that fail after the header show it before the error.
    const InfoSettings s = with([](auto& s) { s.header = true; s.tracks = true; });
    // One complete track naming itself "A", reused wherever a valid track is needed.
    const std::string good = smfTrack(meta(0, 0x03, "A") + endOfTrack());
    // An error found before or in the header leaves only the error text. Errors after it follow
    // the header lines and any names already collected. The chunk-length number is the chunk being
    // read: 0 for the header and 2 for the absent third track.
    const struct {
        const char* name;
        std::string file;
        std::string report;
    } cases[] = {
        {"not a MIDI file", "RIFF" + be32(100) + std::string(20, 'x'), smf::headerMismatchText("RIFF")},
        {"wrong type", smfHeader(3, 1, 0, 96) + good, smf::wrongTypeReportText()},
        {"empty file", "", smf::chunkLengthText(0)},
        {"ends inside the tag", "MTh", smf::chunkLengthText(0)},
        {"ends inside the header", "MThd" + be32(6) + be16(1), smf::chunkLengthText(0)},
        {"ends before the first track", smfHeader(1, 2, 0, 96), "MIDI File Format 1 containing 1 track.\r\n"
             "Time synchronisation with a resolution of 96 ticks per quarter-note.\r\n" + smf::chunkLengthText(0)},
        {"header longer than the file", "MThd" + be32(100) + be16(0) + be16(1) + bytes({0, 96}) + good,
         smf::chunkLengthText(0)},
        {"unknown chunk longer than the file before the track", smfHeader(0, 1, 0, 96) + "Junk" + be32(1000) + good,
         "MIDI File Format 0.\r\nTime synchronisation with a resolution of 96 ticks per quarter-note.\r\n"
             + smf::trackMismatchText(0, "Junk")},
        {"missing track", smfHeader(1, 3, 0, 96) + good + good,
         "MIDI File Format 1 containing 2 tracks.\r\n"
         "Time synchronisation with a resolution of 96 ticks per quarter-note.\r\n"
         "\r\nArrangement name: A" + kHeading1 + "\r\nTrack name: A" + smf::chunkLengthText(2)},
        {"track longer than the file", smfHeader(1, 2, 0, 96) + good + "MTrk" + be32(1000) + endOfTrack(),
         "MIDI File Format 1 containing 1 track.\r\n"
         "Time synchronisation with a resolution of 96 ticks per quarter-note.\r\n"
         "\r\nArrangement name: A" + smf::chunkLengthText(1)},
    };
    for (const auto& c : cases) {
        const smf::InfoResult r = scan(c.file, s);
        EXPECT_EQ(r.report, c.report) << c.name;
        // Every case here sets the error flag.
        EXPECT_TRUE(r.error) << c.name;
    }
}

TEST(InfoScan, EveryTruncationIsReportedWithoutReadingPastTheEnd)
{
    const std::string full = smfHeader(1, 2, 0, 96)
        + smfTrack(meta(0, 0x03, "Song") + meta(0, 0x51, bytes({0x07, 0xA1, 0x20})) + endOfTrack())
        + smfTrack(bytes({0x00, 0x90, 0x3C, 0x64}) + meta(0, 0x05, "la") + meta(0, 0x54, bytes({1, 2, 3, 4, 5}))
                   + meta(0, 0x58, bytes({3, 2, 24, 8})) + endOfTrack());
    // The untruncated file must scan without error, so each failure below comes from the cut
    // alone.
    EXPECT_FALSE(scan(full, InfoSettings::allOn()).error);
    // Each prefix length from 0 to one byte short of the full file, covering cuts inside tags,
    // lengths, delta times and event data.
    for (size_t n = 0; n < full.size(); ++n) {
        // Copies the prefix into its own buffer rather than viewing `full`, whose following bytes
        // would still hold valid data for an over-read to find.
        std::vector<char> buf(full.begin(), full.begin() + std::ptrdiff_t(n));
        const smf::InfoResult r = scan(std::string_view(buf.data(), n), InfoSettings::allOn());
        EXPECT_TRUE(r.error) << n;
        // Each truncation is reported as text containing "ERROR: ", not just flagged.
        EXPECT_NE(r.report.find("ERROR: "), std::string::npos) << n;
    }
}

TEST(InfoScan, ScanningFindsFFhInsideDeltaTimes)
{
    // The delta time FF 7F before a note is taken as a meta event of type
    // 7Fh: its "length" 90h 3Ch is 2108, which swallows the rest.
    const std::string events = bytes({0x00, 0x90, 0x3C, 0x64, 0xFF, 0x7F, 0x90, 0x3C, 0x00}) + meta(0, 0x03, "Hidden");
    const smf::InfoResult r = scan(oneTrack(events), with([](auto& s) { s.tracks = true; }));
    // The overlong length hides the track name after it, so nothing is reported.
    EXPECT_EQ(r.report, "");
    // Running past the track this way is not treated as an error.
    EXPECT_FALSE(r.error);
}

TEST(InfoScan, FileOnDiskAndProgress)
{
    // Captures the progress calls: the last range and value, whether values ever went backwards,
    // and every caption in order.
    struct Recorder : Progress {
        int64_t range = -1, last = -1;
        bool monotonic = true;
        QStringList captions;
        void setRange(int64_t m) override { range = m; }
        void setValue(int64_t v) override
        {
            monotonic = monotonic && v >= last;
            last = v;
        }
        void setCaption(const QString& t) override { captions << t; }
    };
    TempHome home;
    const std::string file = oneTrack(meta(0, 0x03, "Bass"));
    const QString path = home.file(QStringLiteral("song.mid"));
    ASSERT_TRUE(writeFile(path, file));
    Recorder rec;
    // Reads from disk with default settings, which report the track name.
    const smf::InfoResult r = smf::infoScan(path, InfoSettings(), rec);
    EXPECT_TRUE(r.opened);
    EXPECT_EQ(r.report, kHeading1 + "\r\nTrack name: Bass");
    EXPECT_EQ(rec.range, int64_t(file.size()));
    // Both the range and the final value equal the file size in bytes.
    EXPECT_EQ(rec.last, int64_t(file.size()));
    EXPECT_TRUE(rec.monotonic);
    // One caption holding the scan caption, then one holding the file's path.
    EXPECT_EQ(rec.captions, QStringList({QString::fromLatin1(smf::kInfoScanCaption), path}));

    // Reuses the recorder. A missing file gives opened false plus an error report instead of
    // throwing.
    const smf::InfoResult missing = smf::infoScan(home.file(QStringLiteral("gone.mid")), InfoSettings(), rec);
    EXPECT_FALSE(missing.opened);
    EXPECT_TRUE(missing.error);
    EXPECT_NE(missing.report.find("ERROR: Cannot open the file"), std::string::npos);
}

TEST(InfoScan, CorpusFilesScanCleanly)
{
    const QDir dir(dataDir());
    const QStringList files = dir.entryList({QStringLiteral("*.mid")}, QDir::Files);
    // Guards against an empty data directory passing trivially.
    ASSERT_FALSE(files.isEmpty());
    for (const QString& name : files) {
        const smf::InfoResult r = smf::infoScan(dir.filePath(name), InfoSettings::allOn(), silentProgress(), kNoKeys);
        EXPECT_TRUE(r.opened) << name.toStdString();
        EXPECT_FALSE(r.error) << name.toStdString() << r.report;
        // rfind from position 0 is a starts-with test, so every corpus file must be a format 1
        // file and report its header first.
        EXPECT_EQ(r.report.rfind("MIDI File Format 1 containing", 0), 0u) << name.toStdString();
    }
}
