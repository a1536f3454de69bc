/*
 * Checks midiTextListing, which turns the bytes of a Standard MIDI File into a listing with CRLF
 * line ends: the path, the size and the header rows, then for each track a heading, a ruler and
 * one line per event with its absolute tick. Small helpers build files from hex rows and the
 * testsupport builders, split the result into lines and cut out the event lines of one track, so
 * each case compares only the text its events give. The cases cover each kind of event, the time
 * column, running status, karaoke texts, damaged headers, chunks and events, a byte-damage sweep
 * meant for sanitizer builds, and the progress counts.
 */
#include "miditext/midiTextListing.h"
#include "support/testSupport.h"

#include <gtest/gtest.h>

#include <vector>

using namespace testsupport;
using miditext::midiTextListing;

namespace {

// Bytes from a readable row of hexadecimal pairs: "90 3C 64".
std::string hex(std::string_view row)
{
    // Pairs are read every three characters (two digits and a space); the bound needs two
    // characters left, so a lone trailing digit is dropped.
    std::string out;
    for (size_t i = 0; i + 1 < row.size(); i += 3)
        out += char(std::stoi(std::string(row.substr(i, 2)), nullptr, 16));
    return out;
}

// Every line must end with CRLF; text after the last CRLF is not returned and fails the check
// below.
std::vector<std::string> splitLines(std::string_view text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t cut; (cut = text.find("\r\n", start)) != std::string_view::npos; start = cut + 2)
        lines.emplace_back(text.substr(start, cut - start));
    EXPECT_EQ(start, text.size()) << "the listing ends with a line end";
    return lines;
}

// Lists the bytes under a fixed path, so only the events decide the text.
std::string listing(std::string_view file)
{
    return midiTextListing(file, "/music/song.mid", silentProgress()).text;
}

// The event lines of track `track` (after its ruler, up to the next heading).
std::vector<std::string> trackLines(std::string_view text, int track)
{
    const std::vector<std::string> lines = splitLines(text);
    // The heading is matched exactly, so "Track 1" does not match the heading of track 10.
    const std::string heading = "********* Track " + std::to_string(track) + " *********";
    std::vector<std::string> out;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i] != heading)
            continue;
        // Starts three lines past the heading to skip the heading and its two ruler lines;
        // collecting stops at the blank line that separates tracks, or at the end of the text.
        for (size_t j = i + 3; j < lines.size() && !lines[j].empty(); ++j)
            out.push_back(lines[j]);
        // A track whose heading is followed by no event lines gives an empty result, which some
        // tests expect.
        return out;
    }
    ADD_FAILURE() << "no heading for track " << track;
    return out;
}

// The lines that `events` give in the first track of a format 1 file,
// without the end of track that closes it.
std::vector<std::string> eventLines(std::string_view events)
{
    // Wraps the events in a format 1 file with one track at 96 ticks and appends the end of track,
    // so callers pass only the events they check.
    std::vector<std::string> lines =
        trackLines(listing(smfHeader(1, 1, 0, 96) + smfTrack(std::string(events) + endOfTrack())), 1);
    if (lines.empty() || lines.back().find("| End of Track 1") == std::string::npos) {
        ADD_FAILURE() << "the track does not end with its end of track";
        return lines;
    }
    // The end of track line is dropped, so a case lists just its own events.
    lines.pop_back();
    return lines;
}

// The time column holds nine characters, right-aligned, followed by " | ": this is tick 0.
const std::string kZero = "        0 | ";

} // namespace

