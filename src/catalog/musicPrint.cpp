#include "catalog/musicPrint.h"

#include <xxhash.h>

#include <algorithm>

namespace catalog {

namespace {

constexpr uint64_t kDrumBit = uint64_t(1) << 14;

// Memory kept from one song for the next; a song with more notes than this
// lets go of its memory at the end.
constexpr size_t kKeptNotes = size_t(1) << 20;

// A bijective 64-bit mixer (the splitmix64 finaliser): notes that differ in
// any bit give unrelated values.
uint64_t mix(uint64_t x)
{
    x ^= x >> 30;
    x *= 0xBF58476D1CE4E5B9ull;
    x ^= x >> 27;
    x *= 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

// The print of the notes as a multiset: the sum of their mixed values,
// which no order changes, hashed once more with their count.
uint64_t finalHash(uint64_t sum, uint64_t count)
{
    const uint64_t state[2] = {sum, count};
    const uint64_t h = XXH3_64bits(state, sizeof state);
    return h == 0 ? 1 : h;   // 0 is kept for "no notes"
}

} // namespace

void MusicPrinter::start(const smf::SongTiming& timing)
{
    m_clock.emplace(timing.tempo);
    m_lastTick = UINT64_MAX;
    m_lastMs = 0;
    m_notes.clear();
    m_lowestKey = 128;
}

MusicPrint MusicPrinter::finish()
{
    MusicPrint print;
    print.notes = m_notes.size();
    if (m_notes.empty())
        return print;
    // Both prints at once: the notes as they are, and with every non-drum
    // key taken relative to the lowest one (a key never below it, so the
    // subtraction stays within the key's bits). No branch per note: the
    // loop runs at the multipliers' pace.
    const uint64_t lowest = uint64_t(m_lowestKey) << 7;
    uint64_t music = 0, keyFree = 0;
    for (const uint64_t note : m_notes) {
        const uint64_t notDrum = ((note & kDrumBit) >> 14) - 1;   // all ones unless a drum note
        music += mix(note);
        keyFree += mix(note - (lowest & notDrum));
    }
    print.music = finalHash(music, m_notes.size());
    print.keyFree = finalHash(keyFree, m_notes.size());
    if (m_notes.capacity() > kKeptNotes)
        std::vector<uint64_t>().swap(m_notes);
    return print;
}

} // namespace catalog
