// Timed lyrics from both karaoke conventions: syllable times through the
// tempo map, line and page breaks, the choice of convention and track, the
// title of a file without lyrics, and the position lookup the karaoke
// window draws from.
#include "smf/lyrics.h"
#include "support/testSupport.h"

#include <gtest/gtest.h>

using namespace testsupport;
using smf::LyricBreak;
using smf::LyricSource;

namespace {

std::string text(uint64_t delta, std::string_view s) { return meta(delta, 0x01, s); }
std::string lyric(uint64_t delta, std::string_view s) { return meta(delta, 0x05, s); }
std::string tempo(uint64_t delta, uint32_t us)
{
    return meta(delta, 0x51, std::string{char(us >> 16), char(us >> 8 & 0xFF), char(us & 0xFF)});
}
std::string note(uint64_t delta, uint64_t length)
{
    return vlq(delta) + "\x90\x3C\x64" + vlq(length) + "\x80\x3C\x40";
}

// Soft Karaoke, 96 ticks per quarter: 500 ms per quarter until tick 384,
// then 250 ms (the tempo changes in the middle of the first page).
std::string softKaraokeFile()
{
    const std::string conductor = meta(0, 0x03, "Twinkle (conductor)") + text(0, "@KMIDI KARAOKE FILE")
        + text(0, "@V0100") + text(0, "@IFolk song") + tempo(384, 250000) + endOfTrack();
    const std::string words = meta(0, 0x03, "Words") + text(0, "@LENGL") + text(0, "@TTwinkle")
        + text(0, "@TTraditional")
        + text(96, "\\Twin") + text(96, "kle ") + text(96, "twin") + text(96, "kle")   // ticks 96..384
        + text(96, "/lit") + text(96, "tle ") + text(96, "star")                      // 480..672
        + text(96, "\\How ") + text(96, "I") + text(0, "/") + text(96, "won") + text(96, "der")
        + endOfTrack();
    const std::string melody = note(0, 1200) + endOfTrack();
    return smfHeader(1, 3, 0, 96) + smfTrack(conductor) + smfTrack(words) + smfTrack(melody);
}

struct Expected {
    int64_t ms;
    const char* text;
    LyricBreak breakBefore;
};

void expectSyllables(const smf::Lyrics& lyrics, const std::vector<Expected>& expected)
{
    ASSERT_EQ(lyrics.syllables.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        const smf::Syllable& s = lyrics.syllables[i];
        EXPECT_EQ(s.ms, expected[i].ms) << "syllable " << i;
        EXPECT_EQ(s.text, expected[i].text) << "syllable " << i;
        EXPECT_EQ(int(s.breakBefore), int(expected[i].breakBefore)) << "syllable " << i;
    }
}

struct ExpectedLine {
    int64_t ms;
    const char* text;
    size_t page;
    size_t first, count;
};

void expectLines(const smf::Lyrics& lyrics, const std::vector<ExpectedLine>& expected)
{
    ASSERT_EQ(lyrics.lines.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        const smf::LyricLine& l = lyrics.lines[i];
        EXPECT_EQ(l.ms, expected[i].ms) << "line " << i;
        EXPECT_EQ(l.text, expected[i].text) << "line " << i;
        EXPECT_EQ(l.page, expected[i].page) << "line " << i;
        EXPECT_EQ(l.first, expected[i].first) << "line " << i;
        EXPECT_EQ(l.count, expected[i].count) << "line " << i;
        for (size_t k = l.first; k < l.first + l.count; ++k)
            EXPECT_EQ(lyrics.syllables[k].line, i) << "syllable " << k;
    }
}

} // namespace