TEST(MidiTextListing, ChannelMessages)
{
    // Each case is a single event at tick 0 and must give exactly one line.
    const struct {
        const char* label;
        std::string events;
        std::string text;   // after the time column of tick 0
    } cases[] = {
        {"note 0", hex("00 90 00 64"), "Note  C-2 On , V = 100 on Ch.1"},
        {"note 60", hex("00 90 3C 64"), "Note  C3 On , V = 100 on Ch.1"},
        {"note 127", hex("00 90 7F 64"), "Note  G8 On , V = 100 on Ch.1"},
        {"sharp note", hex("00 91 3D 01"), "Note C#3 On , V = 1 on Ch.2"},
        {"velocity 0", hex("00 90 3C 00"), "Note  C3 On , V = 0 on Ch.1"},
        {"note off hides the velocity", hex("00 8F 3B 40"), "Note  B2 Off on Ch.16"},
        {"drum 26", hex("00 99 1A 64"), "Undefined rhythm sound (26)On , V = 100 on Ch.10"},
        {"drum 88 off shows the velocity", hex("00 89 58 40"), "Undefined rhythm sound (88)Off, V = 64 on Ch.10"},
        {"drum 42", hex("00 99 2A 7F"), "Close Hi-HatOn , V = 127 on Ch.10"},
        {"polyphonic aftertouch", hex("00 A2 3C 20"), "Polyphonic Aftertouch for Note 60 = 32 on Ch.3"},
        {"pan 0", hex("00 B0 0A 00"), "Pan = Left:64 on Ch.1"},
        {"pan 64", hex("00 B0 0A 40"), "Pan = Centered on Ch.1"},
        {"pan 127", hex("00 B0 0A 7F"), "Pan = Right:63 on Ch.1"},
        {"controller with value", hex("00 BF 07 64"), "Master Volume = 100 on Ch.16"},
        {"modulation", hex("00 B0 01 05"), "Modulation MSB = 5 on Ch.1"},
        {"unnamed controller", hex("00 B0 03 05"), "Controller 3 = 5 on Ch.1"},
        {"controller 122", hex("00 B0 7A 00"), "Controller 122 on Ch.1"},
        {"controller 123", hex("00 B0 7B 00"), "All Notes Off on Ch.1"},
        {"program change", hex("00 C0 04"), "Program Change = Rhodes Piano on Ch.1"},
        {"channel aftertouch", hex("00 D5 40"), "Channel Aftertouch = 64 on Ch.6"},
        {"pitch lowest", hex("00 E0 00 00"), "Pitch Change = -8192 on Ch.1"},
        {"pitch centre", hex("00 E0 00 40"), "Pitch Change = 0 on Ch.1"},
        {"pitch highest", hex("00 E0 7F 7F"), "Pitch Change = 8191 on Ch.1"},
    };
    // Each case is run as the only event of a track; the label names the failing case.
    for (const auto& c : cases)
        EXPECT_EQ(eventLines(c.events), std::vector<std::string>{kZero + c.text}) << c.label;
}

TEST(MidiTextListing, SystemExclusive)
{
    // The byte after F0 or F7 is the length; the manufacturer ID bytes come out of that count. For
    // example, length 0A with the one-byte ID 41 leaves 9 data bytes. The 7E universal ID is shown
    // as no name and its bytes stay in the count and the dump.
    const struct {
        const char* label;
        std::string events;
        std::string text;
    } cases[] = {
        {"Roland, 9 bytes", hex("00 F0 0A 41 10 42 12 40 00 7F 00 41 F7"),
         "System Exclusive data : Manufacturer ID: Roland (9 data bytes: 10 42 12 40 00 7F 00 41 F7)"},
        {"universal, 20 bytes", hex("00 F0 14 7E 7F 09 01 F7 00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D F7"),
         "System Exclusive data :  (20 data bytes: 7E 7F 09 01 F7 00 01 02 03 04 05 06 07 08 09 0A...)"},
        {"exactly 16 bytes", hex("00 F0 10 7E 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E F7"),
         "System Exclusive data :  (16 data bytes: 7E 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E F7)"},
        {"three-byte ID", hex("00 F0 05 00 00 41 01 F7"),
         "System Exclusive data : Manufacturer ID: Microsoft (2 data bytes: 01 F7)"},
        {"unlisted three-byte ID", hex("00 F0 05 00 20 33 01 F7"),
         "System Exclusive data : Manufacturer ID: 0 20 33 (2 data bytes: 01 F7)"},
        {"unlisted one-byte ID", hex("00 F0 02 56 F7"), "System Exclusive data : Manufacturer ID: 56 (1 data bytes: F7)"},
        {"special", hex("00 F7 03 43 12 F7"), "Special System Exclusive data : Manufacturer ID: Yamaha (2 data bytes)"},
        {"special universal", hex("00 F7 02 7F F7"), "Special System Exclusive data :  (2 data bytes)"},
    };
    // The dump shows at most 16 bytes; the 20-byte case adds "..." after the sixteenth, while
    // exactly 16 are shown without it.
    for (const auto& c : cases)
        EXPECT_EQ(eventLines(c.events), std::vector<std::string>{kZero + c.text}) << c.label;
}

