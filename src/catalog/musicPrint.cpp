#include "catalog/musicPrint.h"

#include <xxhash.h>

#include <algorithm>

namespace catalog {

namespace {

constexpr uint8_t kDrumChannel = 9;   // the tenth channel, counted from 0
constexpr int kMsShift = 15;          // bits below the time
constexpr uint64_t kDrumBit = uint64_t(1) << 14;
constexpr uint64_t kKeyBits = uint64_t(0x7F) << 7;

// One note in 64 bits, ordered by time first so that sorting gives a
// sequence that does not depend on which track or in which order within
// one moment the file stores its notes.
uint64_t packNote(int64_t ms, bool drum, uint8_t key, uint8_t velocity)
{
    return (uint64_t(ms) << kMsShift) | (uint64_t(drum) << 14) | (uint64_t(key & 0x7F) << 7) | (velocity & 0x7F);
}

uint64_t hashNotes(const std::vector<uint64_t>& notes)
{
    const uint64_t h = XXH3_64bits(notes.data(), notes.size() * sizeof(uint64_t));
    return h == 0 ? 1 : h;   // 0 is kept for "no notes"
}

// Puts one track's notes in order. They come in time order already; only
// the notes of one moment (a chord) may stand in any order, so each moment
// is sorted on its own. A time too large for its bits breaks that order:
// such a track is sorted whole.
void sortTrack(std::vector<uint64_t>::iterator begin, std::vector<uint64_t>::iterator end)
{
    for (auto from = begin; from != end;) {
        const uint64_t ms = *from >> kMsShift;
        auto to = from + 1;
        while (to != end && *to >> kMsShift == ms)
            ++to;
        if (to - from > 1)
            std::sort(from, to);
        from = to;
    }
    if (!std::is_sorted(begin, end))
        std::sort(begin, end);
}

// Merges the sorted runs that begin at `starts` (the last ends at the end
// of `notes`), pair by pair, into one sorted sequence.
void mergeRuns(std::vector<uint64_t>& notes, std::vector<size_t> starts)
{
    starts.push_back(notes.size());
    std::vector<uint64_t> merged(notes.size());
    while (starts.size() > 2) {
        std::vector<size_t> next;
        for (size_t r = 0; r + 1 < starts.size(); r += 2) {
            const size_t from = starts[r], middle = starts[r + 1];
            const size_t to = r + 2 < starts.size() ? starts[r + 2] : middle;
            std::merge(notes.begin() + ptrdiff_t(from), notes.begin() + ptrdiff_t(middle),
                       notes.begin() + ptrdiff_t(middle), notes.begin() + ptrdiff_t(to),
                       merged.begin() + ptrdiff_t(from));
            next.push_back(from);
        }
        next.push_back(notes.size());
        notes.swap(merged);
        starts = std::move(next);
    }
}

} // namespace

void MusicPrinter::beginTrack()
{
    if (m_trackStarts.empty() || m_trackStarts.back() != m_notes.size())
        m_trackStarts.push_back(m_notes.size());
    m_lastMs = -1;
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
    // The notes of a chord share their tick: its time is worked out once.
    // Rounded to the nearest millisecond: the same moment reached through
    // another division or tempo spelling lands on the same value.
    if (m_lastMs < 0 || tick != m_lastTick) {
        m_lastTick = tick;
        m_lastMs = (m_tempo.microseconds(tick) + 500) / 1000;
    }
    m_notes.push_back(packNote(m_lastMs, drum, key, velocity));
    if (!drum)
        m_lowestKey = std::min<int>(m_lowestKey, key);
}

MusicPrint MusicPrinter::finish()
{
    MusicPrint print;
    print.notes = m_notes.size();
    if (m_notes.empty())
        return print;
    if (m_trackStarts.empty())
        m_trackStarts.push_back(0);
    for (size_t t = 0; t < m_trackStarts.size(); ++t) {
        const size_t end = t + 1 < m_trackStarts.size() ? m_trackStarts[t + 1] : m_notes.size();
        sortTrack(m_notes.begin() + ptrdiff_t(m_trackStarts[t]), m_notes.begin() + ptrdiff_t(end));
    }
    mergeRuns(m_notes, m_trackStarts);
    print.music = hashNotes(m_notes);
    // Shifting every non-drum key by one amount keeps the sequence sorted:
    // within one moment the non-drum notes keep their order among
    // themselves and all stand before the drum notes.
    for (uint64_t& n : m_notes) {
        if (n & kDrumBit)
            continue;
        const uint64_t key = (n & kKeyBits) >> 7;
        n = (n & ~kKeyBits) | (((key - uint64_t(m_lowestKey)) & 0x7F) << 7);
    }
    print.keyFree = hashNotes(m_notes);
    return print;
}

} // namespace catalog
