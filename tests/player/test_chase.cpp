// Chasing a song's state for a jump (player/chase.h, player/songIndex.h):
// the messages that rebuild the channels at a point, and the index that
// gives the same result from its snapshots as a replay from the start.
#include "player/chase.h"
#include "player/songIndex.h"
#include "support/testSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <random>

using namespace testsupport;
using player::ChannelState;
using player::ChaseMessage;
using player::ChaseState;
using player::SongIndex;

namespace {

// Events from byte rows, one event per row, 1 ms apart.
struct Events {
    // The events' data views point into these strings, so the strings are filled once here and
    // never grown after the views are taken.
    std::vector<std::string> storage;
    std::vector<smf::TimedEvent> events;
    explicit Events(std::initializer_list<std::string> rows)
    {
        // The rows are copied in before any view is made; views into the initializer list's own
        // elements would dangle once the constructor returns.
        storage.assign(rows.begin(), rows.end());
        int64_t us = 0;
        for (const std::string& row : storage) {
            smf::TimedEvent ev;
            // The first byte of a row is the status and the rest is data, so bytes({0xB1, 7, 100})
            // gives status B1h with data 07 64.
            ev.status = uint8_t(row[0]);
            ev.data = std::string_view(row).substr(1);
            ev.us = us;
            // Rows land at 0, 1000, 2000 us and so on, one millisecond apart.
            us += 1000;
            events.push_back(ev);
        }
    }
};

// The messages as text rows "B0 07 64", for whole-output comparisons.
std::vector<std::string> rows(const std::vector<ChaseMessage>& messages)
{
    std::vector<std::string> out;
    for (const ChaseMessage& m : messages) {
        // Only the status and data bytes of the event are read here.
        const smf::TimedEvent ev = m.event(0);
        char buf[8];
        std::string row;
        // Eight bytes hold " %02X" (three characters) plus the terminator with room to spare.
        std::snprintf(buf, sizeof buf, "%02X", ev.status);
        row += buf;
        for (char c : ev.data) {
            std::snprintf(buf, sizeof buf, " %02X", uint8_t(c));
            row += buf;
        }
        out.push_back(row);
    }
    return out;
}

std::vector<std::string> chaseAll(const Events& e)
{
    size_t next = 0;
    const SongIndex index(e.events);
    // The target is one microsecond past the last event, so every event is chased; events at 0,
    // 1000 and 2000 us give a target of 2001. An empty song uses 0.
    return rows(index.chase(e.events, e.events.empty() ? 0 : e.events.back().us + 1, next));
}

} // namespace

TEST(Chase, MessagesRebuildTheChannels)
{
    const struct {
        const char* label;
        Events song;
        std::vector<std::string> expected;
    } cases[] = {
        {"notes and key pressure are not chased",
         Events{bytes({0x90, 60, 100}), bytes({0xA0, 60, 30}), bytes({0x80, 60, 0})}, {}},
        {"the last value of each controller, program, bend and pressure",
         Events{bytes({0xB1, 7, 100}), bytes({0xB1, 7, 90}), bytes({0xC1, 5}), bytes({0xE1, 0x00, 0x50}),
                bytes({0xD1, 33}), bytes({0xC1, 6})},
         {"C1 06", "B1 07 5A", "E1 00 50", "D1 21"}},
        {"the bank in force at the program change, then the bank selected after it",
         Events{bytes({0xB2, 0, 1}), bytes({0xC2, 10}), bytes({0xB2, 0, 8})},
         {"B2 00 01", "C2 0A", "B2 00 08"}},
        {"Reset All Controllers clears bend and expression, keeps volume and program",
         Events{bytes({0xC3, 4}), bytes({0xB3, 7, 80}), bytes({0xB3, 11, 40}), bytes({0xE3, 0, 0}),
                bytes({0xB3, 121, 0})},
         {"C3 04", "B3 07 50"}},
        {"a registered parameter (bend range) set through data entry, selection kept null",
         Events{bytes({0xB4, 101, 0}), bytes({0xB4, 100, 0}), bytes({0xB4, 6, 12}), bytes({0xB4, 38, 0}),
                bytes({0xB4, 101, 127}), bytes({0xB4, 100, 127})},
         {"B4 65 00", "B4 64 00", "B4 06 0C", "B4 26 00", "B4 65 7F", "B4 64 7F"}},
        {"non-registered parameters are not chased, their selection is",
         Events{bytes({0xB5, 99, 1}), bytes({0xB5, 98, 8}), bytes({0xB5, 6, 70})},
         {"B5 63 01", "B5 62 08"}},
        {"a GM System On clears what came before it and is sent itself",
         Events{bytes({0xC6, 9}), bytes({0xF0, 0x43, 0x10, 0x4C, 0x00, 0x00, 0x04, 0x7F, 0xF7}),
                bytes({0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7}), bytes({0xC6, 2})},
         {"F0 7E 7F 09 01 F7", "C6 02"}},
        {"system exclusive after the last reset is sent in order",
         Events{bytes({0xF0, 0x41, 0x10, 0x42, 0x12, 0x40, 0x00, 0x7F, 0x00, 0x41, 0xF7}),
                bytes({0xF0, 0x41, 0x10, 0x42, 0x12, 0x40, 0x11, 0x15, 0x02, 0x18, 0xF7})},
         {"F0 41 10 42 12 40 00 7F 00 41 F7", "F0 41 10 42 12 40 11 15 02 18 F7"}},
    };
    // An empty expected list means nothing is sent for that song.
    for (const auto& c : cases)
        EXPECT_EQ(chaseAll(c.song), c.expected) << c.label;
}