TEST(MidiTextListing, MetaEvents)
{
    // Tempo is 60000000 divided by microseconds per quarter, cut to a tenth: 07A120 is 500000,
    // giving 120; 07C8FC is 510204, giving 117.6; 0F423F is 999999, giving 60.00006, shown as 60;
    // a tempo of 0 gives 0 rather than a division by zero.
    const struct {
        const char* label;
        std::string events;
        std::string text;
    } cases[] = {
        {"sequence number", meta(0, 0x00, hex("01 02")), "Sequence number: 258"},
        {"copyright", meta(0, 0x02, "(c) Acme \xA9"), "Copyright notice: (c) Acme \xA9"},
        {"arrangement name in track 1", meta(0, 0x03, "Song"), "Arrangement name: Song"},
        {"instrument", meta(0, 0x04, "Piano"), "Instrument name: Piano"},
        {"lyric with a carriage return", meta(0, 0x05, "Hello\r"), "Lyric: Hello - "},
        {"lyric line breaks", meta(0, 0x05, "a\nb\x0B\x0C"), "Lyric: a - b -  - "},
        {"marker", meta(0, 0x06, "Verse"), "Marker: Verse"},
        {"cue point", meta(0, 0x07, "Go"), "Cue point: Go"},
        {"channel prefix", meta(0, 0x20, hex("05")), "Channel prefix: Channel 6"},
        {"port", meta(0, 0x21, hex("01")), "Select MIDI Port 1"},
        {"tempo 120", meta(0, 0x51, hex("07 A1 20")), "Set tempo: 120 BPM"},
        {"tempo 117.6", meta(0, 0x51, hex("07 C8 FC")), "Set tempo: 117.6 BPM"},
        {"tempo truncated to a tenth", meta(0, 0x51, hex("0F 42 3F")), "Set tempo: 60 BPM"},
        {"tempo slowest", meta(0, 0x51, hex("FF FF FF")), "Set tempo: 3.5 BPM"},
        {"tempo 0", meta(0, 0x51, hex("00 00 00")), "Set tempo: 0 BPM"},
        {"SMPTE offset, rate bits kept", meta(0, 0x54, hex("61 02 03 04 05")),
         "SMPTE offset: 97 hrs, 2 min, 3 sec, 4.5 frames"},
        {"time signature", meta(0, 0x58, hex("04 02 18 08")), "Time signature: 4/4, 24, 8"},
        {"time signature 6/8", meta(0, 0x58, hex("06 03 24 08")), "Time signature: 6/8, 36, 8"},
        {"key signature", meta(0, 0x59, hex("FD 01")), "Key signature: E-Flat Minor"},
        {"key signature unknown", meta(0, 0x59, hex("08 00")), "Key signature: Unknown Major"},
        {"sequencer-specific MPC", meta(0, 0x7F, hex("00 00 41")), "Sequencer-Specific: Windows MPC MIDI compatible"},
        {"sequencer-specific Microsoft with data", meta(0, 0x7F, hex("00 00 41 01")),
         "Sequencer-Specific: Manufacturer ID: Microsoft (1 data bytes)"},
        {"sequencer-specific Yamaha", meta(0, 0x7F, hex("43 7B 00")),
         "Sequencer-Specific: Manufacturer ID: Yamaha (2 data bytes)"},
        {"unknown meta type", meta(0, 0x09, "abc"), "Un-identified Meta Event (No.9, 3 data bytes)"},
        {"other status", hex("00 F8"), "??? Un-identified MIDI event ???"},
        {"song position", hex("00 F2"), "??? Un-identified MIDI event ???"},
    };
    // Each meta text is shown as written; in lyrics each of CR, LF, VT and FF becomes " - ".
    for (const auto& c : cases)
        EXPECT_EQ(eventLines(c.events), std::vector<std::string>{kZero + c.text}) << c.label;
}

