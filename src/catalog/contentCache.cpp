/*
 * Stores what parsing a file's bytes produced, keyed by content hash and size, under one mutex
 * shared by every reader thread. `fill` copies a hit into the entry and moves it to the front of
 * the recency list, while `keep` pushes new contents to the front and evicts from the back once
 * the list outgrows its capacity.
 */
#include "catalog/contentCache.h"

namespace catalog {

bool ContentCache::fill(CatalogEntry& entry)
{
    // `keep` refuses the same small or zero-hash entries, so a lookup for them could never hit.
    if (entry.size < kMinBytes || entry.contentHash == 0)
        return false;
    std::lock_guard lock(m_mutex);
    const auto it = m_byKey.find(Key{entry.contentHash, entry.size});
    if (it == m_byKey.end())
        return false;
    // Splicing relinks the node rather than copying it, so the iterator stored in `m_byKey` stays
    // valid.
    m_recent.splice(m_recent.begin(), m_recent, it->second);
    const Content& c = *it->second;
    entry.damaged = c.damaged;
    entry.error = c.error;
    entry.lengthMs = c.lengthMs;
    entry.format = c.format;
    entry.tracks = c.tracks;
    // An empty cached title means the first file was titled from its name, so the copy keeps its
    // own title.
    if (!c.title.isEmpty())
        entry.title = c.title;
    entry.copyright = c.copyright;
    entry.lyrics = c.lyrics;
    entry.trackNames = c.trackNames;
    entry.music = c.music;
    entry.keyFree = c.keyFree;
    return true;
}

void ContentCache::keep(const CatalogEntry& entry, bool titleFromTexts)
{
    // A capacity of 0 turns keeping off entirely.
    if (entry.size < kMinBytes || entry.contentHash == 0 || m_capacity == 0)
        return;
    const Key key{entry.contentHash, entry.size};
    std::lock_guard lock(m_mutex);
    if (m_byKey.count(key))
        return;   // another thread parsed a copy at the same time
    m_recent.push_front(Content{key, entry.damaged, entry.error, entry.lengthMs, entry.format, entry.tracks,
                                titleFromTexts ? entry.title : QString(), entry.copyright, entry.lyrics,
                                entry.trackNames, entry.music, entry.keyFree});
    m_byKey.emplace(key, m_recent.begin());
    if (m_recent.size() > m_capacity) {
        m_byKey.erase(m_recent.back().key);
        m_recent.pop_back();
    }
}

} // namespace catalog
