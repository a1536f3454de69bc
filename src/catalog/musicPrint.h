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

// Collects the note-ons of a song track by track, as a reader meets them,
// and gives the prints at the end. The notes of one track come in time
// order, so the whole song is put in order by merging the tracks rather
// than by sorting every note.
class MusicPrinter {
public:
    // `tempo` (the song's tempo map) must outlive the printer.
    explicit MusicPrinter(const smf::TempoMap& tempo) : m_tempo(tempo) {}

    // Before the first event of each track.
    void beginTrack();
    // A channel message of the current track at `tick` (not before the
    // tick of the one before); all but note-ons are passed over.
    void channelEvent(uint64_t tick, uint8_t status, std::string_view data);
    MusicPrint finish();

private:
    const smf::TempoMap& m_tempo;
    std::vector<uint64_t> m_notes;        // packed (see musicPrint.cpp), track after track
    std::vector<size_t> m_trackStarts;    // index of each track's first note
    uint64_t m_lastTick = 0;              // tick whose time m_lastMs holds, within this track
    int64_t m_lastMs = -1;
    int m_lowestKey = 128;                // of the non-drum notes
};

} // namespace catalog