// Delta times add up to an absolute tick: 60 is 96, and 81 80 00 is 16384, so 96 + 16384 = 16480;
// a delta of 0 repeats the time.
TEST(MidiTextListing, TimeColumn)
{
    EXPECT_EQ(eventLines(hex("00 C0 00 60 C0 01 81 80 00 C0 02 00 C0 03")),
              (std::vector<std::string>{
                  "        0 | Program Change = Acoustic Grand Piano on Ch.1",
                  "       96 | Program Change = Bright Acoustic Piano on Ch.1",
                  "    16480 | Program Change = Electric Grand Piano on Ch.1",
                  "    16480 | Program Change = Honky-tonk Piano on Ch.1",
              }));
    // Nine digits fill the column; more widen that line alone.
    EXPECT_EQ(eventLines(vlq(999999999) + hex("C0 00") + vlq(1) + hex("C0 00") + vlq(4294967295ull) + hex("C0 00")),
              (std::vector<std::string>{
                  "999999999 | Program Change = Acoustic Grand Piano on Ch.1",
                  "1000000000 | Program Change = Acoustic Grand Piano on Ch.1",
                  "5294967295 | Program Change = Acoustic Grand Piano on Ch.1",
              }));
    // Beyond 64 bits (an overlong delta time of a damaged file) the count
    // is written in exponent form.
    EXPECT_EQ(eventLines(hex("81 81 81 81 81 81 81 81 81 00 C0 00")),
              (std::vector<std::string>{"9.295997013522924e+18 | Program Change = Acoustic Grand Piano on Ch.1"}));
}

TEST(MidiTextListing, RunningStatusBelongsToChannelMessages)
{
    // The second event has no status byte, so 90 is used again: 40 is note 64, E3.
    EXPECT_EQ(eventLines(hex("00 90 3C 64 00 40 64")),
              (std::vector<std::string>{kZero + "Note  C3 On , V = 100 on Ch.1", kZero + "Note  E3 On , V = 100 on Ch.1"}));
    // Data bytes after a meta or system event continue the last channel message.
    EXPECT_EQ(eventLines(hex("00 B1 07 64") + meta(0, 0x06, "M") + hex("00 0A 40 00 F0 01 F7 00 07 10 00 F8 00 07 11")),
              (std::vector<std::string>{
                  kZero + "Master Volume = 100 on Ch.2",
                  kZero + "Marker: M",
                  kZero + "Pan = Centered on Ch.2",
                  kZero + "System Exclusive data :  (1 data bytes: F7)",
                  kZero + "Master Volume = 16 on Ch.2",
                  kZero + "??? Un-identified MIDI event ???",
                  kZero + "Master Volume = 17 on Ch.2",
              }));
}

