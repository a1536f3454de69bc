// What the catalogue holds of the files below a root, read once before a
// walk so that the walk compares each file's stat with memory instead of
// asking the database folder by folder. All places live in one buffer, in
// the packed form the catalogue also stores (catalog/placesCopy.h): loading
// it is one read, and the walk looks names up where they lie instead of
// copying them out (fresh memory is what such a load mostly costs: each new
// page is a fault).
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

// Packs places given folder after folder, names in byte order within a
// folder (the order of the catalogue's index of places).
class PlacesPacker {
public:
    void add(std::string_view folder, std::string_view name, const KnownFile& file);
    // The packed places of everything added (nothing beyond 32-bit
    // positions); the packer starts again empty.
    std::string take();

private:
    struct Folder {
        size_t textAt, textLength;
        uint32_t first, count;
    };
    struct Place {
        size_t nameAt, nameLength;
        KnownFile file;
    };
    std::string m_texts;   // folder and file names, one after another
    std::vector<Folder> m_folders;
    std::vector<Place> m_places;
};

class KnownPlaces {
public:
    // Takes packed places and keeps those of the folders below `root`.
    // False, and nothing kept, when `packed` is not sound packed places.
    bool adopt(std::string packed, std::string_view root);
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
        uint32_t m_first = 0, m_count = 0;
    };
    // The files of `folder` (none when it holds none), now taken: the folder
    // no longer counts among those left.
    Folder take(std::string_view folder);
    // Calls fn(folder, file) for each file of the folders never taken.
    template <class Fn>
    void forEachLeft(Fn fn) const;

private:
    struct Span {
        uint32_t first, count;
        bool taken;
    };
    std::string_view nameOf(uint32_t place) const;
    KnownFile fileOf(uint32_t place) const;
    bool checkFolder(uint32_t first, uint32_t count) const;
    bool reject();   // clears, false

    std::string m_packed;
    size_t m_placesAt = 0, m_textsAt = 0;   // where the places and the texts start
    std::vector<uint8_t> m_met;   // one mark per place; folders scanned at once mark their own
    std::unordered_map<std::string_view, Span> m_folders;   // below the root; views into m_packed
};

template <class Fn>
void KnownPlaces::Folder::forEachNotMet(Fn fn) const
{
    for (uint32_t i = m_first; i < m_first + m_count; ++i) {
        if (!m_places->m_met[i])
            fn(m_places->fileOf(i));
    }
}

template <class Fn>
void KnownPlaces::forEachLeft(Fn fn) const
{
    for (const auto& [folder, span] : m_folders) {
        if (span.taken)
            continue;
        for (uint32_t i = span.first; i < span.first + span.count; ++i)
            fn(folder, fileOf(i));
    }
}

} // namespace catalog
