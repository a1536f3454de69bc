// The musical fingerprint of a song: what a listener hears, apart from how
// the file spells it. Two files have the same print when they start the
// same notes (key, velocity, drum channel or not) at the same moments in
// milliseconds after their tempo maps, whatever their texts, meta events,
// track layout (format 0 or 1), running status, delta-time encoding or
// division. The channel number itself is left out, so a file that moves a
// part to another channel is still the same music; only the drum channel
// (the tenth) is told apart, since its keys are drum sounds, not pitches.
//
// A second print leaves out the key: every non-drum key is taken relative
// to the lowest one, so a transposed copy ("the same song in another key")
// shares it with its source while its first print differs.
//
// The print is a hash of the notes as a set (with repeats), not as a
// sequence: the order in which tracks and chords store their notes cannot
// change it, and no note has to be sorted. The catalogue's layout version
// changes with the print's definition (catalog/catalogDb.h), since prints
// of two definitions never match.
#pragma once

#include "smf/playLength.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace catalog {

struct MusicPrint {
    uint64_t music = 0;     // 0: the song starts no note (nothing to compare)
    uint64_t keyFree = 0;   // the same with non-drum keys shifted to the lowest one
    size_t notes = 0;       // note-ons counted
};

// Collects the note-ons of a song as a reader meets them, track after
// track, and gives the prints at the end. Each note is timed as it comes,
// through the song's own tempo map, and kept in 64 bits; the prints are
// summed over all of them at the end, in one tight loop (the print without
// the key needs the lowest key, known only then). One printer serves song
// after song on one thread, keeping its memory from one to the next.
class MusicPrinter {
public:
    // Begins a song whose timing reader found it playable; `timing` must
    // outlive the song's calls.
    void start(const smf::SongTiming& timing);
    // A channel message at `tick` (within a track, ticks never go back);
    // all but note-ons are passed over.
    void channelEvent(uint64_t tick, uint8_t status, std::string_view data)
    {
        if ((status & 0xF0) != 0x90 || data.size() < 2)
            return;
        const uint8_t velocity = uint8_t(data[1]) & 0x7F;
        if (velocity == 0)
            return;   // a note-off written as a note-on
        if (tick != m_lastTick) {
            // Rounded to the nearest millisecond: the same moment reached
            // through another division or tempo spelling lands on the same value.
            m_lastMs = int64_t((uint64_t(m_clock->microseconds(tick)) + 500) / 1000);
            m_lastTick = tick;
        }
        const bool drum = (status & 0x0F) == kDrumChannel;
        const uint8_t key = uint8_t(data[0]) & 0x7F;
        m_notes.push_back(packNote(m_lastMs, drum, key, velocity));
        if (!drum && key < m_lowestKey)
            m_lowestKey = key;
    }
    MusicPrint finish();

private:
    static constexpr uint8_t kDrumChannel = 9;   // the tenth channel, counted from 0
    // One note in 64 bits: time in milliseconds, drum or not, key, velocity.
    static uint64_t packNote(int64_t ms, bool drum, uint8_t key, uint8_t velocity)
    {
        return (uint64_t(ms) << 15) | (uint64_t(drum) << 14) | (uint64_t(key) << 7) | velocity;
    }

    std::optional<smf::TempoMap::Cursor> m_clock;
    uint64_t m_lastTick = UINT64_MAX;   // the tick last timed, and its time
    int64_t m_lastMs = 0;
    std::vector<uint64_t> m_notes;      // packed, in the order met
    uint8_t m_lowestKey = 128;          // of the non-drum notes
};

} // namespace catalog
