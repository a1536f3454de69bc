// What the catalogue learned from the bytes of recently read files, kept by
// their hash and size, so that a byte-identical copy met later in the walk
// (collections hold many) is not parsed again: its entry takes the texts,
// length and prints of the first. Only what the bytes decide is kept; the
// copy's own path, date and title from its file name stay its own.
//
// Small files cost little to parse and are not kept. The cache holds a
// bounded number of contents, the least recently used going first, so its
// memory stays small whatever the tree holds. Safe to use from several
// reader threads at once.
#pragma once

#include "catalog/catalogEntry.h"

#include <cstdint>
#include <list>
#include <mutex>
#include <unordered_map>

namespace catalog {

class ContentCache {
public:
    // Files below this many bytes are parsed again rather than kept.
    static constexpr uint64_t kMinBytes = 4096;

    explicit ContentCache(size_t capacity = 2048) : m_capacity(capacity) {}

    // Fills `entry` (whose path, size and hash are set) from an earlier
    // file with the same bytes; false when none is known.
    bool fill(CatalogEntry& entry);
    // Keeps what `entry`, just parsed, says of its bytes. `titleFromTexts`
    // tells whether its title came from the song's texts rather than from
    // its file name.
    void keep(const CatalogEntry& entry, bool titleFromTexts);

private:
    struct Key {
        uint64_t hash;
        uint64_t size;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const { return size_t(k.hash ^ (k.size * 0x9E3779B97F4A7C15ull)); }
    };
    struct Content {
        Key key;
        bool damaged;
        QString error;
        int64_t lengthMs;
        int format;
        int tracks;
        QString title;   // empty when the title is the file's name
        QString copyright, lyrics, trackNames;
        uint64_t music, keyFree;
    };

    const size_t m_capacity;
    std::mutex m_mutex;
    std::list<Content> m_recent;   // most recently used first
    std::unordered_map<Key, std::list<Content>::iterator, KeyHash> m_byKey;
};

} // namespace catalog
