#include "smf/lyrics.h"

#include "smf/playLength.h"
#include "smf/smfReader.h"

#include <algorithm>
#include <cstdio>

namespace smf {

namespace {

constexpr std::string_view kIdentifier = "@KMIDI KARAOKE";

bool isBreakChar(char c)
{
    return c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

// Turns the texts of one track into syllables. Break marks and line-break
// characters may stand anywhere between texts; they are held until the
// next syllable with text, which then carries them.
class SyllableBuilder {
public:
    void add(int64_t ms, std::string_view text)
    {
        // A leading "\" or "/" is the Soft Karaoke page or line mark; lyric
        // events written by karaoke converters carry them too.
        if (!text.empty() && (text.front() == '\\' || text.front() == '/')) {
            mark(text.front() == '\\' ? LyricBreak::Page : LyricBreak::Line);
            text.remove_prefix(1);
        }
        size_t start = 0;
        for (size_t i = 0; i <= text.size(); ++i) {
            if (i < text.size() && !isBreakChar(text[i]))
                continue;
            if (i > start) {
                addSyllable(ms, text.substr(start, i - start));
                m_lastBreakChar = 0;
            }
            if (i < text.size())
                lineBreakChar(text[i]);
            start = i + 1;
        }
    }

    std::vector<Syllable> take() { return std::move(m_syllables); }
    size_t size() const { return m_syllables.size(); }

private:
    void mark(LyricBreak b) { m_pending = std::max(m_pending, b); }

    // CR LF (or LF CR) is one break; a second break with no text since the
    // first leaves an empty line, which starts a new page.
    void lineBreakChar(char c)
    {
        const bool pair = m_lastBreakChar != 0 && m_lastBreakChar != c
            && (m_lastBreakChar == '\r' || m_lastBreakChar == '\n') && (c == '\r' || c == '\n');
        if (pair) {
            m_lastBreakChar = 0;   // a third character is a break of its own
            return;
        }
        m_lastBreakChar = c;
        mark(m_pending == LyricBreak::None ? LyricBreak::Line : LyricBreak::Page);
    }

    void addSyllable(int64_t ms, std::string_view text)
    {
        Syllable s;
        s.ms = ms;
        s.text.assign(text);
        s.breakBefore = m_syllables.empty() ? LyricBreak::Page : m_pending;
        m_syllables.push_back(std::move(s));
        m_pending = LyricBreak::None;
    }

    std::vector<Syllable> m_syllables;
    LyricBreak m_pending = LyricBreak::None;
    char m_lastBreakChar = 0;
};

struct TrackTexts {
    SyllableBuilder softKaraoke;
    SyllableBuilder lyricEvents;
};

// Of the tracks, the syllables of the one that has most.
std::vector<Syllable> richestTrack(std::vector<TrackTexts>& tracks, SyllableBuilder TrackTexts::*which)
{
    TrackTexts* best = nullptr;
    for (TrackTexts& t : tracks)
        if ((t.*which).size() > 0 && (!best || (t.*which).size() > (best->*which).size()))
            best = &t;
    return best ? (best->*which).take() : std::vector<Syllable>();
}

void buildLines(Lyrics& lyrics)
{
    size_t page = 0;
    for (size_t i = 0; i < lyrics.syllables.size(); ++i) {
        Syllable& s = lyrics.syllables[i];
        if (i == 0 || s.breakBefore != LyricBreak::None) {
            if (i > 0 && s.breakBefore == LyricBreak::Page)
                ++page;
            LyricLine line;
            line.first = i;
            line.page = page;
            line.ms = s.ms;
            lyrics.lines.push_back(line);
        }
        LyricLine& line = lyrics.lines.back();
        ++line.count;
        line.text += s.text;
        s.line = lyrics.lines.size() - 1;
    }
    lyrics.pageCount = lyrics.lines.empty() ? 0 : page + 1;
}

} // namespace

std::string Lyrics::title() const
{
    return titles.empty() ? trackName : titles.front();
}

int Lyrics::syllableAt(int64_t ms) const
{
    const auto after = std::upper_bound(syllables.begin(), syllables.end(), ms,
                                        [](int64_t t, const Syllable& s) { return t < s.ms; });
    return int(after - syllables.begin()) - 1;
}

int Lyrics::lineAt(int64_t ms) const
{
    const int s = syllableAt(ms);
    return s < 0 ? -1 : int(syllables[size_t(s)].line);
}

int Lyrics::screenLineAt(int64_t ms) const
{
    const int s = syllableAt(ms);
    if (s < 0)
        return -1;
    const Syllable& sung = syllables[size_t(s)];
    const size_t line = sung.line;
    const LyricLine& here = lines[line];
    const bool lastOfLine = size_t(s) + 1 == here.first + here.count;
    if (lastOfLine && line + 1 < lines.size() && lines[line + 1].page != here.page) {
        const int64_t flip = sung.ms + (lines[line + 1].ms - sung.ms) / 2;
        if (ms >= flip)
            return int(line + 1);
    }
    return int(line);
}

size_t Lyrics::firstShownLine(int line, size_t rows) const
{
    if (lines.empty())
        return 0;
    rows = std::max<size_t>(rows, 1);
    const size_t current = line < 0 ? 0 : std::min(size_t(line), lines.size() - 1);
    const size_t page = lines[current].page;
    size_t pageFirst = current;
    while (pageFirst > 0 && lines[pageFirst - 1].page == page)
        --pageFirst;
    size_t pageEnd = current + 1;
    while (pageEnd < lines.size() && lines[pageEnd].page == page)
        ++pageEnd;
    if (pageEnd - pageFirst <= rows)
        return pageFirst;
    size_t first = rows >= 3 && current > pageFirst ? current - 1 : current;
    first = std::min(first, pageEnd - rows);
    return std::max(first, pageFirst);
}

textcodec::CodePage Lyrics::displayPage(const textcodec::TextDecoding& choice) const
{
    std::string sample = language + trackName;
    for (const std::string& t : titles)
        sample += t;
    for (const Syllable& s : syllables)
        sample += s.text;
    return textcodec::settledPage(choice, sample);
}

// ---- Collecting the texts ------------------------------------------------------

struct LyricsCollector::State {
    std::vector<TrackTexts> tracks;
    int track = 0;
    bool karaoke = false;          // an "@KMIDI KARAOKE" text has been met
    bool haveLanguage = false;
    Lyrics texts;                  // titles, language and track name so far
};

LyricsCollector::LyricsCollector() : m_state(std::make_unique<State>()) {}

LyricsCollector::~LyricsCollector() = default;

void LyricsCollector::beginTrack(int track)
{
    m_state->track = track;
    if (size_t(track) >= m_state->tracks.size())
        m_state->tracks.resize(size_t(track) + 1);
}

void LyricsCollector::meta(int64_t ms, uint8_t type, std::string_view text)
{
    State& st = *m_state;
    if (st.tracks.empty())
        beginTrack(0);
    TrackTexts& track = st.tracks[size_t(st.track)];
    Lyrics& lyrics = st.texts;
    if (type == kTrackName && st.track == 0 && lyrics.trackName.empty()) {
        // Some files name the track as a title field: the tag is no part
        // of the name.
        lyrics.trackName.assign(text.substr(0, 2) == "@T" ? text.substr(2) : text);
    } else if (type == kLyric) {
        track.lyricEvents.add(ms, text);
    } else if (type == kText) {
        if (!st.karaoke) {
            st.karaoke = text.substr(0, kIdentifier.size()) == kIdentifier;
            // A title field before the identifier (some files put the
            // fields in another track first) is the title all the same,
            // never a word to sing.
            if (!st.karaoke && text.substr(0, 2) == "@T")
                lyrics.titles.emplace_back(text.substr(2));
        } else if (!text.empty() && text.front() == '@') {
            const std::string_view value = text.size() > 2 ? text.substr(2) : std::string_view();
            if (text.substr(0, 2) == "@T") {
                lyrics.titles.emplace_back(value);
            } else if (text.substr(0, 2) == "@L" && !st.haveLanguage) {
                lyrics.language.assign(value);
                st.haveLanguage = true;
            }
        } else {
            track.softKaraoke.add(ms, text);
        }
    }
}

void LyricsCollector::finish(Lyrics& lyrics)
{
    State& st = *m_state;
    lyrics.titles = std::move(st.texts.titles);
    lyrics.language = std::move(st.texts.language);
    lyrics.trackName = std::move(st.texts.trackName);
    std::vector<Syllable> soft = richestTrack(st.tracks, &TrackTexts::softKaraoke);
    std::vector<Syllable> lyric = richestTrack(st.tracks, &TrackTexts::lyricEvents);
    // Files that carry both usually carry the same words twice; the
    // convention with more syllables is the more complete one.
    if (!soft.empty() && soft.size() >= lyric.size()) {
        lyrics.source = LyricSource::SoftKaraoke;
        lyrics.syllables = std::move(soft);
    } else if (!lyric.empty()) {
        lyrics.source = LyricSource::LyricEvents;
        lyrics.syllables = std::move(lyric);
    }
    buildLines(lyrics);
    m_state = std::make_unique<State>();
}

// ---- Reading a file ---------------------------------------------------------------

Lyrics readLyrics(std::string_view file)
{
    Lyrics lyrics;
    const SongTiming timing = readSongTiming(file);
    if (!timing.ok) {
        lyrics.error = timing.error;
        return lyrics;
    }
    lyrics.ok = true;
    lyrics.lengthMs = timing.lengthMs;

    // The timing reader has checked every chunk already; this pass only
    // collects the text and lyric events with their times.
    SmfReader reader(file);
    SmfHeader header;
    std::string_view tag;
    reader.readHeader(header, tag);
    LyricsCollector collector;
    uint8_t runningStatus = 0;     // carries over from one track to the next
    for (int t = 0; t < header.trackCount; ++t) {
        TrackChunk chunk;
        if (reader.readTrack(chunk, tag) != SmfReader::ChunkStatus::Ok)
            break;
        collector.beginTrack(t);
        EventReader events(chunk.data, runningStatus);
        Event ev;
        uint64_t tick = 0;
        while (events.next(ev)) {
            tick += uint64_t(ev.delta);
            if (ev.isMeta())
                collector.meta(timing.tempo.milliseconds(tick), ev.metaType, ev.data);
        }
    }
    collector.finish(lyrics);
    return lyrics;
}

Lyrics lyricsOfFile(const QString& path)
{
    std::string bytes, error;
    if (!readWholeFile(path, bytes, error)) {
        Lyrics lyrics;
        lyrics.error = error;
        return lyrics;
    }
    return readLyrics(bytes);
}

std::string lyricTimeText(int64_t ms)
{
    if (ms < 0)
        ms = 0;
    const int64_t minutes = ms / 60000;
    const int64_t seconds = ms / 1000 % 60;
    const int64_t millis = ms % 1000;
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%lld:%02lld.%03lld", static_cast<long long>(minutes),
                  static_cast<long long>(seconds), static_cast<long long>(millis));
    return buffer;
}

} // namespace smf
