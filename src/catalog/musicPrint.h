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
#include <string_view>
#include <vector>

namespace catalog {

struct MusicPrint {
    uint64_t music = 0;     // 0: the song starts no note (nothing to compare)
    uint64_t keyFree = 0;   // the same with non-drum keys shifted to the lowest one
    size_t notes = 0;       // note-ons counted
};

// Collects the note-ons of a song as a reader meets them, track after
// track, and gives the prints at the end. One printer serves song after
// song on one thread, keeping its memory from one to the next.
class MusicPrinter {
public:
    // Begins a song whose timing reader found it playable; `timing` must
    // outlive the song's calls.
    void start(const smf::SongTiming& timing);
    // A Set Tempo event (meta type 51h) at `tick`, with its data.
    void tempoEvent(uint64_t tick, std::string_view data);
    // A channel message at `tick` (within a track, ticks never go back);
    // all but note-ons are passed over.
    void channelEvent(uint64_t tick, uint8_t status, std::string_view data);
    MusicPrint finish();

private:
    struct Note {
        uint64_t tick;
        uint16_t bits;   // drum, key and velocity (see musicPrint.cpp)
    };
    struct Sums {
        uint64_t music = 0;
        uint64_t keyFree = 0;
        uint64_t lastTick = 0;   // the latest tick timed, and its time
        int64_t lastUs = 0;
    };
    void buildSegments();
    // With `ownSegments` each tick is timed by m_segments, else by the
    // song's smf::TempoMap.
    Sums sumNotes(bool ownSegments);

    const smf::SongTiming* m_timing = nullptr;
    std::vector<Note> m_notes;            // in the order met
    int m_lowestKey = 128;                // of the non-drum notes
    std::vector<smf::TempoMap::Change> m_changes;
    // The tempo map of a song with a tick division, for one note after
    // another (see musicPrint.cpp).
    struct Segment {
        uint64_t tick;
        unsigned __int128 scaledAt;
        uint64_t rate;
    };
    std::vector<Segment> m_segments;
};

} // namespace catalog
