// The texts the catalogue keeps of a song, gathered from its meta events in
// the one pass that also collects its notes: the copyright, the track names,
// and the lyrics and title as the karaoke window reads them (through the
// same collector, smf/lyrics.h), without the syllables' times, which
// searching does not need. They stay bytes here; the caller decodes them.
#pragma once

#include "smf/lyrics.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace catalog {

struct SongTexts {
    std::string copyright;                // the first copyright notice that says anything
    std::vector<std::string> trackNames;  // every non-empty track name, in file order
    smf::Lyrics lyrics;                   // lines, titles, language; every time 0
};

class SongTextCollector {
public:
    // Before the events of each track, from 0 on.
    void beginTrack(int track) { m_lyrics.beginTrack(track); }
    // A meta event of the current track.
    void meta(uint8_t type, std::string_view text);
    SongTexts finish();

private:
    SongTexts m_texts;
    smf::LyricsCollector m_lyrics;
};

} // namespace catalog
