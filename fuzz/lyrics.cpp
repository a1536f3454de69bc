// The lyrics reader: syllables in time order and inside the song, lines
// that cover every syllable once and in order, pages counted from them,
// and texts taken from the file's own bytes.
#include "fuzzSupport.h"

#include "smf/lyrics.h"
#include "smf/playLength.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view file = fuzzsupport::bytesOf(data, size);
    const smf::Lyrics lyrics = smf::readLyrics(file);
    const smf::SongTiming timing = smf::readSongTiming(file);

    // Read when the song can be played, with its length.
    FUZZ_CHECK(lyrics.ok == timing.ok && lyrics.error == timing.error);
    if (!lyrics.ok) {
        FUZZ_CHECK(lyrics.empty() && lyrics.lines.empty() && lyrics.pageCount == 0);
        return 0;
    }
    FUZZ_CHECK(lyrics.lengthMs == timing.lengthMs);
    FUZZ_CHECK(lyrics.empty() == (lyrics.source == smf::LyricSource::None));

    size_t textBytes = 0;
    for (size_t i = 0; i < lyrics.syllables.size(); ++i) {
        const smf::Syllable& s = lyrics.syllables[i];
        FUZZ_CHECK(s.ms >= 0 && s.ms <= lyrics.lengthMs);
        FUZZ_CHECK(i == 0 || s.ms >= lyrics.syllables[i - 1].ms);
        FUZZ_CHECK(!s.text.empty() && file.find(s.text) != std::string_view::npos);
        FUZZ_CHECK(i > 0 || s.breakBefore == smf::LyricBreak::Page);
        FUZZ_CHECK(s.line < lyrics.lines.size());
        textBytes += s.text.size();
    }
    FUZZ_CHECK(textBytes <= size);

    // The lines partition the syllables, in order; a page break starts a
    // new page, and any break a new line.
    size_t next = 0;
    for (size_t l = 0; l < lyrics.lines.size(); ++l) {
        const smf::LyricLine& line = lyrics.lines[l];
        FUZZ_CHECK(line.first == next && line.count >= 1 && line.first + line.count <= lyrics.syllables.size());
        std::string text;
        for (size_t i = line.first; i < line.first + line.count; ++i) {
            FUZZ_CHECK(lyrics.syllables[i].line == l);
            FUZZ_CHECK((i == line.first) == (i == 0 || lyrics.syllables[i].breakBefore != smf::LyricBreak::None));
            text += lyrics.syllables[i].text;
        }
        FUZZ_CHECK(line.text == text && line.ms == lyrics.syllables[line.first].ms);
        const size_t page = l == 0 ? 0 : lyrics.lines[l - 1].page
                + (lyrics.syllables[line.first].breakBefore == smf::LyricBreak::Page ? 1 : 0);
        FUZZ_CHECK(line.page == page);
        next = line.first + line.count;
    }
    FUZZ_CHECK(next == lyrics.syllables.size());
    FUZZ_CHECK(lyrics.pageCount == (lyrics.lines.empty() ? 0 : lyrics.lines.back().page + 1));

    // The position lookups the karaoke window uses.
    for (const int64_t ms : {int64_t(-1), int64_t(0), lyrics.lengthMs / 2, lyrics.lengthMs}) {
        const int s = lyrics.syllableAt(ms);
        FUZZ_CHECK(s >= -1 && s < int(lyrics.syllables.size()));
        FUZZ_CHECK(s < 0 || lyrics.syllables[size_t(s)].ms <= ms);
        FUZZ_CHECK(size_t(s + 1) == lyrics.syllables.size() || lyrics.syllables[size_t(s + 1)].ms > ms);
        FUZZ_CHECK(lyrics.lineAt(ms) == (s < 0 ? -1 : int(lyrics.syllables[size_t(s)].line)));
    }
    for (const std::string& t : lyrics.titles)
        FUZZ_CHECK(file.find(t) != std::string_view::npos);
    FUZZ_CHECK(file.find(lyrics.language) != std::string_view::npos);
    FUZZ_CHECK(file.find(lyrics.trackName) != std::string_view::npos);
    return 0;
}
