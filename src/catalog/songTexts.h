// The texts the catalogue keeps of a song, gathered from its meta events in
// the one pass that also collects its notes: the title, the copyright, the
// track names and the lyrics' lines. They stay bytes here; the caller
// decodes them.
//
// The lyrics and the title follow the karaoke reader's rules
// (smf/lyrics.h) exactly, without the syllables' times, which searching
// does not need: Soft Karaoke texts after "@KMIDI KARAOKE" and lyric
// events, each from the track that holds most of its syllables, the
// convention with more syllables winning; "@T" fields give the title, else
// the first track's name.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace catalog {

struct SongTexts {
    std::string title;                    // the first "@T" field, else the first track's name
    std::string copyright;                // the first copyright notice that says anything
    std::vector<std::string> trackNames;  // every non-empty track name, in file order
    std::vector<std::string> lyricLines;  // each line's syllables joined
    // The texts the karaoke reader settles an automatic code page on, in
    // its order: language, first track's name, title fields, syllables.
    std::string pageSample;
};

class SongTextCollector {
public:
    // Before the events of each track, from 0 on.
    void beginTrack(int track);
    // A meta event of the current track.
    void meta(uint8_t type, std::string_view text);
    SongTexts finish();

private:
    // The syllables of one convention in one track, as lines.
    struct Syllables {
        size_t count = 0;
        std::vector<std::string> lines;
        bool breakPending = false;   // a line or page mark since the last syllable
        void add(std::string_view text);
    };
    struct Track {
        Syllables softKaraoke;
        Syllables lyricEvents;
    };
    static Syllables* richest(std::vector<Track>& tracks, Syllables Track::*which);

    SongTexts m_texts;
    std::vector<Track> m_tracks;
    int m_track = 0;
    bool m_karaoke = false;           // an "@KMIDI KARAOKE" text has been met
    bool m_haveLanguage = false;
    std::string m_language;
    std::string m_firstTrackName;     // of track 0, without a leading "@T"
    std::vector<std::string> m_titles;
};

} // namespace catalog