TEST(Chase, TargetTimeDecidesWhatIsChasedAndWhereTheSongGoesOn)
{
    const Events e{bytes({0xC0, 1}), bytes({0x90, 60, 100}), bytes({0xC0, 2}), bytes({0x80, 60, 0})};
    const SongIndex index(e.events);
    // Starting from 99 shows that chase sets next itself rather than adding to it.
    size_t next = 99;
    // At 2 ms the third event (the second program change) is still to come.
    EXPECT_EQ(rows(index.chase(e.events, 2000, next)), std::vector<std::string>{"C0 01"});
    // next is the index of the first event not applied; the event at exactly 2000 us is left for
    // playback.
    EXPECT_EQ(next, 2u);
    // One microsecond later the event at 2000 us is applied, and its program replaces the first.
    EXPECT_EQ(rows(index.chase(e.events, 2001, next)), std::vector<std::string>{"C0 02"});
    EXPECT_EQ(next, 3u);
    // A target of 0 applies nothing, since the first event sits at 0.
    EXPECT_TRUE(index.chase(e.events, 0, next).empty());
    EXPECT_EQ(next, 0u);
    // A target far past the end applies all events and leaves next at the event count.
    index.chase(e.events, 1'000'000, next);
    EXPECT_EQ(next, e.events.size());
    // Only channel 0 carries notes in this song.
    EXPECT_EQ(index.channelsWithNotes(), 1u);
}

// The index must give exactly what a replay from the start gives, at every
// event, across many snapshots (a long song of random channel messages).
TEST(Chase, IndexAgreesWithAReplayFromTheStartEverywhere)
{
    // A fixed seed makes every run, and any failure, repeat exactly.
    std::mt19937 random(23);
    std::vector<std::string> storage;
    // Five full snapshot spans, then 77 events past the last snapshot to cover the tail.
    const size_t count = SongIndex::kSnapshotEvery * 5 + 77;
    storage.reserve(count);
    // The list mixes plain controllers with bank select, data entry, the parameter selectors,
    // Reset All Controllers and All Notes Off, so the stateful cases are hit often.
    const int controllers[] = {0, 1, 6, 7, 10, 11, 32, 38, 64, 91, 98, 99, 100, 101, 121, 123};
    for (size_t i = 0; i < count; ++i) {
        const int ch = int(random() % 16);
        // Kinds 0 to 4 give controllers (half the events), 5 program, 6 bend, 7 pressure; 8 and 9
        // give note-ons, except one time in fifty a GM System On.
        const int kind = int(random() % 10);
        std::string row;
        if (kind < 5)
            row = bytes({0xB0 | ch, controllers[random() % std::size(controllers)], int(random() % 128)});
        else if (kind < 6)
            row = bytes({0xC0 | ch, int(random() % 128)});
        else if (kind < 7)
            row = bytes({0xE0 | ch, int(random() % 128), int(random() % 128)});
        else if (kind < 8)
            row = bytes({0xD0 | ch, int(random() % 128)});
        else if (random() % 50 == 0)
            row = bytes({0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7});
        else
            row = bytes({0x90 | ch, int(random() % 128), int(random() % 128)});
        // All rows are stored before any view is taken below.
        storage.push_back(row);
    }
    std::vector<smf::TimedEvent> events;
    // Indices of the F0h events, which the replay needs to send system exclusive messages in
    // order.
    std::vector<uint32_t> sysex;
    for (size_t i = 0; i < storage.size(); ++i) {
        smf::TimedEvent ev;
        ev.status = uint8_t(storage[i][0]);
        ev.data = std::string_view(storage[i]).substr(1);
        // Ten microseconds apart, so a target of i * 10 stops just before event i.
        ev.us = int64_t(i) * 10;
        if (ev.status == 0xF0)
            sysex.push_back(uint32_t(i));
        events.push_back(ev);
    }
    const SongIndex index(events);
    ChaseState replay;
    for (size_t i = 0; i <= events.size(); ++i) {
        // Checks every 97th event, each snapshot boundary and the event after it, and the end,
        // where an index lookup is most likely to go off by one.
        if (i % 97 == 0 || i % SongIndex::kSnapshotEvery <= 1 || i == events.size()) {
            size_t next = 0;
            const auto fromIndex = rows(index.chase(events, int64_t(i) * 10, next));
            ASSERT_EQ(next, i);
            // The replay has applied events 0 to i - 1 here, because apply comes after the check.
            ASSERT_EQ(fromIndex, rows(replay.messages(events, sysex))) << "at event " << i;
        }
        // At i equal to the event count there is nothing left to apply; the loop runs that far
        // only for the final check.
        if (i < events.size())
            replay.apply(events[i]);
    }
}

TEST(Chase, ResetMessagesAreKnownByTheirBytes)
{
    const struct {
        const char* label;
        std::string data;   // without F0h
        bool reset;
    } cases[] = {
        {"GM System On, any device", bytes({0x7E, 0x10, 0x09, 0x01, 0xF7}), true},
        {"GM2 System On", bytes({0x7E, 0x7F, 0x09, 0x03, 0xF7}), true},
        {"GM System Off", bytes({0x7E, 0x7F, 0x09, 0x02, 0xF7}), false},
        {"GS Reset", bytes({0x41, 0x10, 0x42, 0x12, 0x40, 0x00, 0x7F, 0x00, 0x41, 0xF7}), true},
        {"XG System On", bytes({0x43, 0x10, 0x4C, 0x00, 0x00, 0x7E, 0x00, 0xF7}), true},
        {"XG parameter", bytes({0x43, 0x10, 0x4C, 0x00, 0x00, 0x04, 0x7F, 0xF7}), false},
        {"cut short", bytes({0x7E, 0x7F, 0x09}), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(player::isResetSysex(c.data), c.reset) << c.label;
}