TEST(MidiTextListing, KaraokeTextsAcrossTracks)
{
    // The same kinds of text events give different lines by track: in the second track "@" texts
    // become karaoke tags named by the letter after "@", in the third track the texts become
    // karaoke lyrics, and in the first track the same backslash text stays a plain text event.
    const std::string file = smfHeader(1, 3, 0, 96)
        + smfTrack(meta(0, 0x01, "before") + meta(0, 0x01, "\\Lyric") + endOfTrack())
        + smfTrack(meta(0, 0x01, "@KMIDI KARAOKE FILE") + meta(0, 0x01, "@V0100") + meta(0, 0x01, "@LENGL")
                   + meta(0, 0x01, "@TTwo Words") + meta(0, 0x01, "@IInfo") + meta(0, 0x01, "@WWarn")
                   + meta(0, 0x01, "@Xext") + meta(0, 0x01, "@") + endOfTrack())
        + smfTrack(meta(0, 0x01, "\\Par") + meta(0, 0x01, "ty") + meta(0, 0x01, "/Line") + meta(0, 0x03, "Words")
                   + endOfTrack());
    const std::string text = listing(file);
    EXPECT_EQ(trackLines(text, 1), (std::vector<std::string>{kZero + "Text event: before", kZero + "Text event: \\Lyric",
                                                             kZero + "End of Track 1"}));
    EXPECT_EQ(trackLines(text, 2), (std::vector<std::string>{
                                       kZero + "Karaoke Identifier: MIDI KARAOKE FILE",
                                       kZero + "Karaoke Format Version: 0100",
                                       kZero + "Karaoke Language: ENGL",
                                       kZero + "Karaoke Title: Two Words",
                                       kZero + "Karaoke Info: Info",
                                       kZero + "Karaoke Warning: Warn",
                                       kZero + "Karaoke X(?): ext",
                                       kZero + "Karaoke (?): ",
                                       kZero + "End of Track 2",
                                   }));
    // The 0x03 meta is a track name here, but an arrangement name in track 1.
    EXPECT_EQ(trackLines(text, 3), (std::vector<std::string>{
                                       kZero + "Karaoke Lyric: \\Par",
                                       kZero + "Karaoke Lyric: ty",
                                       kZero + "Karaoke Lyric: /Line",
                                       kZero + "Track name: Words",
                                       kZero + "End of Track 3",
                                   }));
}

TEST(MidiTextListing, WholeListing)
{
    // The division 0x01E0 is 480 ticks per quarter; the note bytes after track 2's end of track
    // must not be listed.
    const std::string file = smfHeader(1, 2, 0x01, 0xE0)
        + smfTrack(meta(0, 0x03, "Tune") + meta(0, 0x51, hex("07 A1 20")) + endOfTrack(10))
        + smfTrack(hex("00 C0 00 00 90 3C 64 60 3C 00") + endOfTrack() + hex("00 90 3E 64"));
    EXPECT_EQ(midiTextListing(file, "/music/Tune.mid", silentProgress()).text,
              "/music/Tune.mid\r\n"
              "Size: " + std::to_string(file.size()) + " bytes.\r\n"
              "\r\n"
              "MIDI File Format: 1\r\n"
              "Number of Tracks: 2\r\n"
              "Timing: Musical conventions with a resolution of 480 ticks per quarter-note.\r\n"
              "\r\n"
              "\r\n"
              "********* Track 1 *********\r\n"
              "Time Ticks| MIDI Events\r\n"
              "----------+-------------------------\r\n"
              "        0 | Arrangement name: Tune\r\n"
              "        0 | Set tempo: 120 BPM\r\n"
              "       10 | End of Track 1\r\n"
              "\r\n"
              "********* Track 2 *********\r\n"
              "Time Ticks| MIDI Events\r\n"
              "----------+-------------------------\r\n"
              "        0 | Program Change = Acoustic Grand Piano on Ch.1\r\n"
              "        0 | Note  C3 On , V = 100 on Ch.1\r\n"
              "       96 | Note  C3 On , V = 0 on Ch.1\r\n"
              "       96 | End of Track 2\r\n");
}