TEST(Lyrics, SoftKaraokeSyllablesLinesPagesAndATempoChange)
{
    const smf::Lyrics lyrics = smf::readLyrics(softKaraokeFile());
    ASSERT_TRUE(lyrics.ok) << lyrics.error;
    EXPECT_EQ(lyrics.source, LyricSource::SoftKaraoke);
    EXPECT_EQ(lyrics.titles, (std::vector<std::string>{"Twinkle", "Traditional"}));
    EXPECT_EQ(lyrics.language, "ENGL");
    EXPECT_EQ(lyrics.title(), "Twinkle");
    EXPECT_EQ(lyrics.trackName, "Twinkle (conductor)");
    // The melody's last note ends at tick 1200: 384 ticks at 500 ms a
    // quarter, then 816 ticks at 250 ms.
    EXPECT_EQ(lyrics.lengthMs, 2000 + 2125);

    expectSyllables(lyrics, {
        {500, "Twin", LyricBreak::Page},
        {1000, "kle ", LyricBreak::None},
        {1500, "twin", LyricBreak::None},
        {2000, "kle", LyricBreak::None},
        {2250, "lit", LyricBreak::Line},
        {2500, "tle ", LyricBreak::None},
        {2750, "star", LyricBreak::None},
        {3000, "How ", LyricBreak::Page},
        {3250, "I", LyricBreak::None},
        {3500, "won", LyricBreak::Line},   // a bare "/" breaks the line before the next syllable
        {3750, "der", LyricBreak::None},
    });
    expectLines(lyrics, {
        {500, "Twinkle twinkle", 0, 0, 4},
        {2250, "little star", 0, 4, 3},
        {3000, "How I", 1, 7, 2},
        {3500, "wonder", 1, 9, 2},
    });
    EXPECT_EQ(lyrics.pageCount, 2u);

    // What the karaoke window asks while the song plays.
    const struct {
        int64_t ms;
        int syllable;
        int line;
    } at[] = {
        {0, -1, -1}, {499, -1, -1}, {500, 0, 0}, {999, 0, 0}, {2249, 3, 0},
        {2250, 4, 1}, {3100, 7, 2}, {3750, 10, 3}, {999999, 10, 3},
    };
    for (const auto& a : at) {
        EXPECT_EQ(lyrics.syllableAt(a.ms), a.syllable) << a.ms << " ms";
        EXPECT_EQ(lyrics.lineAt(a.ms), a.line) << a.ms << " ms";
    }
}

// How a karaoke screen follows the song: the next page comes up halfway
// through the pause after a page, and a page longer than the screen scrolls.
TEST(Lyrics, ScreenLineAndFirstShownLine)
{
    const smf::Lyrics song = smf::readLyrics(softKaraokeFile());
    ASSERT_TRUE(song.ok) << song.error;
    // "star" (2750 ms) ends the first page, "How" (3000 ms) opens the second;
    // within a page the screen follows the line being sung.
    const struct {
        int64_t ms;
        int line;
    } screen[] = {{0, -1}, {500, 0}, {2250, 1}, {2874, 1}, {2875, 2}, {3500, 3}, {999999, 3}};
    for (const auto& s : screen)
        EXPECT_EQ(song.screenLineAt(s.ms), s.line) << s.ms << " ms";

    // Six lines on page 0, two on page 1.
    smf::Lyrics lyrics;
    for (size_t i = 0; i < 8; ++i)
        lyrics.lines.push_back({i, 1, i < 6 ? 0u : 1u, int64_t(i) * 1000, "line"});
    const struct {
        size_t rows;
        int line;
        size_t first;
    } cases[] = {
        {8, 3, 0},    // the page fits: shown whole
        {6, 5, 0},
        {4, -1, 0},   // before the first syllable: the start
        {4, 0, 0},
        {4, 1, 0},    // the line before stays in view
        {4, 3, 2},
        {4, 5, 2},    // the page's end does not scroll past
        {2, 3, 3},    // two rows: the current line on top
        {2, 5, 4},
        {1, 4, 4},
        {0, 4, 4},    // no room still shows the line
        {4, 6, 6},    // the next page starts afresh
        {4, 7, 6},
        {1, 7, 7},
    };
    for (const auto& c : cases)
        EXPECT_EQ(lyrics.firstShownLine(c.line, c.rows), c.first) << c.rows << " rows, line " << c.line;
    EXPECT_EQ(smf::Lyrics{}.firstShownLine(-1, 4), 0u);
}

