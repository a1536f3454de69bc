// The musical fingerprint on pairs of crafted files: what must match (the
// same notes spelled another way) and what must not (other keys, another
// tempo).
#include "catalog/musicPrint.h"
#include "catalog/trackScan.h"
#include "smf/playLength.h"
#include "support/testSupport.h"

#include <gtest/gtest.h>

#include <tuple>

using namespace testsupport;

namespace {

std::string tempo(uint64_t delta, uint32_t us)
{
    return meta(delta, 0x51, bytes({int(us >> 16) & 0xFF, int(us >> 8) & 0xFF, int(us) & 0xFF}));
}

struct Song {
    uint16_t division = 96;      // ticks per quarter note
    uint32_t usPerQuarter = 500000;
    int shift = 0;               // added to every melody key
    int melodyChannel = 0;
};

// A melody (four notes, a quarter each) and a drum hit on every beat,
// written as format 1: conductor, melody, drums.
std::string format1(const Song& s, const std::string& extraMeta = {})
{
    const int q = s.division;
    std::string melody;
    const int keys[] = {60, 62, 64, 65};
    for (int k : keys)
        melody += vlq(0) + bytes({0x90 | s.melodyChannel, k + s.shift, 100}) + vlq(uint64_t(q)) +
                  bytes({0x80 | s.melodyChannel, k + s.shift, 64});
    std::string drums;
    for (int i = 0; i < 4; ++i)
        drums += vlq(0) + bytes({0x99, 36, 90}) + vlq(uint64_t(q)) + bytes({0x99, 36, 0});
    return smfHeader(1, 3, uint8_t(q >> 8), uint8_t(q & 0xFF)) +
           smfTrack(extraMeta + meta(0, 0x03, "Song") + tempo(0, s.usPerQuarter) + endOfTrack()) +
           smfTrack(meta(0, 0x03, "Melody") + melody + endOfTrack()) + smfTrack(drums + endOfTrack());
}

// The same song as format 0: one track, running status, note-offs as
// note-ons of velocity 0, a needlessly long delta-time spelling, drums first.
std::string format0(const Song& s)
{
    const int q = s.division;
    std::string t = tempo(0, s.usPerQuarter);
    const int keys[] = {60, 62, 64, 65};
    for (int i = 0; i < 4; ++i) {
        // Delta 0 in two bytes; from the second beat on the drum hit runs
        // on the status of the drum note-off before it.
        t += bytes({0x80, 0x00}) + (i == 0 ? bytes({0x99, 36, 90}) : bytes({36, 90}));
        t += vlq(0) + bytes({0x90, keys[i] + s.shift, 100});
        t += vlq(uint64_t(q)) + bytes({keys[i] + s.shift, 0});   // running status 90
        t += vlq(0) + bytes({0x99, 36, 0});
    }
    return smfHeader(0, 1, uint8_t(q >> 8), uint8_t(q & 0xFF)) + smfTrack(t + endOfTrack());
}

catalog::MusicPrint printOf(const std::string& file)
{
    const smf::SongTiming timing = smf::readSongTiming(file);
    EXPECT_TRUE(timing.ok) << timing.error;
    // Track by track, as the catalogue's reader hands them over.
    catalog::MusicPrinter printer;
    printer.start(timing);
    smf::SmfReader reader(file);
    smf::SmfHeader header;
    std::string_view tag;
    reader.readHeader(header, tag);
    uint8_t running = 0;
    smf::TrackChunk track;
    while (reader.readTrack(track, tag) == smf::SmfReader::ChunkStatus::Ok) {
        smf::EventReader events(track.data, running);
        smf::Event ev;
        uint64_t tick = 0;
        while (events.next(ev)) {
            tick += uint64_t(ev.delta);
            if (!ev.isMeta())
                printer.channelEvent(tick, ev.status, ev.data);
        }
    }
    return printer.finish();
}

struct PairCase {
    const char* name;
    std::string a, b;
    bool sameMusic;
    bool sameKeyFree;
};

} // namespace

