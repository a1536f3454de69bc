/*
 * Packs one folder's known files into a flat byte string, then checks, stores and looks up such
 * strings in one shared buffer. FolderPacker collects fixed-size place records and the names
 * separately; take() prefixes the layout byte and the count. KnownPlaces::add validates a packed
 * string, appends it to m_packed and reserves one met mark per place. take() hands out a Folder
 * view that finds names by binary search and marks them met. Only offsets into m_packed are
 * stored, so the buffer may reallocate while folders are added.
 */
#include "catalog/knownPlaces.h"

#include <sys/mman.h>
#include <unistd.h>

#include <bit>
#include <cstring>
#include <type_traits>

namespace catalog {

namespace {

// A folder's packed places: the layout number and the number of places;
// each place (where its name lies among the names, its length, id, size,
// mtime, inode, whether the inode is known); then the names. Numbers are
// little endian.
constexpr uint8_t kLayout = 1;
// One layout byte plus a 32-bit place count.
constexpr size_t kHeaderBytes = 1 + 4;
// Name offset and length (4 each), id, size, mtime and inode (8 each), inode-known flag (1): 41
// bytes, so place i starts at 5 + 41 * i.
constexpr size_t kPlaceBytes = 4 + 4 + 8 + 8 + 8 + 8 + 1;

template <class T>
T load(const char* at)
{
    // Working in the unsigned type keeps the byte-wise shifts free of sign trouble; memcpy also
    // copes with the unaligned positions that 41-byte records give.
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
    // Bytes go out lowest first whatever the host order, matching load().
    const auto v = std::make_unsigned_t<T>(value);
    for (size_t i = 0; i < sizeof v; ++i)
        out += char(uint64_t(v) >> (8 * i) & 0xFF);
}

} // namespace

bool isBelow(std::string_view path, std::string_view folder)
{
    // "/a/b" is below "/a" because the next byte is '/', while "/ab" is not; the root folder "/"
    // takes every longer path that starts with it.
    return path == folder || (path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 &&
                              (path[folder.size()] == '/' || folder == "/"));
}

void FolderPacker::add(std::string_view name, const KnownFile& file)
{
    // Offsets are relative to the start of the names, which take() places after all the records.
    append<uint32_t>(m_places, uint32_t(m_names.size()));
    append<uint32_t>(m_places, uint32_t(name.size()));
    append<int64_t>(m_places, file.id);
    append<uint64_t>(m_places, file.size);
    append<int64_t>(m_places, file.modifiedSeconds);
    append<uint64_t>(m_places, file.inode);
    append<uint8_t>(m_places, file.inodeKnown ? 1 : 0);
    m_names += name;
    ++m_count;
}

std::string FolderPacker::take()
{
    std::string packed;
    // Too large a folder yields an empty string, which KnownPlaces::add rejects as shorter than
    // the header.
    if (m_names.size() <= UINT32_MAX && m_count <= UINT32_MAX) {
        packed.reserve(kHeaderBytes + m_places.size() + m_names.size());
        append<uint8_t>(packed, kLayout);
        append<uint32_t>(packed, uint32_t(m_count));
        packed += m_places;
        packed += m_names;
    }
    *this = FolderPacker();
    return packed;
}

void KnownPlaces::reserve(size_t bytes)
{
    m_packed.reserve(bytes);
    // The buffer's pages are mapped in one call. Each fresh page otherwise
    // costs a fault when it is first written, and on a virtual machine those
    // faults cost more than the copying itself.
#ifdef MADV_POPULATE_WRITE
    const uintptr_t page = uintptr_t(::sysconf(_SC_PAGESIZE));
    // madvise needs page-aligned bounds, so begin rounds up and end rounds down. With 4096-byte
    // pages, data at 0x1010 and 10000 bytes, begin is 0x2000 and end is 0x3000: one page.
    const uintptr_t begin = (uintptr_t(m_packed.data()) + page - 1) & ~(page - 1);
    const uintptr_t end = (uintptr_t(m_packed.data()) + bytes) & ~(page - 1);
    // A reservation that covers no whole page is not advised at all.
    if (end > begin)
        ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_POPULATE_WRITE);   // only a hint
#endif
}