TEST(Lyrics, LyricEventsBreakLinesAtCrOrLfAndPagesAtEmptyLines)
{
    // 480 ticks per quarter at 600000 us: 1.25 ms per tick.
    const std::string events = tempo(0, 600000) + lyric(0, "Hel") + lyric(240, "lo")
        + lyric(240, "\rworld")          // tick 480: the break comes first
        + lyric(480, "\r") + lyric(0, "\n")   // tick 960: CR LF in two events is one break
        + lyric(240, "\r")               // tick 1200: an empty line
        + lyric(240, "A\rgain\n")        // tick 1440: a break inside the text
        + lyric(240, "\n")               // tick 1680: a second LF leaves an empty line
        + lyric(240, "end") + endOfTrack();
    const smf::Lyrics lyrics = smf::readLyrics(smfHeader(0, 1, 0x01, 0xE0) + smfTrack(events));
    ASSERT_TRUE(lyrics.ok) << lyrics.error;
    EXPECT_EQ(lyrics.source, LyricSource::LyricEvents);
    expectSyllables(lyrics, {
        {0, "Hel", LyricBreak::Page},
        {300, "lo", LyricBreak::None},
        {600, "world", LyricBreak::Line},
        {1800, "A", LyricBreak::Page},
        {1800, "gain", LyricBreak::Line},
        {2400, "end", LyricBreak::Page},
    });
    expectLines(lyrics, {
        {0, "Hello", 0, 0, 2},
        {600, "world", 0, 2, 1},
        {1800, "A", 1, 3, 1},
        {1800, "gain", 1, 4, 1},
        {2400, "end", 2, 5, 1},
    });
    // Two syllables at one time: the later one is the current one.
    EXPECT_EQ(lyrics.syllableAt(1800), 4);
}

TEST(Lyrics, WhichConventionAndWhichTrack)
{
    const std::string identifier = text(0, "@KMIDI KARAOKE FILE");
    const struct {
        const char* label;
        std::vector<std::string> tracks;
        LyricSource source;
        const char* firstLine;
    } cases[] = {
        {"more Soft Karaoke syllables", {identifier + text(10, "\\a") + text(10, "b") + text(10, "c") + lyric(0, "x") + lyric(10, "y")},
         LyricSource::SoftKaraoke, "abc"},
        {"more lyric events", {identifier + text(10, "\\a") + lyric(0, "x") + lyric(10, "y") + lyric(10, "z")},
         LyricSource::LyricEvents, "xyz"},
        {"a tie goes to Soft Karaoke (it has pages)", {identifier + text(10, "a") + lyric(10, "x")},
         LyricSource::SoftKaraoke, "a"},
        {"text events before the identifier are no lyrics", {text(0, "Sequenced by me") + identifier + text(10, "la")},
         LyricSource::SoftKaraoke, "la"},
        {"text events without the identifier are no lyrics", {text(0, "Hello") + text(10, "world")},
         LyricSource::None, ""},
        {"the identifier carries over to later tracks", {identifier, text(10, "\\sing") + text(10, "ing")},
         LyricSource::SoftKaraoke, "singing"},
        {"the track with most syllables is read, not all of them",
         {identifier + text(5, "Comment"), text(10, "one ") + text(10, "two ") + text(10, "three")},
         LyricSource::SoftKaraoke, "one two three"},
        {"lyrics repeated in a second voice are read once",
         {lyric(10, "la ") + lyric(10, "la ") + lyric(10, "la"), lyric(10, "ooh")},
         LyricSource::LyricEvents, "la la la"},
    };
    for (const auto& c : cases) {
        std::string file = smfHeader(1, uint16_t(c.tracks.size()), 0, 96);
        for (const std::string& t : c.tracks)
            file += smfTrack(t + endOfTrack());
        const smf::Lyrics lyrics = smf::readLyrics(file);
        ASSERT_TRUE(lyrics.ok) << c.label << ": " << lyrics.error;
        EXPECT_EQ(lyrics.source, c.source) << c.label;
        EXPECT_EQ(lyrics.lines.empty() ? "" : lyrics.lines.front().text, c.firstLine) << c.label;
    }
}

