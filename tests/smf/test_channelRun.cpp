// The block reader for runs of channel messages against a plain walk of
// the same bytes: it may stop early, but only at the start of an event,
// with the sum of the delta times before it, never past an event it must
// not take, and not long before one.
#include "smf/channelRun.h"
#include "support/testSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>

using testsupport::bytes;

namespace {

// The event starts of a track by the plain grammar, each with the sum of
// the delta times before it, up to the first event the reader must not
// take (its start is `other`; the track's size when there is none): one
// with a delta time longer than two bytes, or a byte of C0h..DFh or
// F0h..FFh after its delta time.
struct Walk {
    std::map<size_t, uint64_t> ticksAt;
    size_t other = 0;
};

Walk walk(const std::string& track)
{
    Walk w;
    const auto byte = [&](size_t at) { return at < track.size() ? uint8_t(track[at]) : uint8_t(0); };
    size_t at = 0;
    uint64_t ticks = 0;
    while (at < track.size()) {
        w.ticksAt[at] = ticks;
        const size_t deltaBytes = byte(at) < 0x80 ? 1 : byte(at + 1) < 0x80 ? 2 : 0;
        if (deltaBytes == 0)
            break;
        const size_t status = at + deltaBytes;
        const size_t length = deltaBytes + (byte(status) >= 0x80 ? 1 : 0) + 2;
        if (at + length > track.size())
            break;
        bool other = false;
        for (size_t i = status; i < at + length; ++i)
            other = other || (byte(i) >= 0xC0 && byte(i) < 0xE0) || byte(i) >= 0xF0;
        if (other)
            break;
        ticks += deltaBytes == 1 ? byte(at) : uint64_t(byte(at) & 0x7F) << 7 | byte(at + 1);
        at += length;
    }
    w.ticksAt[at] = ticks;
    w.other = at;
    return w;
}

// `count` two-data-byte messages, a status on about half of them (always
// on the first), one in `longDeltas` with a two-byte delta time.
std::string run(int count, unsigned seed, unsigned longDeltas = 0)
{
    std::mt19937 rng(seed);
    std::string s;
    for (int i = 0; i < count; ++i) {
        if (longDeltas && rng() % longDeltas == 0)
            s += char(0x80 + rng() % 0x40);   // 80h..BFh: never a byte the reader stops at
        s += char(rng() % 128);
        if (i == 0 || rng() % 2)
            s += char(rng() % 3 == 0 ? 0xE0 + rng() % 16 : 0x80 + rng() % 64);
        s += char(rng() % 128);
        s += char(rng() % 128);
    }
    return s;
}

struct RunCase {
    const char* name;
    std::string track;
};

std::vector<RunCase> runCases()
{
    const std::string lead = run(30, 1);
    const std::string tail = run(30, 2);
    return {
        {"running status only", bytes({0, 0x90, 60, 100}) + [] {
             std::string s;
             for (int i = 0; i < 40; ++i)
                 s += bytes({i % 128, 60 + i % 12, i % 2 ? 0 : 100});
             return s;
         }()},
        {"mixed statuses 1", run(200, 3)},
        {"mixed statuses 2", run(57, 4)},
        {"two-byte delta times", run(300, 6, 3)},
        {"two-byte delta times only", run(100, 7, 1)},
        {"data bytes with the top bit set are data", bytes({0, 0x90, 0x85, 0x86, 1, 0x99, 0x80, 0xBF}) + run(20, 5)},
        {"program change", lead + bytes({5, 0xC0, 7}) + tail},
        {"channel pressure", lead + bytes({5, 0xD3, 7}) + tail},
        {"three-byte delta time", lead + bytes({0x81, 0x80, 0, 60, 0}) + tail},
        {"tempo", lead + bytes({0, 0xFF, 0x51, 3, 7, 0xA1, 0x20}) + tail},
        {"system exclusive", lead + bytes({0, 0xF0, 2, 0x7E, 0xF7}) + tail},
        {"real-time byte", lead + bytes({0, 0xF8}) + tail},
        {"status in a data byte's place of another kind", lead + bytes({0, 0x90, 0xC5, 0x10}) + tail},
    };
}

TEST(ChannelRun, StopsOnlyAtEventStartsWithTheirTicks)
{
#if !defined(__SSE2__)
    GTEST_SKIP() << "no block reader in this build";
#endif
    for (const RunCase& c : runCases()) {
        SCOPED_TRACE(c.name);
        const Walk w = walk(c.track);
        const auto* begin = reinterpret_cast<const uint8_t*>(c.track.data());
        const smf::ChannelRun r = smf::takeChannelRun(begin, begin + c.track.size());
        const size_t next = size_t(r.next - begin);
        ASSERT_TRUE(w.ticksAt.contains(next)) << "stopped inside an event at " << next;
        EXPECT_EQ(r.ticks, w.ticksAt.at(next));
        EXPECT_LE(next, w.other);
        // It reads whole blocks of 16 bytes: it stops in the block before
        // the one that holds what it cannot take, or the end.
        EXPECT_GE(next + 17, std::min(w.other + 1, c.track.size())) << "stopped early at " << next;
        EXPECT_GT(r.retryAt, r.next);
    }
}

} // namespace
