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
#include <vector>

namespace catalog {

struct MusicPrint {
    uint64_t music = 0;     // 0: the song starts no note (nothing to compare)
    uint64_t keyFree = 0;   // the same with non-drum keys shifted to the lowest one
    size_t notes = 0;       // note-ons counted
};

// From the merged, timed events readSongTiming() gives.
MusicPrint musicPrintOf(const std::vector<smf::TimedEvent>& events);

} // namespace catalog
