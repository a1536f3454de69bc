// What the catalogue holds of the files below a root, read once before a
// walk so that the walk compares each file's stat with memory instead of
// asking the database folder by folder. The names of all files live in one
// buffer: loading a hundred thousand places costs a few allocations, not
// one or two per file.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace catalog {

struct KnownFile {
    int64_t id = 0;
    uint64_t size = 0;
    int64_t modifiedSeconds = 0;
    uint64_t inode = 0;
    bool inodeKnown = false;   // false for entries of an older catalogue: read again
};

class KnownPlaces {
public:
    // Rows come folder after folder, names in byte order within a folder
    // (the order of the catalogue's index of places).
    void add(std::string_view folder, std::string_view name, const KnownFile& file);
    void clear();

    // The files of one folder during the walk: each one the walk finds is
    // marked met; those never met are gone.
    class Folder {
    public:
        // The file called `name`, marked met; nullptr when unknown.
        KnownFile* meet(std::string_view name);
        // Calls fn(file) for each file not met.
        template <class Fn>
        void forEachNotMet(Fn fn) const;

    private:
        friend class KnownPlaces;
        KnownPlaces* m_places = nullptr;
        size_t m_first = 0, m_count = 0;
    };
    // The files of `folder` (none when it holds none), now taken: the folder
    // no longer counts among those left.
    Folder take(std::string_view folder);
    // Calls fn(folder, file) for each file of the folders never taken.
    template <class Fn>
    void forEachLeft(Fn fn) const;

private:
    struct Entry {
        size_t nameAt;
        uint32_t nameLength;
        bool met;
        KnownFile file;
    };
    struct Span {
        size_t first, count;
        bool taken;
    };
    std::string_view nameOf(const Entry& e) const { return std::string_view(m_names).substr(e.nameAt, e.nameLength); }
    Entry* find(size_t first, size_t count, std::string_view name);

    std::string m_names;
    std::vector<Entry> m_entries;
    std::unordered_map<std::string, Span> m_folders;
    std::string m_lastFolder;
    Span* m_lastSpan = nullptr;
};

template <class Fn>
void KnownPlaces::Folder::forEachNotMet(Fn fn) const
{
    for (size_t i = m_first; i < m_first + m_count; ++i) {
        if (!m_places->m_entries[i].met)
            fn(m_places->m_entries[i].file);
    }
}

template <class Fn>
void KnownPlaces::forEachLeft(Fn fn) const
{
    for (const auto& [folder, span] : m_folders) {
        if (span.taken)
            continue;
        for (size_t i = span.first; i < span.first + span.count; ++i)
            fn(folder, m_entries[i].file);
    }
}

} // namespace catalog
