#include "catalog/knownPlaces.h"

#include <bit>
#include <cstring>
#include <type_traits>

namespace catalog {

namespace {

// Packed places: "CVTP" and the layout number; the number of folders and
// of places; each folder (where its path lies among the texts, its length,
// its first place and number of places); each place (where its name lies,
// its length, id, size, mtime, inode, whether the inode is known); then the
// texts. Numbers are little endian, text positions count from the start
// of the texts.
constexpr char kMagic[] = {'C', 'V', 'T', 'P', 2};
constexpr size_t kHeaderBytes = sizeof kMagic + 4 + 4;
constexpr size_t kFolderBytes = 4 + 4 + 4 + 4;
constexpr size_t kPlaceBytes = 4 + 4 + 8 + 8 + 8 + 8 + 1;

template <class T>
T load(const char* at)
{
    std::make_unsigned_t<T> value = 0;
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(&value, at, sizeof value);
    } else {
        for (size_t i = 0; i < sizeof value; ++i)
            value |= std::make_unsigned_t<T>(uint8_t(at[i])) << (8 * i);
    }
    return T(value);
}

template <class T>
void append(std::string& out, T value)
{
    const auto v = std::make_unsigned_t<T>(value);
    for (size_t i = 0; i < sizeof v; ++i)
        out += char(uint64_t(v) >> (8 * i) & 0xFF);
}

} // namespace

bool isBelow(std::string_view path, std::string_view folder)
{
    return path == folder || (path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 &&
                              (path[folder.size()] == '/' || folder == "/"));
}

void PlacesPacker::add(std::string_view folder, std::string_view name, const KnownFile& file)
{
    if (m_folders.empty() ||
        std::string_view(m_texts).substr(m_folders.back().textAt, m_folders.back().textLength) != folder) {
        m_folders.push_back(Folder{m_texts.size(), folder.size(), uint32_t(m_places.size()), 0});
        m_texts += folder;
    }
    m_places.push_back(Place{m_texts.size(), name.size(), file});
    m_texts += name;
    ++m_folders.back().count;
}

std::string PlacesPacker::take()
{
    std::string packed;
    // Positions and counts are kept in 32 bits. Beyond that (four thousand
    // million places, or as many bytes of names) nothing is packed.
    if (m_texts.size() > UINT32_MAX || m_places.size() > UINT32_MAX) {
        *this = PlacesPacker();
        return packed;
    }
    packed.reserve(kHeaderBytes + m_folders.size() * kFolderBytes + m_places.size() * kPlaceBytes + m_texts.size());
    packed.append(kMagic, sizeof kMagic);
    append<uint32_t>(packed, uint32_t(m_folders.size()));
    append<uint32_t>(packed, uint32_t(m_places.size()));
    for (const Folder& f : m_folders) {
        append<uint32_t>(packed, uint32_t(f.textAt));
        append<uint32_t>(packed, uint32_t(f.textLength));
        append<uint32_t>(packed, f.first);
        append<uint32_t>(packed, f.count);
    }
    for (const Place& p : m_places) {
        append<uint32_t>(packed, uint32_t(p.nameAt));
        append<uint32_t>(packed, uint32_t(p.nameLength));
        append<int64_t>(packed, p.file.id);
        append<uint64_t>(packed, p.file.size);
        append<int64_t>(packed, p.file.modifiedSeconds);
        append<uint64_t>(packed, p.file.inode);
        append<uint8_t>(packed, p.file.inodeKnown ? 1 : 0);
    }
    packed += m_texts;
    *this = PlacesPacker();
    return packed;
}

void KnownPlaces::clear()
{
    m_folders.clear();
    m_met.clear();
    m_packed.clear();
    m_placesAt = m_textsAt = 0;
}

bool KnownPlaces::reject()
{
    clear();
    return false;
}

bool KnownPlaces::adopt(std::string packed, std::string_view root)
{
    clear();
    m_packed = std::move(packed);
    const char* bytes = m_packed.data();
    const uint64_t size = m_packed.size();
    if (size < kHeaderBytes || std::memcmp(bytes, kMagic, sizeof kMagic) != 0)
        return reject();
    const uint64_t folderCount = load<uint32_t>(bytes + sizeof kMagic);
    const uint64_t placeCount = load<uint32_t>(bytes + sizeof kMagic + 4);
    m_placesAt = kHeaderBytes + folderCount * kFolderBytes;
    m_textsAt = m_placesAt + placeCount * kPlaceBytes;
    if (m_textsAt > size)
        return reject();
    m_met.assign(placeCount, 0);
    uint64_t nextPlace = 0;
    for (uint64_t i = 0; i < folderCount; ++i) {
        const char* f = bytes + kHeaderBytes + i * kFolderBytes;
        const uint64_t textAt = load<uint32_t>(f), textLength = load<uint32_t>(f + 4);
        const uint32_t first = load<uint32_t>(f + 8), count = load<uint32_t>(f + 12);
        // Folders follow one another and share out every place.
        if (first != nextPlace || count > placeCount - nextPlace || textAt + textLength > size - m_textsAt)
            return reject();
        nextPlace += count;
        const std::string_view folder(bytes + m_textsAt + textAt, textLength);
        if (!isBelow(folder, root))
            continue;
        if (!checkFolder(first, count) || !m_folders.emplace(folder, Span{first, count, false}).second)
            return reject();
    }
    if (nextPlace != placeCount)
        return reject();
    return true;
}

// The names of a folder lie among the texts and come in byte order: the
// walk looks them up by halving.
bool KnownPlaces::checkFolder(uint32_t first, uint32_t count) const
{
    const uint64_t textsSize = m_packed.size() - m_textsAt;
    std::string_view previous;
    for (uint32_t i = first; i < first + count; ++i) {
        const char* p = m_packed.data() + m_placesAt + uint64_t(i) * kPlaceBytes;
        if (uint64_t(load<uint32_t>(p)) + load<uint32_t>(p + 4) > textsSize)
            return false;
        const std::string_view name = nameOf(i);
        if (i > first && !(previous < name))
            return false;
        previous = name;
    }
    return true;
}

std::string_view KnownPlaces::nameOf(uint32_t place) const
{
    const char* p = m_packed.data() + m_placesAt + uint64_t(place) * kPlaceBytes;
    return std::string_view(m_packed.data() + m_textsAt + load<uint32_t>(p), load<uint32_t>(p + 4));
}

KnownFile KnownPlaces::fileOf(uint32_t place) const
{
    const char* p = m_packed.data() + m_placesAt + uint64_t(place) * kPlaceBytes + 8;
    return KnownFile{load<int64_t>(p), load<uint64_t>(p + 8), load<int64_t>(p + 16), load<uint64_t>(p + 24),
                     p[32] != 0};
}

KnownPlaces::Folder KnownPlaces::take(std::string_view folder)
{
    Folder f;
    f.m_places = this;
    const auto it = m_folders.find(folder);
    if (it == m_folders.end())
        return f;
    it->second.taken = true;
    f.m_first = it->second.first;
    f.m_count = it->second.count;
    return f;
}

std::optional<KnownFile> KnownPlaces::Folder::meet(std::string_view name)
{
    uint32_t low = m_first, high = m_first + m_count;
    while (low < high) {
        const uint32_t middle = low + (high - low) / 2;
        if (m_places->nameOf(middle) < name)
            low = middle + 1;
        else
            high = middle;
    }
    if (low == m_first + m_count || m_places->nameOf(low) != name)
        return std::nullopt;
    m_places->m_met[low] = 1;
    return m_places->fileOf(low);
}

} // namespace catalog