TEST(Lyrics, FilesWithoutLyricsKeepTheirTitle)
{
    // Title from the first track's name; a later track's name is not it.
    smf::Lyrics lyrics = smf::readLyrics(smfHeader(1, 2, 0, 96) + smfTrack(meta(0, 0x03, "My Song") + endOfTrack())
                                         + smfTrack(meta(0, 0x03, "Piano") + note(0, 96) + endOfTrack()));
    ASSERT_TRUE(lyrics.ok);
    EXPECT_TRUE(lyrics.empty());
    EXPECT_EQ(lyrics.source, LyricSource::None);
    EXPECT_TRUE(lyrics.lines.empty());
    EXPECT_EQ(lyrics.pageCount, 0u);
    EXPECT_EQ(lyrics.title(), "My Song");
    EXPECT_EQ(lyrics.syllableAt(1000), -1);
    EXPECT_EQ(lyrics.lineAt(1000), -1);

    // Karaoke fields alone: the @T field is the title.
    lyrics = smf::readLyrics(smfHeader(0, 1, 0, 96)
                             + smfTrack(meta(0, 0x03, "Track") + text(0, "@KMIDI KARAOKE FILE") + text(0, "@TSong Title")
                                        + text(0, "@LGERM") + endOfTrack()));
    EXPECT_TRUE(lyrics.empty());
    EXPECT_EQ(lyrics.title(), "Song Title");
    EXPECT_EQ(lyrics.language, "GERM");

    // A file that cannot be played has no lyrics either, and says why.
    lyrics = smf::readLyrics("RIFF....");
    EXPECT_FALSE(lyrics.ok);
    EXPECT_FALSE(lyrics.error.empty());
    lyrics = smf::lyricsOfFile(dataDir() + QStringLiteral("/no-such-file.kar"));
    EXPECT_FALSE(lyrics.ok);
    EXPECT_NE(lyrics.error.find("cannot be read"), std::string::npos) << lyrics.error;
}

TEST(Lyrics, TextsStayBytesAndDecodeOncePerSong)
{
    // Made by the collection generator: karaoke fields with a UTF-8 title in
    // front of a real file that has no lyrics (its own comment text follows
    // the identifier and so reads as one).
    const smf::Lyrics lyrics = smf::lyricsOfFile(dataDir() + QStringLiteral("/city-light-made.kar"));
    ASSERT_TRUE(lyrics.ok) << lyrics.error;
    ASSERT_EQ(lyrics.titles.size(), 1u);
    EXPECT_EQ(lyrics.titles[0], "\xD0\x90\xD0\xBD\xD0\xBD\xD0\xB0 Ivanov - City Light");
    EXPECT_EQ(lyrics.language, "GERM");
    EXPECT_EQ(lyrics.trackName, "Start With Middle C");

    using textcodec::CodePage;
    EXPECT_EQ(lyrics.displayPage({true, CodePage::Cyrillic}), CodePage::Utf8);
    EXPECT_EQ(textcodec::decode(lyrics.titles[0], lyrics.displayPage({true, CodePage::Cyrillic})),
              QString::fromUtf8("Анна Ivanov - City Light"));
    EXPECT_EQ(lyrics.displayPage({false, CodePage::Cyrillic}), CodePage::Cyrillic);

    // One Windows-1251 syllable among UTF-8 ones: the whole song falls back.
    const smf::Lyrics mixed = smf::readLyrics(smfHeader(0, 1, 0, 96)
                                              + smfTrack(lyric(0, "\xD0\x90") + lyric(10, "\xC0") + endOfTrack()));
    EXPECT_EQ(mixed.displayPage({true, CodePage::Cyrillic}), CodePage::Cyrillic);
}

TEST(Lyrics, TimeText)
{
    const struct {
        int64_t ms;
        const char* text;
    } cases[] = {
        {0, "0:00.000"}, {7, "0:00.007"}, {61250, "1:01.250"}, {4502250, "75:02.250"}, {-5, "0:00.000"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(smf::lyricTimeText(c.ms), c.text) << c.ms;
}
