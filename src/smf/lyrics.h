// The lyrics of a song as timed syllables, in lines and pages, for the
// karaoke window and the batch tool. Two conventions carry lyrics:
//
//  - Soft Karaoke: Text events (FF 01) after one that begins with
//    "@KMIDI KARAOKE". "\" before a syllable starts a new page, "/" a new
//    line; "@T" fields hold the title (usually title, then performer),
//    "@L" the language; other "@" fields are information, not lyrics.
//  - Lyric events (FF 05): a CR or LF in the text ends the line; an empty
//    line (two breaks in a row) starts a new page.
//
// Each convention is read from the one track that holds most of its
// syllables (files often repeat the lyrics in several tracks); a file with
// both takes the one with more syllables. Times come from the same tempo
// map as the play length (smf/playLength.h), so they agree with the
// player's position. Texts stay bytes; they are decoded only for display
// (common/textCodec.h).
#pragma once

#include "common/textCodec.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace smf {

// What the karaoke window shows for a song without lyrics, under the title.
inline constexpr const char* kNoLyricsText = "No lyrics in this file";

enum class LyricSource { None, SoftKaraoke, LyricEvents };

// How a syllable stands to the one before it.
enum class LyricBreak : uint8_t { None, Line, Page };

struct Syllable {
    int64_t ms = 0;                    // when it is sung, in the file's own time
    std::string text;                  // bytes, without the break marks
    LyricBreak breakBefore = LyricBreak::None;   // the first syllable: Page
    size_t line = 0;                   // index into Lyrics::lines
};

struct LyricLine {
    size_t first = 0;                  // index of its first syllable
    size_t count = 0;                  // number of syllables, at least 1
    size_t page = 0;                   // page number, from 0
    int64_t ms = 0;                    // time of its first syllable
    std::string text;                  // its syllables joined (bytes)
};

struct Lyrics {
    bool ok = false;                   // the file could be read
    std::string error;                 // why not (when !ok)
    LyricSource source = LyricSource::None;
    std::vector<Syllable> syllables;   // in time order
    std::vector<LyricLine> lines;
    size_t pageCount = 0;
    std::vector<std::string> titles;   // the "@T" fields without the tag, in file order
    std::string language;              // the first "@L" field
    std::string trackName;             // the name of the file's first track, without a leading "@T"
    int64_t lengthMs = 0;              // the song's play length

    bool empty() const { return syllables.empty(); }
    // The first "@T" field, or else the first track's name (may be empty).
    std::string title() const;
    // The syllable being sung at `ms` (file time): the last one whose time
    // is not after `ms`; -1 before the first.
    int syllableAt(int64_t ms) const;
    // The line of that syllable; -1 before the first syllable.
    int lineAt(int64_t ms) const;
    // The line a karaoke screen is arranged around at `ms`: the line being
    // sung, except that once the last line of a page has been sung the
    // next page comes up halfway through the pause before it, so the singer
    // sees the words before they are due. -1 before the first syllable.
    int screenLineAt(int64_t ms) const;
    // The first line to show when `rows` lines fit and the screen is
    // arranged around `line` (-1: the start of the song). A page that fits
    // is shown whole, from its first line; a longer one scrolls, keeping
    // the line before the current one in view when three or more lines fit.
    size_t firstShownLine(int line, size_t rows) const;
    // The code page the song's texts are shown in: Automatic is settled
    // once on all of them, so every syllable of a song decodes alike.
    textcodec::CodePage displayPage(const textcodec::TextDecoding& choice) const;
};

// Gathers a song's lyrics, titles and language one meta event at a time,
// track after track in file order, by the rules above. readLyrics() feeds
// it with each event's time; a reader that walks the events for its own
// ends (the catalogue) feeds it too and may leave the times at 0.
class LyricsCollector {
public:
    LyricsCollector();
    ~LyricsCollector();
    LyricsCollector(const LyricsCollector&) = delete;
    LyricsCollector& operator=(const LyricsCollector&) = delete;

    // Before the events of each track, from 0 on.
    void beginTrack(int track);
    // A meta event of the current track at `ms`.
    void meta(int64_t ms, uint8_t type, std::string_view text);
    // Fills in the syllables (of the richer convention), lines, pages,
    // titles, language and first track's name.
    void finish(Lyrics& lyrics);

private:
    struct State;
    std::unique_ptr<State> m_state;
};

// Reads the lyrics from a whole file's bytes. A file that cannot be played
// (not a MIDI file, damaged tracks, format 2) gives ok == false.
Lyrics readLyrics(std::string_view file);
// The same for a file on disk (read through common/fileSystem.h).
Lyrics lyricsOfFile(const QString& path);

// "m:ss.mmm": minutes are not split into hours (75:02.250).
std::string lyricTimeText(int64_t ms);

} // namespace smf