TEST(MidiTextListing, HeaderRows)
{
    const struct {
        const char* label;
        std::string file;
        std::vector<std::string> after;   // the lines after path, size and blank line
        // True when the file is judged not to be MIDI; the listing is still made.
        bool notMidi;
    } cases[] = {
        {"not a MIDI file", std::string("RIFF\0\0\0\0RMIDdata", 16), {"Error in File Header !"}, true},
        {"empty file", "", {"Error in File Header !"}, true},
        {"header cut short", "MThd" + be32(6) + hex("00 01 00"), {"Error in File Header !"}, true},
        {"tag is case-sensitive", "mthd" + be32(6) + hex("00 00 00 01 00 60"), {"Error in File Header !"}, true},
        {"format 3", smfHeader(3, 1, 0, 96) + smfTrack(endOfTrack()), {"MIDI File Format: 3", "Wrong file type !"}, true},
        {"SMPTE timing, no tracks", smfHeader(1, 0, 0xE7, 0x28) + smfTrack(endOfTrack()),
         {"MIDI File Format: 1", "Number of Tracks: 0", "Timing: SMPTE conventions", ""}, false},
    };
    // Every case starts with the same three lines, the path, the size in bytes and a blank line,
    // even for an empty file.
    for (const auto& c : cases) {
        const miditext::Listing l = midiTextListing(c.file, "p", silentProgress());
        std::vector<std::string> want = {"p", "Size: " + std::to_string(c.file.size()) + " bytes.", ""};
        want.insert(want.end(), c.after.begin(), c.after.end());
        EXPECT_EQ(splitLines(l.text), want) << c.label;
        EXPECT_EQ(l.notMidi, c.notMidi) << c.label;
    }
}

TEST(MidiTextListing, FormatZeroListsOneTrack)
{
    // Format 0 lists only the first track, whatever count the header gives.
    const std::string file = smfHeader(0, 3, 0, 96) + smfTrack(meta(0, 0x03, "Whole Song") + endOfTrack())
        + smfTrack(meta(0, 0x03, "Stray") + endOfTrack());
    const std::string text = listing(file);
    EXPECT_NE(text.find("Number of Tracks: 3\r\n"), std::string::npos);
    EXPECT_EQ(trackLines(text, 1), (std::vector<std::string>{kZero + "Arrangement name: Whole Song", kZero + "End of Track 1"}));
    EXPECT_EQ(text.find("Track 2"), std::string::npos);
    EXPECT_EQ(text.find("Stray"), std::string::npos);
    // A count of 0 still lists the one track.
    EXPECT_NE(listing(smfHeader(0, 0, 0, 96) + smfTrack(endOfTrack())).find("End of Track 1"), std::string::npos);
}

