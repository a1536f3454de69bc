#include "smf/smfReader.h"

#include <gtest/gtest.h>

#include <vector>

// Running status belongs to channel messages: a meta, system-exclusive or
// other system event in between does not replace it.
TEST(EventReader, RunningStatusSurvivesSystemEvents)
{
    const char bytes[] = "\x00\x91\x3C\x64"      // note on, channel 2
                         "\x00\xFF\x01\x01x"     // text event
                         "\x00\x3E\x64"          // note on by running status
                         "\x00\xF0\x01\xF7"      // system exclusive
                         "\x00\x40\x64"
                         "\x00\xF8"              // timing clock
                         "\x00\x41\x64"
                         "\x00\xFF\x2F\x00";
    const std::string track(bytes, sizeof bytes - 1);
    uint8_t running = 0;
    smf::EventReader reader(track, running);
    smf::Event ev;
    std::vector<std::pair<int, std::string>> seen;
    while (reader.next(ev))
        seen.emplace_back(ev.status, std::string(ev.data));
    const std::vector<std::pair<int, std::string>> want = {
        {0x91, "\x3C\x64"}, {0xFF, "x"}, {0x91, "\x3E\x64"}, {0xF0, "\xF7"},
        {0x91, "\x40\x64"}, {0xF8, ""}, {0x91, "\x41\x64"}, {0xFF, ""},
    };
    EXPECT_EQ(seen, want);
    EXPECT_EQ(running, 0x91);   // what the next track continues with
}
