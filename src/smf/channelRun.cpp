#include "smf/channelRun.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace smf {

#if defined(__SSE2__)

namespace {

// The reader walks 8-byte blocks. Where the next event begins relative to
// a block is one of four phases:
//   0: at -1, the last byte of the block before: its delta time was taken
//      there, and the first byte here tells whether a status follows;
//   1, 2, 3: at offset 0, 1 or 2.
// Events are 3 bytes (running status) or 4 (with status), so no other
// phase can occur. For each block, the mask of bytes with the top bit set
// decides every event start in it: a start must hold a delta time below
// 80h, and the byte after it is a status exactly when its top bit is set.
struct BlockTables {
    // For each mask, four 4-bit fields (one per phase on entry): four
    // times the phase on exit, or 1 when an event in the block does not
    // begin with a one-byte delta time.
    uint16_t next[256];
    // For each phase on entry and mask: FFh in the bytes holding a delta time.
    uint64_t deltas[4][256];
};

constexpr uint16_t kStop = 1;

constexpr BlockTables makeBlockTables()
{
    BlockTables t{};
    for (int phase = 0; phase < 4; ++phase) {
        for (int mask = 0; mask < 256; ++mask) {
            const auto high = [mask](int at) { return (mask >> at) & 1; };
            int at = phase - 1;   // the next event's start
            if (at == -1)
                at = 2 + high(0);
            uint64_t deltas = 0;
            int exitPhase = -1;
            bool stop = false;
            while (at <= 7) {
                if (high(at)) {
                    stop = true;   // a longer delta time (or a status where a delta time belongs)
                    break;
                }
                deltas |= uint64_t(0xFF) << (8 * at);
                if (at == 7) {
                    exitPhase = 0;
                    break;
                }
                at += 3 + high(at + 1);
            }
            if (exitPhase < 0)
                exitPhase = at - 8 + 1;   // at is 8, 9 or 10 here
            t.next[mask] |= uint16_t((stop ? kStop : 4 * exitPhase) << (4 * phase));
            t.deltas[phase][mask] = stop ? 0 : deltas;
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
    __m128i sums = zero;     // delta times, one sum per 8-byte half
    unsigned shift = 4;      // 4 x phase: phase 1, an event starts at p
    while (end - p >= kChannelRunBlock) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        // Any status of another kind (one data byte, or F0h and up) ends
        // the run before this block, wherever it stands in it.
        const __m128i other = _mm_or_si128(_mm_cmpeq_epi8(_mm_and_si128(block, topThree), oneDataByte),
                                           _mm_cmpeq_epi8(_mm_max_epu8(block, system), block));
        if (_mm_movemask_epi8(other) != 0)
            break;
        const unsigned high = unsigned(_mm_movemask_epi8(block));
        const unsigned low8 = high & 0xFF, high8 = high >> 8;
        const unsigned middle = (kBlocks.next[low8] >> shift) & 0xF;
        const unsigned after = (kBlocks.next[high8] >> middle) & 0xF;   // garbage when middle stops: unused
        if ((middle | after) & kStop)
            break;
        const __m128i deltas = _mm_set_epi64x(int64_t(kBlocks.deltas[middle / 4][high8]),
                                              int64_t(kBlocks.deltas[shift / 4][low8]));
        sums = _mm_add_epi64(sums, _mm_sad_epu8(_mm_and_si128(block, deltas), zero));
        shift = after;
        p += kChannelRunBlock;
    }
    uint64_t ticks = uint64_t(_mm_cvtsi128_si64(sums)) + uint64_t(_mm_cvtsi128_si64(_mm_unpackhi_epi64(sums, sums)));
    const uint8_t* const retryAt = p + kChannelRunBlock;
    // Back to the start of the next event; in phase 0 its delta time,
    // already counted, is read again by the caller.
    if (shift == 0) {
        --p;
        ticks -= *p;
    } else {
        p += shift / 4 - 1;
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
