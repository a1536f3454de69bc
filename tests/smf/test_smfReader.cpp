/*
 * Tests the Standard MIDI File reading layer: the header and chunk reader, its status codes on
 * damaged or short input, the failure texts, variable-length quantities, the event reader and the
 * meta-event scanner. Each case builds bytes with the testsupport helpers, wraps them in an
 * SmfReader over a string_view, and calls readHeader before any readTrack, as the reader's
 * position only moves forward through the chunks. EventReader keeps running status in a byte the
 * caller owns and passes by reference, so one status can carry from one track's reader to the
 * next. Short-input tests copy exactly n bytes to the heap so a sanitizer catches any read past
 * the end.
 */
#include "smf/smfReader.h"
#include "support/testSupport.h"

#include <gtest/gtest.h>

#include <vector>

using namespace testsupport;
using smf::SmfHeader;
using smf::SmfReader;

namespace {

} // namespace

TEST(SmfReader, HeaderFieldsAndDivision)
{
    // smfHeader takes format, track count and the two division bytes; 0x01,0xE0 gives 480 ticks,
    // while a high byte with its top bit set (0xE7) selects frames and ticksPerQuarter still
    // returns the raw 16-bit value 0xE728.
    const struct {
        const char* name;
        std::string file;
        uint16_t format, tracks;
        smf::TimeBase base;
        uint16_t ticks;
    } cases[] = {
        {"ticks 480", smfHeader(1, 17, 0x01, 0xE0), 1, 17, smf::TimeBase::Ticks, 480},
        {"smpte", smfHeader(0, 1, 0xE7, 0x28), 0, 1, smf::TimeBase::Frames, 0xE728},
        {"format 3 is still read", smfHeader(3, 2, 0, 96), 3, 2, smf::TimeBase::Ticks, 96},
    };
    for (const auto& c : cases) {
        SmfReader r(c.file);
        SmfHeader h;
        std::string_view tag;
        ASSERT_TRUE(r.readHeader(h, tag)) << c.name;
        EXPECT_EQ(tag, "MThd") << c.name;
        EXPECT_EQ(h.headerLength, 6u) << c.name;
        EXPECT_EQ(h.format, c.format) << c.name;
        EXPECT_EQ(h.trackCount, c.tracks) << c.name;
        EXPECT_EQ(h.timeBase(), c.base) << c.name;
        EXPECT_EQ(h.ticksPerQuarter(), c.ticks) << c.name;
        // After a six-byte header the reader stands at 14: four tag bytes, four length bytes and
        // the six fields.
        EXPECT_EQ(r.position(), 14u) << c.name;
    }
}

TEST(SmfReader, DeclaredHeaderLengthIsHonoured)
{
    const std::string fields = be16(0) + be16(1) + bytes({0, 96});
    const std::string track = smfTrack(endOfTrack());
    const struct {
        const char* name;
        std::string file;
        bool headerRead;
        // For a header that cannot be read whole, this is where the reader stops: at the end of
        // the data (16 when only "ab" of four extra bytes exist), or at the file's end for the
        // largest 32-bit length.
        size_t chunksAt;   // where the reader stands after the header
    } cases[] = {
        {"length 6", "MThd" + be32(6) + fields + track, true, 14},
        {"length 8: two extra bytes skipped", "MThd" + be32(8) + fields + bytes({0, 0}) + track, true, 16},
        {"length 10: four extra bytes skipped", "MThd" + be32(10) + fields + "abcd" + track, true, 18},
        // No header is shorter than its six fields: they are read all the same.
        {"length 2: the six fields still read", "MThd" + be32(2) + fields + track, true, 14},
        {"length 10 in a file that ends after 2 of the extra bytes", "MThd" + be32(10) + fields + "ab", false, 16},
        {"length 4294967295", "MThd" + be32(0xFFFFFFFF) + fields + track, false, 14 + track.size()},
    };
    for (const auto& c : cases) {
        SmfReader r(c.file);
        SmfHeader h;
        std::string_view tag;
        EXPECT_EQ(r.readHeader(h, tag), c.headerRead) << c.name;
        // Even when readHeader fails, the six fields were already filled in, so track count and
        // division hold in every case.
        EXPECT_EQ(h.trackCount, 1u) << c.name;
        EXPECT_EQ(h.ticksPerQuarter(), 96u) << c.name;
        EXPECT_EQ(r.position(), c.chunksAt) << c.name;
        if (!c.headerRead)
            continue;
        smf::TrackChunk t;
        // t.data is the chunk's payload only, without its eight-byte tag and length.
        EXPECT_EQ(r.readTrack(t, tag), SmfReader::ChunkStatus::Ok) << c.name;
        EXPECT_EQ(t.data, endOfTrack()) << c.name;
    }
}

