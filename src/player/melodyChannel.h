// Which channel carries the melody of a karaoke song: the one whose notes
// start together with the lyric syllables most often. Singers mute it to
// sing the tune themselves.
//
// A note counts for a syllable when it starts within kToleranceMs of it
// (files place the syllable on the note's tick, or a few ticks off). The
// drum channel never carries the tune. Between channels that match equally
// often, the one with fewer notes is taken: an accompaniment that plays
// all the time matches many syllables by chance, the tune by design.
#pragma once

#include "smf/lyrics.h"
#include "smf/playLength.h"

#include <QString>
#include <cstddef>
#include <string>
#include <vector>

namespace player {

struct MelodyPick {
    int channel = -1;          // 0..15; -1: no syllable starts with a note
    size_t matched = 0;        // syllables that start with a note on that channel
    size_t syllables = 0;      // syllables in the song
};

inline constexpr int64_t kMelodyToleranceMs = 40;

MelodyPick pickMelodyChannel(const smf::Lyrics& lyrics, const std::vector<smf::TimedEvent>& events);

// The same for a file on disk; `error` says why nothing could be picked
// when the file cannot be read (a song without lyrics is no error: no channel).
MelodyPick pickMelodyChannelOfFile(const QString& path, std::string& error);

} // namespace player