TEST(MidiTextListing, TrackFailureRows)
{
    {   // A track chunk with a damaged tag is listed as a track all the same.
        // The damaged tag gives an error row after the ruler, and the chunk's events are still
        // listed.
        const std::string text = listing(smfHeader(1, 2, 0, 96) + smfTrack(endOfTrack())
                                         + std::string("\0Trk", 4) + be32(4) + endOfTrack());
        EXPECT_EQ(trackLines(text, 2), (std::vector<std::string>{"Error in Track Header 2 !", kZero + "End of Track 2"}));
    }
    {   // A chunk of an unknown type is no track: it is stepped over.
        // Neither "Junk" nor "XTrk" is counted as a track, so both listed tracks come from the
        // MTrk chunks.
        const std::string text = listing(smfHeader(1, 2, 0, 96) + "Junk" + be32(2) + "ab" + smfTrack(endOfTrack())
                                         + "XTrk" + be32(4) + endOfTrack() + smfTrack(endOfTrack()));
        EXPECT_EQ(trackLines(text, 1), std::vector<std::string>{kZero + "End of Track 1"});
        EXPECT_EQ(trackLines(text, 2), std::vector<std::string>{kZero + "End of Track 2"});
    }
    {   // Bytes after the end of track are not listed; running status carries to the next track.
        // C0 05 after track 1's end of track is never read, so B2 stays the running status: track
        // 2's 0A 40 at delta 16 is pan on channel 3.
        const std::string text = listing(smfHeader(1, 2, 0, 96) + smfTrack(hex("00 B2 07 64") + endOfTrack() + hex("00 C0 05"))
                                         + smfTrack(hex("10 0A 40") + endOfTrack()));
        EXPECT_EQ(trackLines(text, 1), (std::vector<std::string>{kZero + "Master Volume = 100 on Ch.3", kZero + "End of Track 1"}));
        EXPECT_EQ(trackLines(text, 2), (std::vector<std::string>{"       16 | Pan = Centered on Ch.3", "       16 | End of Track 2"}));
    }
    {   // A header declared 8 bytes long: its two extra bytes are skipped.
        // Of the three tracks announced the third is missing: its heading
        // stands alone.
        const std::string file = "MThd" + be32(8) + hex("00 01 00 03 00 60 00 00") + smfTrack(endOfTrack())
            + smfTrack(endOfTrack());
        const std::string text = listing(file);
        EXPECT_EQ(trackLines(text, 1), std::vector<std::string>{kZero + "End of Track 1"});
        EXPECT_EQ(trackLines(text, 2), std::vector<std::string>{kZero + "End of Track 2"});
        EXPECT_EQ(trackLines(text, 3), std::vector<std::string>{});
        // The missing third track still gets its heading and ruler, so the text ends with the
        // ruler.
        EXPECT_TRUE(text.ends_with("----------+-------------------------\r\n"));
    }
    {   // A chunk running past the end of the file lists none of its events.
        // The chunk claims 100 bytes but the file ends first, so none of its bytes are listed.
        const std::string text = listing(smfHeader(1, 2, 0, 96) + smfTrack(meta(0, 0x03, "One") + endOfTrack())
                                         + "MTrk" + be32(100) + meta(0, 0x03, "Cut"));
        // The track name and its end of track.
        EXPECT_EQ(trackLines(text, 1).size(), 2u);
        EXPECT_EQ(trackLines(text, 2), std::vector<std::string>{});
        EXPECT_EQ(text.find("Cut"), std::string::npos);
    }
}