bool KnownPlaces::add(std::string_view folder, std::string_view packed)
{
    if (packed.size() < kHeaderBytes || uint8_t(packed[0]) != kLayout)
        return false;
    const uint32_t count = load<uint32_t>(packed.data() + 1);
    // Computed in 64 bits, so a huge count cannot wrap before it is compared with the size.
    const uint64_t namesAt = kHeaderBytes + uint64_t(count) * kPlaceBytes;
    if (namesAt > packed.size())
        return false;
    // Every name lies among the names, and they come in byte order: the
    // walk looks them up by halving.
    const uint64_t namesSize = packed.size() - namesAt;
    std::string_view previous;
    for (uint32_t i = 0; i < count; ++i) {
        const char* p = packed.data() + kHeaderBytes + uint64_t(i) * kPlaceBytes;
        const uint64_t nameAt = load<uint32_t>(p), nameLength = load<uint32_t>(p + 4);
        if (nameAt + nameLength > namesSize)
            return false;
        const std::string_view name = packed.substr(size_t(namesAt + nameAt), size_t(nameLength));
        // Names must rise strictly: a duplicate or out-of-order name rejects the whole string,
        // since meet() relies on sorted names.
        if (i > 0 && !(previous < name))
            return false;
        previous = name;
    }
    Folder f;
    f.m_places = this;
    f.m_at = m_packed.size();
    f.m_count = count;
    f.m_firstMark = m_met.size();
    // A folder seen twice is rejected before anything is appended, so on every false return
    // m_packed and m_met are unchanged.
    if (!m_folders.try_emplace(std::string(folder), Span{f, false}).second)
        return false;
    m_packed += packed;
    // Each new place starts unmet (0).
    m_met.resize(m_met.size() + count, 0);
    return true;
}

void KnownPlaces::clear()
{
    m_folders.clear();
    m_met.clear();
    m_packed.clear();
}

std::string_view KnownPlaces::nameOf(size_t at, uint32_t count, uint32_t place) const
{
    const char* p = m_packed.data() + at + kHeaderBytes + uint64_t(place) * kPlaceBytes;
    // The names start after all `count` records; each name offset is added to that start.
    const size_t namesAt = at + kHeaderBytes + uint64_t(count) * kPlaceBytes;
    return std::string_view(m_packed.data() + namesAt + load<uint32_t>(p), load<uint32_t>(p + 4));
}

KnownFile KnownPlaces::fileOf(size_t at, uint32_t place) const
{
    // The +8 skips the name offset and length; id, size, mtime and inode then follow 8 bytes
    // apart, with the flag at +32, as add() wrote them.
    const char* p = m_packed.data() + at + kHeaderBytes + uint64_t(place) * kPlaceBytes + 8;
    return KnownFile{load<int64_t>(p), load<uint64_t>(p + 8), load<int64_t>(p + 16), load<uint64_t>(p + 24),
                     p[32] != 0};
}

KnownPlaces::Folder KnownPlaces::take(std::string_view folder)
{
    const auto it = m_folders.find(std::string(folder));
    if (it == m_folders.end()) {
        // An unknown folder gives a view with no places, so meet() finds nothing and forEachNotMet
        // calls nothing; nothing is marked taken.
        Folder none;
        none.m_places = this;
        return none;
    }
    // A taken folder is skipped by forEachLeft; taking it again returns the same view.
    it->second.taken = true;
    return it->second.folder;
}

std::optional<KnownFile> KnownPlaces::Folder::meet(std::string_view name)
{
    // Lower-bound search. For the names "a", "c", "d" and the name "b": middle 1 gives high = 1,
    // then middle 0 gives low = 1; "c" is not "b", so the result is nothing.
    uint32_t low = 0, high = m_count;
    while (low < high) {
        const uint32_t middle = low + (high - low) / 2;
        if (m_places->nameOf(m_at, m_count, middle) < name)
            low = middle + 1;
        else
            high = middle;
    }
    if (low == m_count || m_places->nameOf(m_at, m_count, low) != name)
        return std::nullopt;
    // Marks are separate bytes, so folders scanned on different threads write disjoint memory.
    m_places->m_met[m_firstMark + low] = 1;
    return m_places->fileOf(m_at, low);
}

} // namespace catalog
