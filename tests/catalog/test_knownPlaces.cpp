// The walk's memory of where the catalogue's files are, in its packed form.
#include "catalog/knownPlaces.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using catalog::KnownFile;
using catalog::KnownPlaces;

KnownFile file(int64_t id)
{
    return KnownFile{id, uint64_t(1000 + id), 1'700'000'000 + id, uint64_t(500 + id), id != 4};
}

// Names that are not UTF-8 among them, in the catalogue's byte order
// (bytes above 7Fh after ASCII).
std::string songs()
{
    catalog::FolderPacker packer;
    packer.add("a.mid", file(1));
    packer.add("b\xff.kar", file(2));
    packer.add("\xe9t\xe9.mid", file(5));
    return packer.take();
}

std::string sub()
{
    catalog::FolderPacker packer;
    packer.add("c.mid", file(3));
    packer.add("d.mid", file(4));
    return packer.take();
}

std::set<int64_t> leftIds(const KnownPlaces& places)
{
    std::set<int64_t> ids;
    places.forEachLeft([&](std::string_view, const KnownFile& f) { ids.insert(f.id); });
    return ids;
}

} // namespace

TEST(KnownPlaces, PackedPlacesAreFoundByFolderAndName)
{
    KnownPlaces places;
    ASSERT_TRUE(places.add("/m/songs", songs()));
    ASSERT_TRUE(places.add("/m/songs/sub", sub()));
    ASSERT_TRUE(places.add("/m/songs/empty", catalog::FolderPacker().take()));
    EXPECT_FALSE(places.add("/m/songs", sub()));   // a folder comes once
    EXPECT_EQ(leftIds(places), (std::set<int64_t>{1, 2, 3, 4, 5}));

    KnownPlaces::Folder songsFolder = places.take("/m/songs");
    EXPECT_EQ(songsFolder.meet("zzz.mid"), std::nullopt);
    const std::optional<KnownFile> b = songsFolder.meet("b\xff.kar");
    ASSERT_TRUE(b.has_value());
    EXPECT_EQ(b->id, 2);
    EXPECT_EQ(b->size, 1002u);
    EXPECT_EQ(b->modifiedSeconds, 1'700'000'002);
    EXPECT_EQ(b->inode, 502u);
    EXPECT_TRUE(b->inodeKnown);
    std::vector<int64_t> notMet;
    songsFolder.forEachNotMet([&](const KnownFile& f) { notMet.push_back(f.id); });
    EXPECT_EQ(notMet, (std::vector<int64_t>{1, 5}));
    EXPECT_EQ(leftIds(places), (std::set<int64_t>{3, 4}));   // the folder taken is no longer left

    EXPECT_FALSE(places.take("/m/songs/sub").meet("d.mid")->inodeKnown);
    EXPECT_EQ(places.take("/elsewhere").meet("a.mid"), std::nullopt);
    EXPECT_EQ(leftIds(places), std::set<int64_t>{});
}

// A folder's packed places that are damaged are refused: the walk then
// reads that folder from the index of places.
TEST(KnownPlaces, DamagedPackedPlacesAreRefused)
{
    const std::string sound = songs();
    const size_t header = 1 + 4, place = 41;
    const auto patch32 = [](std::string bytes, size_t at, uint32_t value) {
        for (int i = 0; i < 4; ++i)
            bytes[at + size_t(i)] = char(value >> (8 * i) & 0xFF);
        return bytes;
    };
    std::string otherLayout = sound;
    otherLayout[0] = 2;
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"empty", ""},
        {"another layout", otherLayout},
        {"cut within the places", sound.substr(0, header + place)},
        {"more places than it holds", patch32(sound, 1, 1000)},
        {"a name beyond the names", patch32(sound, header, 1 << 20)},
        {"a name running past the end", sound.substr(0, sound.size() - 1)},
        // The first two names swapped: "b\xff.kar" (at 5) before "a.mid" (at 0).
        {"names out of order", patch32(patch32(sound, header, 5), header + place, 0)},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        KnownPlaces places;
        EXPECT_FALSE(places.add("/m/songs", bytes));
        EXPECT_EQ(leftIds(places), std::set<int64_t>{});
        EXPECT_EQ(places.take("/m/songs").meet("a.mid"), std::nullopt);
    }
}