TEST(MidiTextListing, DamagedEventsListWhatIsThere)
{
    // The track is left without an end of track, so each case also ends the bytes of the file.
    const auto rawTrack = [](const std::string& events) {
        return trackLines(listing(smfHeader(1, 1, 0, 96) + smfTrack(events)), 1);
    };
    const struct {
        const char* label;
        std::string events;
        std::vector<std::string> lines;
    } cases[] = {
        {"note cut short", hex("00 90 3C"), {kZero + "??? Un-identified MIDI event ???"}},
        {"program change without data", hex("00 C0"), {kZero + "??? Un-identified MIDI event ???"}},
        {"tempo too short", meta(0, 0x51, hex("07 A1")), {kZero + "Un-identified Meta Event (No.81, 2 data bytes)"}},
        {"time signature too short", meta(0, 0x58, hex("04")), {kZero + "Un-identified Meta Event (No.88, 1 data bytes)"}},
        {"key signature empty", meta(0, 0x59, ""), {kZero + "Un-identified Meta Event (No.89, 0 data bytes)"}},
        {"channel prefix empty", meta(0, 0x20, ""), {kZero + "Un-identified Meta Event (No.32, 0 data bytes)"}},
        {"meta longer than the track", hex("00 FF 03 10") + "abc", {kZero + "Arrangement name: abc"}},
        {"sysex longer than the track", hex("00 F0 10 41 01"), {kZero + "System Exclusive data : Manufacturer ID: Roland (1 data bytes: 01)"}},
        {"empty sysex", hex("00 F0 00"), {kZero + "System Exclusive data :  (0 data bytes:)"}},
        {"empty sequencer-specific", meta(0, 0x7F, ""), {kZero + "Sequencer-Specific:  (0 data bytes)"}},
        {"program byte 200", hex("00 C0 C8"), {kZero + "Program Change = 200 on Ch.1"}},
        {"controller byte 200", hex("00 B0 C8 05"), {kZero + "Controller 200 = 5 on Ch.1"}},
        {"drum byte 200", hex("00 99 C8 40"), {kZero + "Undefined rhythm sound (200)On , V = 64 on Ch.10"}},
        {"note byte 200", hex("00 90 C8 40"), {kZero + "Note G#14 On , V = 64 on Ch.1"}},
        {"huge time signature power", meta(0, 0x58, hex("01 40 18 08")), {kZero + "Time signature: 1/18446744073709551616, 24, 8"}},
        {"data before any status", hex("00 3C 00 C0 01"),
         {kZero + "??? Un-identified MIDI event ???", "       60 | ??? Un-identified MIDI event ???",
          "       60 | Program Change = Bright Acoustic Piano on Ch.1"}},
        {"delta time without an event", hex("00 C0 01 81"), {kZero + "Program Change = Bright Acoustic Piano on Ch.1"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(rawTrack(c.events), c.lines) << c.label;
}

TEST(MidiTextListing, AnyBytesListWithoutReadingPastTheFile)
{
    // Every cut of a real file, and the same bytes with a flipped byte at
    // each position: the sanitizers of the test build catch any read past
    // a buffer.
    const std::string real = readFile(dataDir() + QStringLiteral("/04-FrereJacques.mid"));
    ASSERT_GT(real.size(), 1000u);
    // A step of 7 tries cuts at many different places in the file, including the empty file.
    for (size_t n = 0; n <= real.size(); n += 7)
        midiTextListing(std::string_view(real).substr(0, n), "p", silentProgress());
    std::string damaged = real;
    for (size_t i = 0; i < damaged.size(); i += 5) {
        const char keep = damaged[i];
        // XOR with 0xA5 changes every bit pattern it touches; the byte is restored after each run,
        // so only one byte is wrong at a time.
        damaged[i] = char(keep ^ 0xA5);
        const std::string copy = damaged;   // exact size, so ASan sees a read past it
        EXPECT_FALSE(midiTextListing(copy, "p", silentProgress()).text.empty());
        damaged[i] = keep;
    }
}

TEST(MidiTextListing, ProgressCountsChunkHeadersAndEventBytes)
{
    struct Recorder : Progress {
        int64_t range = -1, value = -1;
        void setRange(int64_t m) override { range = m; }
        void setValue(int64_t v) override { value = v; }
    } progress;
    // The second note uses running status; the C0 01 after the end of track falls outside the
    // count.
    const std::string events = hex("00 90 3C 64 00 40 64") + endOfTrack();
    const std::string file = smfHeader(1, 1, 0, 96) + smfTrack(events + hex("00 C0 01"));
    midiTextListing(file, "p", progress);
    // The range is one more than the file size.
    EXPECT_EQ(progress.range, int64_t(file.size()) + 1);
    // Header and track chunk headers (8 each) and the events up to the end
    // of track; neither the six header fields nor the bytes after the end.
    EXPECT_EQ(progress.value, int64_t(8 + 8 + events.size()));

    // A file that ends inside a chunk header counts only the bytes it has,
    // so the value stays inside the range.
    for (const std::string& cut : {std::string(), std::string("MTh")}) {
        // The same recorder is reused, so each run must set both the range and the value again.
        midiTextListing(cut, "p", progress);
        EXPECT_EQ(progress.range, int64_t(cut.size()) + 1);
        EXPECT_LE(progress.value, int64_t(cut.size())) << cut.size();
    }
}
