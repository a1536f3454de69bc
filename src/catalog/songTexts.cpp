/*
 * Feeds each meta event both to the song's own text fields and to the lyrics collector, then hands
 * over everything gathered once finish() runs.
 */
#include "catalog/songTexts.h"

#include "smf/smfReader.h"

namespace catalog {

void SongTextCollector::meta(uint8_t type, std::string_view text)
{
    if (type == smf::kCopyright && m_texts.copyright.empty())
        m_texts.copyright.assign(text);
    if (type == smf::kTrackName && !text.empty())
        m_texts.trackNames.emplace_back(text);
    m_lyrics.meta(0, type, text);
}

SongTexts SongTextCollector::finish()
{
    m_lyrics.finish(m_texts.lyrics);
    return std::move(m_texts);
}

} // namespace catalog