TEST(SmfReader, ChunksOfUnknownTypesAreSteppedOver)
{
    const std::string header = smfHeader(1, 2, 0, 96);
    const std::string one = smfTrack(meta(0, 0x03, "One") + endOfTrack());
    const std::string two = smfTrack(meta(0, 0x03, "Two") + endOfTrack());
    // A three-byte unknown chunk and a zero-length one, placed before, between and after the
    // tracks.
    const std::string junk = "Junk" + be32(3) + "abc";
    const std::string empty = "XFIL" + be32(0);
    const struct {
        const char* name;
        std::string file;
    } cases[] = {
        {"none", header + one + two},
        {"before the first track", header + junk + one + two},
        {"between the tracks", header + one + junk + empty + two},
        {"an empty one", header + empty + one + two},
        {"after the last track, cut off", header + one + two + "Junk" + be32(50) + "ab"},
    };
    for (const auto& c : cases) {
        SmfReader r(c.file);
        SmfHeader h;
        std::string_view tag;
        ASSERT_TRUE(r.readHeader(h, tag)) << c.name;
        smf::TrackChunk t;
        // readTrack passes over unknown chunks by itself; the trailing cut-off chunk in the last
        // case is never reached, as only two tracks are read.
        ASSERT_EQ(r.readTrack(t, tag), SmfReader::ChunkStatus::Ok) << c.name;
        // substr(8) drops the "MTrk" tag and the length from the expected payload.
        EXPECT_EQ(t.data, one.substr(8)) << c.name;
        ASSERT_EQ(r.readTrack(t, tag), SmfReader::ChunkStatus::Ok) << c.name;
        EXPECT_EQ(t.data, two.substr(8)) << c.name;
    }

    // The chunks stepped over, whole, for a writer that keeps them.
    const std::string file = header + junk + one + empty + two;
    SmfReader r(file);
    SmfHeader h;
    std::string_view tag;
    ASSERT_TRUE(r.readHeader(h, tag));
    std::vector<std::string_view> skipped;
    // skipForeignChunks records each stepped-over chunk whole, tag and length included; calling it
    // before each readTrack collects junk first, then empty, in file order.
    r.skipForeignChunks(&skipped);
    smf::TrackChunk t;
    ASSERT_EQ(r.readTrack(t, tag), SmfReader::ChunkStatus::Ok);
    r.skipForeignChunks(&skipped);
    EXPECT_EQ(skipped, (std::vector<std::string_view>{junk, empty}));
}

TEST(SmfReader, DamagedChunksAreNotSteppedOver)
{
    const std::string header = smfHeader(1, 1, 0, 96);
    const std::string track = smfTrack(endOfTrack());
    const struct {
        const char* name;
        std::string file;
        SmfReader::ChunkStatus status;
        std::string tag;
    } cases[] = {
        // Bytes that are no chunk tag: the track's tag is damaged.
        {"zero bytes", header + std::string(4, '\0') + be32(4) + endOfTrack(), SmfReader::ChunkStatus::BadTag,
         std::string(4, '\0')},
        {"a control character", header + "MTr\x01" + be32(4) + endOfTrack(), SmfReader::ChunkStatus::BadTag, "MTr\x01"},
        // An unknown chunk longer than the file hides whatever follows it.
        {"unknown chunk cut off", header + "Junk" + be32(1000) + track, SmfReader::ChunkStatus::BadTag, "Junk"},
        {"only an unknown chunk", header + "Junk" + be32(0), SmfReader::ChunkStatus::Truncated, ""},
    };
    for (const auto& c : cases) {
        SmfReader r(c.file);
        SmfHeader h;
        std::string_view tag;
        ASSERT_TRUE(r.readHeader(h, tag)) << c.name;
        smf::TrackChunk t;
        EXPECT_EQ(r.readTrack(t, tag), c.status) << c.name;
        // The tag out-parameter reports the four bytes found where a track chunk was expected.
        EXPECT_EQ(tag, c.tag) << c.name;
    }
}