TEST(MusicPrint, CraftedPairs)
{
    const Song song;
    Song doubled;                      // twice the ticks per quarter: the same seconds
    doubled.division = 192;
    Song fastDivision;                 // 480 ticks at a quarter of 500000 us
    fastDivision.division = 480;
    Song transposed;
    transposed.shift = 3;
    Song otherTempo;
    otherTempo.usPerQuarter = 400000;
    Song otherChannel;
    otherChannel.melodyChannel = 4;
    const std::vector<PairCase> cases = {
        {"format 1 and its format 0 conversion", format1(song), format0(song), true, true},
        {"a copy with a copyright and karaoke texts added", format1(song),
         format1(song, meta(0, 0x02, "(C) 1999 Someone") + meta(0, 0x01, "@KMIDI KARAOKE FILE") +
                           meta(0, 0x01, "@TAnother title")),
         true, true},
        {"another division, the same seconds", format1(song), format1(doubled), true, true},
        {"another division as format 0", format1(song), format0(fastDivision), true, true},
        {"the melody on another channel", format1(song), format1(otherChannel), true, true},
        {"a transposed copy", format1(song), format1(transposed), false, true},
        {"the same notes at another tempo", format1(song), format1(otherTempo), false, false},
    };
    for (const PairCase& c : cases) {
        SCOPED_TRACE(c.name);
        const catalog::MusicPrint a = printOf(c.a), b = printOf(c.b);
        ASSERT_EQ(a.notes, 8u);
        EXPECT_NE(a.music, 0u);
        EXPECT_EQ(a.music == b.music, c.sameMusic);
        EXPECT_EQ(a.keyFree == b.keyFree, c.sameKeyFree);
    }
}

TEST(MusicPrint, DrumKeysAreNotShiftedAndASongWithoutNotesHasNoPrint)
{
    // Transposing the drum channel changes the drum sounds: not the same song.
    std::string drumsShifted = format1(Song{});
    std::string moved = drumsShifted;
    for (size_t i = 0; i + 2 < moved.size(); ++i)
        if (uint8_t(moved[i]) == 0x99 && moved[i + 1] == 36)
            moved[i + 1] = 38;
    EXPECT_NE(printOf(drumsShifted).keyFree, printOf(moved).keyFree);

    const std::string silent = smfHeader(0, 1, 0, 96) + smfTrack(meta(0, 0x03, "Empty") + endOfTrack(96));
    const catalog::MusicPrint none = printOf(silent);
    EXPECT_EQ(none.notes, 0u);
    EXPECT_EQ(none.music, 0u);
    EXPECT_EQ(none.keyFree, 0u);
}

namespace {

// What a track walk reports, as one comparable list.
struct Seen {
    std::vector<std::tuple<uint64_t, bool, int, std::string>> events;   // tick, meta, status or type, data
    void meta(uint64_t tick, uint8_t type, std::string_view data) { events.emplace_back(tick, true, type, data); }
    void channel(uint64_t tick, uint8_t status, std::string_view data) { events.emplace_back(tick, false, status, data); }
};

Seen byEventReader(std::string_view track, uint8_t& running)
{
    Seen seen;
    smf::EventReader reader(track, running);
    smf::Event ev;
    uint64_t tick = 0;
    while (reader.next(ev)) {
        tick += uint64_t(ev.delta);
        if (ev.isMeta())
            seen.meta(tick, ev.metaType, ev.data);
        else if (ev.status >= 0x80 && ev.status != 0xF0 && ev.status != 0xF7)
            seen.channel(tick, ev.status, ev.data);
    }
    return seen;
}

} // namespace

// The catalogue's own track walk must read every track as the event reader
// does, whole or cut short anywhere.
TEST(TrackScan, SeesWhatTheEventReaderSeesAtEveryLength)
{
    const std::string track = bytes({0x40, 0x7F}) +                        // data with no status yet
                              vlq(0) + bytes({0x90, 60, 100}) + vlq(200) + bytes({62, 0}) +   // running status
                              vlq(0x3FFF) + bytes({0xC3, 5}) + vlq(1) + bytes({0xF0, 3, 1, 2, 0xF7}) +
                              vlq(0) + bytes({64, 90}) +                   // running status after sysex: still C3
                              vlq(0) + bytes({0xF1}) + vlq(5) + bytes({0x99, 36, 80}) +
                              meta(0x81, 0x05, "la la") + bytes({0x00, 0xFF, 0x01, 0x8F, 0x7F}) + "short" +
                              meta(0, 0x51, bytes({0x07, 0xA1, 0x20})) + endOfTrack(3) + bytes({0x90, 1, 2});
    for (const uint8_t runningBefore : {uint8_t(0), uint8_t(0x90)}) {
        for (size_t length = 0; length <= track.size(); ++length) {
            SCOPED_TRACE(testing::Message() << "running " << int(runningBefore) << ", length " << length);
            const std::string_view cut = std::string_view(track).substr(0, length);
            uint8_t runningA = runningBefore, runningB = runningBefore;
            Seen scanned;
            catalog::scanTrack(cut, runningA, scanned);
            const Seen expected = byEventReader(cut, runningB);
            EXPECT_EQ(scanned.events, expected.events);
            EXPECT_EQ(runningA, runningB);
        }
    }
}
