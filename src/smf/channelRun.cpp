#include "smf/channelRun.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace smf {

#if defined(__SSE2__)

namespace {

// The reader walks 8-byte blocks. What is pending at the start of a block
// is one of six phases:
//   E0, E1, E2: the next event starts at offset 0, 1 or 2;
//   A1: a one-byte delta time ended on the block's last byte before, and
//       the first byte here tells whether a status follows;
//   A2: the same after a two-byte delta time;
//   B:  a two-byte delta time began on the block's last byte before.
// Events are 3 to 5 bytes long, so no other phase can occur. For each
// block, the mask of bytes with the top bit set decides every event in it:
// a delta time is one byte below 80h, or one byte from 80h and one below;
// the byte after it is a status exactly when its top bit is set; two data
// bytes follow.
enum Phase { E0, E1, E2, A1, A2, B, kPhases };

struct BlockTables {
    // For each mask, an 8-bit field per phase on entry (field p at bit
    // 8 x p): 8 x the phase on exit, or 1 when a delta time in the block
    // is longer than two bytes.
    uint64_t next[256];
    // For each phase on entry and mask: FFh in the bytes that end a delta
    // time, 7Fh in the bytes that begin a two-byte one.
    uint64_t low[kPhases][256];
    uint64_t high[kPhases][256];
};

constexpr uint64_t kStop = 1;

struct BlockWalk {
    bool stop = false;
    Phase exit = E0;
    uint64_t low = 0, high = 0;
};

constexpr BlockWalk walkBlock(Phase phase, int mask)
{
    const auto isHigh = [mask](int at) { return ((mask >> at) & 1) != 0; };
    BlockWalk w;
    enum Step { EventStart, DeltaLow, Status } step = EventStart;
    int at = 0;
    switch (phase) {
    case E0: case E1: case E2: step = EventStart; at = phase - E0; break;
    case A1: case A2: step = Status; at = 0; break;
    case B: case kPhases: step = DeltaLow; at = 0; break;
    }
    // Marks the byte at `at` in `bits`. On the block's last byte the walk
    // ends in phase `atEnd`; otherwise it goes on with step `then`.
    const auto take = [&](uint64_t& bits, uint64_t lane, Phase atEnd, Step then) {
        bits |= lane << (8 * at);
        if (at == 7) {
            w.exit = atEnd;
            return true;
        }
        step = then;
        ++at;
        return false;
    };
    for (;;) {
        if (step == EventStart) {
            if (at > 7) {
                w.exit = Phase(E0 + at - 8);   // at is 8, 9 or 10
                return w;
            }
            if (isHigh(at) ? take(w.high, 0x7F, B, DeltaLow) : take(w.low, 0xFF, A1, Status))
                return w;
        } else if (step == DeltaLow) {
            if (isHigh(at)) {
                w.stop = true;   // a delta time of three bytes or more
                return w;
            }
            if (take(w.low, 0xFF, A2, Status))
                return w;
        } else {
            at += (isHigh(at) ? 1 : 0) + 2;
            step = EventStart;
        }
    }
}

constexpr BlockTables makeBlockTables()
{
    BlockTables t{};
    for (int phase = 0; phase < kPhases; ++phase) {
        for (int mask = 0; mask < 256; ++mask) {
            const BlockWalk w = walkBlock(Phase(phase), mask);
            t.next[mask] |= (w.stop ? kStop : uint64_t(8 * w.exit)) << (8 * phase);
            t.low[phase][mask] = w.stop ? 0 : w.low;
            t.high[phase][mask] = w.stop ? 0 : w.high;
        }
    }
    return t;
}

constexpr BlockTables kBlocks = makeBlockTables();

} // namespace

ChannelRun takeChannelRun(const uint8_t* p, const uint8_t* end)
{
    const __m128i topThree = _mm_set1_epi8(char(0xE0));
    const __m128i oneDataByte = _mm_set1_epi8(char(0xC0));   // C0h..DFh after masking
    const __m128i system = _mm_set1_epi8(char(0xF0));
    const __m128i zero = _mm_setzero_si128();
    __m128i lows = zero;     // sums of the bytes ending delta times, one per 8-byte half
    __m128i highs = zero;    // sums of the bytes beginning them (worth 128 each)
    unsigned shift = 8 * E0; // 8 x phase
    while (end - p >= kChannelRunBlock) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        // Any status of another kind (one data byte, or F0h and up) ends
        // the run before this block, wherever it stands in it.
        const __m128i other = _mm_or_si128(_mm_cmpeq_epi8(_mm_and_si128(block, topThree), oneDataByte),
                                           _mm_cmpeq_epi8(_mm_max_epu8(block, system), block));
        if (_mm_movemask_epi8(other) != 0)
            break;
        const unsigned topBits = unsigned(_mm_movemask_epi8(block));
        const unsigned first = topBits & 0xFF, second = topBits >> 8;
        const unsigned middle = unsigned(kBlocks.next[first] >> shift) & 0xFF;
        const unsigned after = unsigned(kBlocks.next[second] >> middle) & 0xFF;   // garbage when middle stops: unused
        if ((middle | after) & kStop)
            break;
        const unsigned in = shift / 8, mid = middle / 8;
        const __m128i low = _mm_set_epi64x(int64_t(kBlocks.low[mid][second]), int64_t(kBlocks.low[in][first]));
        const __m128i high = _mm_set_epi64x(int64_t(kBlocks.high[mid][second]), int64_t(kBlocks.high[in][first]));
        lows = _mm_add_epi64(lows, _mm_sad_epu8(_mm_and_si128(block, low), zero));
        highs = _mm_add_epi64(highs, _mm_sad_epu8(_mm_and_si128(block, high), zero));
        shift = after;
        p += kChannelRunBlock;
    }
    const auto total = [](__m128i v) {
        return uint64_t(_mm_cvtsi128_si64(v)) + uint64_t(_mm_cvtsi128_si64(_mm_unpackhi_epi64(v, v)));
    };
    uint64_t ticks = total(lows) + 128 * total(highs);
    const uint8_t* const retryAt = p + kChannelRunBlock;
    // Back to the start of the next event. A delta time begun or ended in
    // the block before was counted already; it is taken off again, as the
    // caller reads it once more.
    switch (Phase(shift / 8)) {
    case E0: case E1: case E2:
        p += shift / 8 - E0;
        break;
    case A1:
        p -= 1;
        ticks -= p[0];
        break;
    case A2:
        p -= 2;
        ticks -= uint64_t(p[0] & 0x7F) << 7 | p[1];
        break;
    case B: case kPhases:
        p -= 1;
        ticks -= uint64_t(p[0] & 0x7F) << 7;
        break;
    }
    return {p, ticks, retryAt};
}

#else

// Without SSE2 there is no block reader: the caller walks every event.
ChannelRun takeChannelRun(const uint8_t* p, const uint8_t* end)
{
    return {p, 0, end};
}

#endif

} // namespace smf