TEST(SmfReader, ShortFilesNeverReadPastTheEnd)
{
    const std::string full = smfHeader(1, 2, 0, 96) + smfTrack(endOfTrack());
    // n stays below full.size(), so the track chunk is never complete; e.g. n = 20 gives a
    // readable header and six of the twelve track-chunk bytes, hence Truncated.
    for (size_t n = 0; n < full.size(); ++n) {
        // A heap copy of exactly n bytes, so the sanitizer sees any overrun.
        std::vector<char> buf(full.begin(), full.begin() + std::ptrdiff_t(n));
        SmfReader r(std::string_view(buf.data(), n));
        SmfHeader h;
        std::string_view tag;
        const bool ok = r.readHeader(h, tag);
        EXPECT_EQ(ok, n >= 14) << n;
        // A partly present tag is never reported as longer than four bytes.
        EXPECT_LE(tag.size(), 4u);
        if (!ok)
            continue;
        smf::TrackChunk t;
        EXPECT_EQ(r.readTrack(t, tag), SmfReader::ChunkStatus::Truncated) << n;
    }
}

TEST(SmfReader, TrackChunkStatuses)
{
    const std::string header = smfHeader(1, 3, 0, 96);
    const std::string track = smfTrack(endOfTrack());
    {   // Two good tracks, the third announced but missing.
        const std::string file = header + track + track;
        SmfReader r(file);
        SmfHeader h;
        std::string_view tag;
        ASSERT_TRUE(r.readHeader(h, tag));
        smf::TrackChunk t;
        EXPECT_EQ(r.readTrack(t, tag), SmfReader::ChunkStatus::Ok);
        // The declared length of 4 is the four bytes of endOfTrack().
        EXPECT_EQ(t.length, 4u);
        EXPECT_EQ(t.data, endOfTrack());
        EXPECT_EQ(r.readTrack(t, tag), SmfReader::ChunkStatus::Ok);
        // The header announces three tracks but the file ends after two: Truncated, with an empty
        // tag since no tag bytes were there.
        EXPECT_EQ(r.readTrack(t, tag), SmfReader::ChunkStatus::Truncated);
        EXPECT_TRUE(tag.empty());
    }
    {   // Declared length larger than the rest of the file, up to 4294967295.
        // Lengths from just past the data up to the largest 32-bit value all end in Truncated,
        // with the reader moved to the file's end.
        for (uint32_t len : {5u, 1000u, 0xFFFFFFFFu}) {
            const std::string file = header + "MTrk" + be32(len) + endOfTrack();
            SmfReader r(file);
            SmfHeader h;
            std::string_view tag;
            ASSERT_TRUE(r.readHeader(h, tag));
            smf::TrackChunk t;
            EXPECT_EQ(r.readTrack(t, tag), SmfReader::ChunkStatus::Truncated) << len;
            EXPECT_TRUE(r.atEnd());
        }
    }
}

TEST(SmfReader, FailureTexts)
{
    // Bytes print in upper-case hex without a leading zero, followed by H: 0x0A gives "AH".
    EXPECT_EQ(smf::hexByteText(0x4D), "4DH");
    EXPECT_EQ(smf::hexByteText(0), "0H");
    EXPECT_EQ(smf::hexByteText(0x0A), "AH");
    EXPECT_EQ(smf::hexByteText(0xFF), "FFH");
    // The four bytes found are printed against those of "MThd" (4DH 54H 68H 64H); "RIFF" gives 52H
    // 49H 46H 46H.
    EXPECT_EQ(smf::headerMismatchText("RIFF"),
              "\r\n\r\nERROR: File Header 52H 49H 46H 46H should be 4DH 54H 68H 64H\r\n");
    EXPECT_EQ(smf::wrongTypeSummaryText(), "\r\n\r\nERROR: Wrong midi type !\r\n");
    EXPECT_EQ(smf::wrongTypeReportText(), "\r\n\r\nERROR: Wrong midi file type !\r\n");
    // The track number goes into the text, and the bytes found are compared with those of "MTrk".
    EXPECT_EQ(smf::trackMismatchText(12, "MThd"),
              "\r\n\r\nERROR: Track Header-12: 4DH 54H 68H 64H should be 4DH 54H 72H 6BH\r\n");
    EXPECT_EQ(smf::chunkLengthText(3), "\r\n\r\nERROR: Wrong chunklength for track-3\r\n");
}

