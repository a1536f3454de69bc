// What the catalogue holds of the files below a root, read once before a
// walk so that the walk compares each file's stat with memory instead of
// asking the database folder by folder. Each folder's places come packed
// (the form the catalogue also stores them in, catalog/placesCopy.h); they
// are kept in one buffer as they came, and the walk looks names up where
// they lie instead of copying them out (fresh memory is what such a load
// mostly costs: each new page is a fault).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace catalog {

// True when `path` is `folder` or lies below it (both absolute, the file
// system's bytes).
bool isBelow(std::string_view path, std::string_view folder);

struct KnownFile {
    int64_t id = 0;
    uint64_t size = 0;
    int64_t modifiedSeconds = 0;
    uint64_t inode = 0;
    bool inodeKnown = false;   // false for entries of an older catalogue: read again
};

// Packs the places of one folder, given in byte order of their names (the
// order of the catalogue's index of places).
class FolderPacker {
public:
    void add(std::string_view name, const KnownFile& file);
    // The packed places (nothing when they do not fit the 32-bit positions
    // of the packed form); the packer starts again empty.
    std::string take();

private:
    std::string m_places, m_names;
    uint64_t m_count = 0;
};

class KnownPlaces {
public:
    // Room for this many bytes of packed places, when known beforehand.
    void reserve(size_t bytes);
    // Adds the packed places of `folder`; false, and nothing added, when
    // `packed` is not sound packed places.
    bool add(std::string_view folder, std::string_view packed);
    void clear();

    // The files of one folder during the walk: each one the walk finds is
    // marked met; those never met are gone.
    class Folder {
    public:
        // The file called `name`, now marked met; nothing when unknown.
        std::optional<KnownFile> meet(std::string_view name);
        // Calls fn(file) for each file not met.
        template <class Fn>
        void forEachNotMet(Fn fn) const;

    private:
        friend class KnownPlaces;
        KnownPlaces* m_places = nullptr;
        size_t m_at = 0;        // the folder's packed places in m_packed
        uint32_t m_count = 0;
        size_t m_firstMark = 0;   // its first mark in m_met
    };
    // The files of `folder` (none when it holds none), now taken: the folder
    // no longer counts among those left. The buffer does not change while
    // folders are taken, so folders may be scanned on several threads.
    Folder take(std::string_view folder);
    // Calls fn(folder, file) for each file of the folders never taken.
    template <class Fn>
    void forEachLeft(Fn fn) const;

private:
    struct Span {
        Folder folder;
        bool taken = false;
    };
    std::string_view nameOf(size_t at, uint32_t count, uint32_t place) const;
    KnownFile fileOf(size_t at, uint32_t place) const;

    std::string m_packed;          // each folder's packed places, one after another
    std::vector<uint8_t> m_met;    // one mark per place; folders scanned at once mark their own
    std::unordered_map<std::string, Span> m_folders;
};

template <class Fn>
void KnownPlaces::Folder::forEachNotMet(Fn fn) const
{
    for (uint32_t i = 0; i < m_count; ++i) {
        if (!m_places->m_met[m_firstMark + i])
            fn(m_places->fileOf(m_at, i));
    }
}

template <class Fn>
void KnownPlaces::forEachLeft(Fn fn) const
{
    for (const auto& [folder, span] : m_folders) {
        if (span.taken)
            continue;
        for (uint32_t i = 0; i < span.folder.m_count; ++i)
            fn(std::string_view(folder), fileOf(span.folder.m_at, i));
    }
}

} // namespace catalog
