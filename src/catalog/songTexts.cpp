#include "catalog/songTexts.h"

#include "smf/smfReader.h"

namespace catalog {

namespace {

constexpr std::string_view kKaraokeIdentifier = "@KMIDI KARAOKE";

bool isBreakChar(char c)
{
    return c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

} // namespace

void SongTextCollector::Syllables::add(std::string_view text)
{
    // A leading "\" (page) or "/" (line) is a Soft Karaoke mark; line-break
    // characters anywhere break the line too. Either waits for the next
    // syllable with text.
    if (!text.empty() && (text.front() == '\\' || text.front() == '/')) {
        breakPending = true;
        text.remove_prefix(1);
    }
    size_t start = 0;
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && !isBreakChar(text[i]))
            continue;
        if (i > start) {
            if (lines.empty() || breakPending)
                lines.emplace_back();
            lines.back().append(text.substr(start, i - start));
            breakPending = false;
            ++count;
        }
        if (i < text.size())
            breakPending = true;
        start = i + 1;
    }
}

void SongTextCollector::beginTrack(int track)
{
    m_track = track;
    if (size_t(track) >= m_tracks.size())
        m_tracks.resize(size_t(track) + 1);
}

void SongTextCollector::meta(uint8_t type, std::string_view text)
{
    if (type == smf::kCopyright && m_texts.copyright.empty())
        m_texts.copyright.assign(text);
    if (type == smf::kTrackName && !text.empty())
        m_texts.trackNames.emplace_back(text);

    Track& track = m_tracks[size_t(m_track)];
    if (type == smf::kTrackName && m_track == 0 && m_firstTrackName.empty()) {
        // Some files name the track as a title field: the tag is no part of the name.
        m_firstTrackName.assign(text.substr(0, 2) == "@T" ? text.substr(2) : text);
    } else if (type == smf::kLyric) {
        track.lyricEvents.add(text);
    } else if (type == smf::kText) {
        if (!m_karaoke) {
            m_karaoke = text.substr(0, kKaraokeIdentifier.size()) == kKaraokeIdentifier;
            // A title field before the identifier is the title all the same.
            if (!m_karaoke && text.substr(0, 2) == "@T")
                m_titles.emplace_back(text.substr(2));
        } else if (!text.empty() && text.front() == '@') {
            const std::string_view value = text.size() > 2 ? text.substr(2) : std::string_view();
            if (text.substr(0, 2) == "@T") {
                m_titles.emplace_back(value);
            } else if (text.substr(0, 2) == "@L" && !m_haveLanguage) {
                m_language.assign(value);
                m_haveLanguage = true;
            }
        } else {
            track.softKaraoke.add(text);
        }
    }
}

SongTextCollector::Syllables* SongTextCollector::richest(std::vector<Track>& tracks, Syllables Track::*which)
{
    Syllables* best = nullptr;
    for (Track& t : tracks)
        if ((t.*which).count > 0 && (!best || (t.*which).count > best->count))
            best = &(t.*which);
    return best;
}

SongTexts SongTextCollector::finish()
{
    // Files that carry both conventions usually carry the same words twice;
    // the one with more syllables is the more complete.
    Syllables* soft = richest(m_tracks, &Track::softKaraoke);
    Syllables* lyric = richest(m_tracks, &Track::lyricEvents);
    Syllables* chosen = soft && (!lyric || soft->count >= lyric->count) ? soft : lyric;
    if (chosen)
        m_texts.lyricLines = std::move(chosen->lines);

    m_texts.title = m_titles.empty() ? m_firstTrackName : m_titles.front();
    std::string& sample = m_texts.pageSample;
    sample = m_language + m_firstTrackName;
    for (const std::string& t : m_titles)
        sample += t;
    for (const std::string& line : m_texts.lyricLines)
        sample += line;
    return std::move(m_texts);
}

} // namespace catalog