TEST(SmfReader, VariableLengthQuantities)
{
    // Value, as a double, and the number of bytes consumed: 81 80 00 is 1 x 16384, and 8F FF FF FF
    // 7F is 0xF x 2^28 plus all lower bits set, 4294967295.
    const struct { std::string in; double value; size_t used; } cases[] = {
        {bytes({0x00}), 0, 1},
        {bytes({0x7F}), 127, 1},
        {bytes({0x81, 0x00}), 128, 2},
        {bytes({0x81, 0x80, 0x00}), 16384, 3},
        {bytes({0x8F, 0xFF, 0xFF, 0xFF, 0x7F}), 4294967295.0, 5},
        {bytes({0x00, 0x55}), 0, 1},                          // stops at the first small byte
        {bytes({0x81, 0x81}), 129, 2},                        // data ends inside: what it has
        {std::string(), 0, 0},
    };
    for (const auto& c : cases) {
        std::vector<char> buf(c.in.begin(), c.in.end());
        size_t pos = 0;
        // readVlq advances pos past the bytes it used; when the data ends inside a quantity it
        // returns what it has, 81 81 giving 1 x 128 + 1.
        EXPECT_EQ(smf::readVlq(std::string_view(buf.data(), buf.size()), pos), c.value);
        EXPECT_EQ(pos, c.used);
    }
    // Six and more bytes are summed without overflow.
    size_t pos = 0;
    // Nine continuation bytes and a final 7F make about 2^70, which a double holds without
    // wrapping.
    const std::string huge = bytes({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F});
    EXPECT_GT(smf::readVlq(huge, pos), 1e20);
    EXPECT_EQ(pos, huge.size());
}

TEST(SmfReader, EventGrammarWithRunningStatus)
{
    // Note on, running-status note on, program change, sysex, escaped
    // sysex, a no-data status, tempo, end of track, trailing garbage.
    const std::string track = bytes({0x00, 0x90, 0x3C, 0x64, 0x00, 0x3E, 0x64, 0x81, 0x00, 0xC1, 0x05,
                                     0x00, 0xF0, 0x03, 0x7E, 0x7F, 0xF7, 0x10, 0xF7, 0x01, 0xF7,
                                     0x00, 0xF8, 0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20,
                                     0x81, 0x80, 0x00, 0xFF, 0x2F, 0x00, 0x90, 0x40, 0x40});
    // The running-status byte belongs to the test and outlives the reader that updates it.
    uint8_t running = 0;
    smf::EventReader reader(track, running);
    smf::Event ev;
    struct Want { double delta; uint8_t status; uint8_t metaType; std::string data; };
    const std::vector<Want> want = {
        {0, 0x90, 0, bytes({0x3C, 0x64})},
        {0, 0x90, 0, bytes({0x3E, 0x64})},
        {128, 0xC1, 0, bytes({0x05})},
        {0, 0xF0, 0, bytes({0x7E, 0x7F, 0xF7})},
        {16, 0xF7, 0, bytes({0xF7})},
        {0, 0xF8, 0, ""},
        {0, 0xFF, 0x51, bytes({0x07, 0xA1, 0x20})},
        {16384, 0xFF, 0x2F, ""},
    };
    for (const Want& w : want) {
        ASSERT_TRUE(reader.next(ev));
        EXPECT_EQ(ev.delta, w.delta);
        EXPECT_EQ(ev.status, w.status);
        // metaType is only compared for meta events; the others leave it unchecked.
        if (ev.isMeta()) {
            EXPECT_EQ(ev.metaType, w.metaType);
        }
        // For sysex the data is the declared number of bytes, which includes the closing F7.
        EXPECT_EQ(ev.data, w.data);
    }
    EXPECT_TRUE(ev.isEndOfTrack());
    // After End of Track the reader keeps returning false, leaving the trailing 90 40 40 unread.
    EXPECT_FALSE(reader.next(ev)); // bytes after the end of track are ignored
    EXPECT_FALSE(reader.next(ev));
}

TEST(SmfReader, RunningStatusCarriesAcrossTracks)
{
    // The first track has no End of Track, so B2 stays in the shared running-status byte when its
    // reader runs out.
    const std::string first = bytes({0x00, 0xB2, 0x07, 0x64});
    const std::string second = bytes({0x10, 0x0A, 0x40, 0x00, 0xFF, 0x2F, 0x00});
    uint8_t running = 0;
    smf::Event ev;
    smf::EventReader a(first, running);
    ASSERT_TRUE(a.next(ev));
    EXPECT_FALSE(a.next(ev));
    // The second track starts with data byte 0A after delta 10h, which is read under the B2 left
    // by the first.
    smf::EventReader b(second, running);
    ASSERT_TRUE(b.next(ev));
    EXPECT_EQ(ev.delta, 16);
    EXPECT_EQ(ev.status, 0xB2);
    EXPECT_EQ(ev.data, bytes({0x0A, 0x40}));
    ASSERT_TRUE(b.next(ev));
    EXPECT_TRUE(ev.isEndOfTrack());
}

