#include "catalog/musicPrint.h"

#include <xxhash.h>

#include <algorithm>

namespace catalog {

namespace {

constexpr uint8_t kDrumChannel = 9;   // the tenth channel, counted from 0

// One note in 64 bits, ordered by time first so that sorting gives a
// sequence that does not depend on which track or in which order within
// one moment the file stores its notes.
uint64_t packNote(int64_t ms, bool drum, uint8_t key, uint8_t velocity)
{
    return (uint64_t(ms) << 15) | (uint64_t(drum) << 14) | (uint64_t(key & 0x7F) << 7) | (velocity & 0x7F);
}

uint64_t hashNotes(std::vector<uint64_t>& notes)
{
    std::sort(notes.begin(), notes.end());
    const uint64_t h = XXH3_64bits(notes.data(), notes.size() * sizeof(uint64_t));
    return h == 0 ? 1 : h;   // 0 is kept for "no notes"
}

} // namespace

MusicPrint musicPrintOf(const std::vector<smf::TimedEvent>& events)
{
    struct Note {
        int64_t ms;
        bool drum;
        uint8_t key;
        uint8_t velocity;
    };
    std::vector<Note> notes;
    int lowestKey = 128;
    for (const smf::TimedEvent& e : events) {
        if ((e.status & 0xF0) != 0x90 || e.data.size() < 2)
            continue;
        const uint8_t velocity = uint8_t(e.data[1]) & 0x7F;
        if (velocity == 0)
            continue;   // a note-off written as a note-on
        const bool drum = (e.status & 0x0F) == kDrumChannel;
        const uint8_t key = uint8_t(e.data[0]) & 0x7F;
        // Rounded to the nearest millisecond: the same moment reached
        // through another division or tempo spelling lands on the same value.
        notes.push_back({(e.us + 500) / 1000, drum, key, velocity});
        if (!drum)
            lowestKey = std::min<int>(lowestKey, key);
    }
    MusicPrint print;
    print.notes = notes.size();
    if (notes.empty())
        return print;
    std::vector<uint64_t> packed;
    packed.reserve(notes.size());
    for (const Note& n : notes)
        packed.push_back(packNote(n.ms, n.drum, n.key, n.velocity));
    print.music = hashNotes(packed);
    packed.clear();
    for (const Note& n : notes)
        packed.push_back(packNote(n.ms, n.drum, n.drum ? n.key : uint8_t(n.key - lowestKey), n.velocity));
    print.keyFree = hashNotes(packed);
    return print;
}

} // namespace catalog
