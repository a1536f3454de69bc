#include "catalog/musicPrint.h"

#include <xxhash.h>

#include <algorithm>
#include <limits>

namespace catalog {

namespace {

constexpr uint8_t kDrumChannel = 9;   // the tenth channel, counted from 0
constexpr uint64_t kDrumBit = uint64_t(1) << 14;
constexpr uint64_t kKeyBits = uint64_t(0x7F) << 7;

// Memory kept from one song for the next; a song with more notes than this
// lets go of its memory at the end.
constexpr size_t kKeptNotes = size_t(1) << 20;

// One note in 64 bits: time in milliseconds, drum or not, key, velocity.
uint64_t packNote(int64_t ms, bool drum, uint8_t key, uint8_t velocity)
{
    return (uint64_t(ms) << 15) | (uint64_t(drum) << 14) | (uint64_t(key & 0x7F) << 7) | (velocity & 0x7F);
}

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

// Division by one divisor many times over (the ticks per quarter note of a
// song): a multiplication by its reciprocal gives the quotient or one less,
// and one comparison settles which. Exact for every 64-bit dividend.
class Divider {
public:
    explicit Divider(uint64_t divisor)
        : m_divisor(divisor), m_reciprocal(divisor > 1 ? ~uint64_t(0) / divisor : 0)
    {
    }
    uint64_t divide(uint64_t x) const
    {
        if (m_divisor <= 1)
            return x;
        uint64_t q = uint64_t((unsigned __int128)x * m_reciprocal >> 64);
        if (x - q * m_divisor >= m_divisor)
            ++q;
        return q;
    }

private:
    uint64_t m_divisor;
    uint64_t m_reciprocal;   // floor((2^64 - 1) / divisor)
};

int64_t saturated(unsigned __int128 v)
{
    constexpr auto kMax = uint64_t(std::numeric_limits<int64_t>::max());
    return v > kMax ? int64_t(kMax) : int64_t(v);
}

} // namespace

void MusicPrinter::start(const smf::SongTiming& timing)
{
    m_timing = &timing;
    m_notes.clear();
    m_changes.clear();
    m_lowestKey = 128;
}

void MusicPrinter::tempoEvent(uint64_t tick, std::string_view data)
{
    if (data.size() >= 3)
        m_changes.push_back({tick, uint32_t(uint8_t(data[0])) << 16 | uint32_t(uint8_t(data[1])) << 8 |
                                       uint32_t(uint8_t(data[2]))});
}

void MusicPrinter::channelEvent(uint64_t tick, uint8_t status, std::string_view data)
{
    if ((status & 0xF0) != 0x90 || data.size() < 2)
        return;
    const uint8_t velocity = uint8_t(data[1]) & 0x7F;
    if (velocity == 0)
        return;   // a note-off written as a note-on
    const bool drum = (status & 0x0F) == kDrumChannel;
    const uint8_t key = uint8_t(data[0]) & 0x7F;
    m_notes.push_back({tick, uint16_t(packNote(0, drum, key, velocity))});
    if (!drum)
        m_lowestKey = std::min<int>(m_lowestKey, key);
}

// The song's tempo map as smf::TempoMap::forTicks builds it: the time of a
// tick is the exact sum of ticks times microseconds per quarter note, over
// the ticks per quarter note. Kept here so that the notes of a track, whose
// ticks only grow, walk it forward instead of searching it for each note.
void MusicPrinter::buildSegments()
{
    std::stable_sort(m_changes.begin(), m_changes.end(),
                     [](const smf::TempoMap::Change& a, const smf::TempoMap::Change& b) { return a.tick < b.tick; });
    m_segments.assign(1, Segment{0, 0, 500000});
    for (const smf::TempoMap::Change& c : m_changes) {
        Segment& last = m_segments.back();
        if (c.tick == last.tick) {
            last.rate = c.usPerQuarter;   // a later change at the same tick wins
            continue;
        }
        m_segments.push_back({c.tick, last.scaledAt + (unsigned __int128)(c.tick - last.tick) * last.rate,
                              c.usPerQuarter});
    }
}

MusicPrinter::Sums MusicPrinter::sumNotes(bool ownSegments)
{
    const smf::TempoMap& tempo = m_timing->tempo;
    const uint64_t den = m_timing->header.ticksPerQuarter();
    const Divider byDen(den);
    const uint64_t lowest = uint64_t(m_lowestKey);
    Sums sums;
    size_t segment = 0;
    uint64_t lastTick = UINT64_MAX;
    int64_t ms = 0;
    for (const Note& n : m_notes) {
        if (n.tick != lastTick) {
            int64_t us;
            if (ownSegments) {
                if (n.tick < lastTick)
                    segment = 0;   // the next track starts again from tick 0
                while (segment + 1 < m_segments.size() && m_segments[segment + 1].tick <= n.tick)
                    ++segment;
                const Segment& s = m_segments[segment];
                const unsigned __int128 scaled = s.scaledAt + (unsigned __int128)(n.tick - s.tick) * s.rate;
                us = scaled <= UINT64_MAX ? saturated(byDen.divide(uint64_t(scaled))) : saturated(scaled / den);
                if (n.tick >= sums.lastTick) {
                    sums.lastTick = n.tick;
                    sums.lastUs = us;
                }
            } else {
                us = tempo.microseconds(n.tick);
            }
            // Rounded to the nearest millisecond: the same moment reached
            // through another division or tempo spelling lands on the same value.
            ms = (us + 500) / 1000;
            lastTick = n.tick;
        }
        // Both prints at once: the notes as they are, and with every
        // non-drum key taken relative to the lowest one.
        const uint64_t note = packNote(ms, false, 0, 0) | n.bits;
        sums.music += mix(note);
        uint64_t shifted = note;
        if (!(note & kDrumBit)) {
            const uint64_t key = (note & kKeyBits) >> 7;
            shifted = (note & ~kKeyBits) | (((key - lowest) & 0x7F) << 7);
        }
        sums.keyFree += mix(shifted);
    }
    return sums;
}

MusicPrint MusicPrinter::finish()
{
    MusicPrint print;
    print.notes = m_notes.size();
    if (m_notes.empty())
        return print;
    Sums sums;
    bool done = false;
    if (m_timing->header.timeBase() == smf::TimeBase::Ticks) {
        buildSegments();
        sums = sumNotes(true);
        // The song's own tempo map has the last word: should the two ever
        // disagree, every note is timed by it instead.
        done = sums.lastUs == m_timing->tempo.microseconds(sums.lastTick);
    }
    if (!done)
        sums = sumNotes(false);
    print.music = finalHash(sums.music, m_notes.size());
    print.keyFree = finalHash(sums.keyFree, m_notes.size());
    if (m_notes.capacity() > kKeptNotes)
        std::vector<Note>().swap(m_notes);
    return print;
}

} // namespace catalog