TEST(SmfReader, EventReaderStopsAtTruncatedData)
{
    // Note on, a name meta event of five bytes, then a sysex whose length 81 00 (128) runs far
    // past the one byte that follows.
    const std::string full = bytes({0x00, 0x90, 0x3C, 0x64, 0x00, 0xFF, 0x03, 0x05, 'N', 'a', 'm', 'e', '!',
                                    0x00, 0xF0, 0x81, 0x00, 0x01});
    // Every prefix, including the whole, is read; the count cap catches a reader that never stops,
    // and its position never passes n.
    for (size_t n = 0; n <= full.size(); ++n) {
        std::vector<char> buf(full.begin(), full.begin() + std::ptrdiff_t(n));
        uint8_t running = 0;
        smf::EventReader r(std::string_view(buf.data(), n), running);
        smf::Event ev;
        int count = 0;
        while (r.next(ev))
            ASSERT_LT(++count, 10) << n;
        EXPECT_LE(r.position(), n);
    }
}

TEST(SmfReader, MetaScanning)
{
    // The first delta time is skipped; then FFh is searched for, so a delta
    // time FFh 7Fh counts as a meta event of type 7Fh.
    const std::string track = bytes({0x83, 0x60, 0x90, 0x3C, 0x64, 0x00, 0xFF, 0x03, 0x02, 'A', 'B',
                                     0xFF, 0x7F, 0x01, 0x40, 0x10, 0xFF, 0x2F, 0x00, 0xFF, 0x01, 0x01, 'x'});
    // Traced: the first delta 83 60 is skipped, then FF 03 02 "AB", then the delta-like FF 7F 01
    // 40 as type 7F, then FF 2F 00; the FF 01 after it is never returned.
    smf::MetaScanner s(track);
    smf::MetaEvent ev;
    ASSERT_TRUE(s.next(ev));
    EXPECT_EQ(ev.type, 0x03);
    EXPECT_EQ(ev.data, "AB");
    ASSERT_TRUE(s.next(ev));
    EXPECT_EQ(ev.type, 0x7F);
    EXPECT_EQ(ev.data, bytes({0x40}));
    ASSERT_TRUE(s.next(ev));
    EXPECT_EQ(ev.type, 0x2F);
    EXPECT_FALSE(s.next(ev)); // after the end of track nothing more
}

TEST(SmfReader, MetaScanningEdges)
{
    {   // No FFh at all.
        const std::string track = bytes({0x00, 0x90, 0x3C, 0x64});
        smf::MetaScanner s(track);
        smf::MetaEvent ev;
        EXPECT_FALSE(s.next(ev));
    }
    {   // First delta is FF 7F: consumed as a delta, not a meta event.
        // FF continues the quantity and 7F ends it, so both bytes are taken as the first delta.
        const std::string track = bytes({0xFF, 0x7F, 0xFF, 0x06, 0x01, 'M'});
        smf::MetaScanner s(track);
        smf::MetaEvent ev;
        ASSERT_TRUE(s.next(ev));
        EXPECT_EQ(ev.type, 0x06);
        EXPECT_EQ(ev.data, "M");
        EXPECT_FALSE(s.next(ev)); // last event not an end of track: finishes quietly
    }
    {   // Data shorter than declared, and truncation at every point.
        // The declared length 84 00 is 512 but only "la" follows; the scanner returns whatever
        // data is present, up to two bytes from offset 5.
        const std::string full = bytes({0x00, 0xFF, 0x05, 0x84, 0x00, 'l', 'a'});
        for (size_t n = 0; n <= full.size(); ++n) {
            std::vector<char> buf(full.begin(), full.begin() + std::ptrdiff_t(n));
            smf::MetaScanner s(std::string_view(buf.data(), n));
            smf::MetaEvent ev;
            if (s.next(ev)) {
                EXPECT_EQ(ev.type, 0x05);
                EXPECT_EQ(ev.data, full.substr(5, n > 5 ? n - 5 : 0));
            }
            EXPECT_FALSE(s.next(ev));
            // Whatever the cut, the scanner never stands past the bytes it was given.
            EXPECT_LE(s.position(), n);
        }
    }
}
