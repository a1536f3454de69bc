// The walk's memory of where the catalogue's files are, in its packed form.
#include "catalog/knownPlaces.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

namespace {

using catalog::KnownFile;
using catalog::KnownPlaces;

KnownFile file(int64_t id)
{
    return KnownFile{id, uint64_t(1000 + id), 1'700'000'000 + id, uint64_t(500 + id), id != 4};
}

// Three folders; a sibling of the root whose name starts like it, and
// names that are not UTF-8, in the catalogue's byte order (bytes above 7Fh
// after ASCII).
std::string packed()
{
    catalog::PlacesPacker packer;
    packer.add("/m/songs", "a.mid", file(1));
    packer.add("/m/songs", "b\xff.kar", file(2));
    packer.add("/m/songs", "\xe9t\xe9.mid", file(5));
    packer.add("/m/songs/sub", "c.mid", file(3));
    packer.add("/m/songs-2", "d.mid", file(4));
    return packer.take();
}

std::set<int64_t> leftIds(const KnownPlaces& places)
{
    std::set<int64_t> ids;
    places.forEachLeft([&](std::string_view, const KnownFile& f) { ids.insert(f.id); });
    return ids;
}

} // namespace

TEST(KnownPlaces, PackedPlacesAreFoundByFolderAndNameBelowTheirRoot)
{
    KnownPlaces places;
    ASSERT_TRUE(places.adopt(packed(), "/m/songs"));
    EXPECT_EQ(leftIds(places), (std::set<int64_t>{1, 2, 3, 5}));   // not the sibling's

    KnownPlaces::Folder songs = places.take("/m/songs");
    EXPECT_EQ(songs.meet("zzz.mid"), std::nullopt);
    const std::optional<KnownFile> b = songs.meet("b\xff.kar");
    ASSERT_TRUE(b.has_value());
    EXPECT_EQ(b->id, 2);
    EXPECT_EQ(b->size, 1002u);
    EXPECT_EQ(b->modifiedSeconds, 1'700'000'002);
    EXPECT_EQ(b->inode, 502u);
    EXPECT_TRUE(b->inodeKnown);
    std::vector<int64_t> notMet;
    songs.forEachNotMet([&](const KnownFile& f) { notMet.push_back(f.id); });
    EXPECT_EQ(notMet, (std::vector<int64_t>{1, 5}));
    EXPECT_EQ(leftIds(places), (std::set<int64_t>{3}));   // the folder taken is no longer left

    ASSERT_TRUE(places.adopt(packed(), "/"));
    EXPECT_EQ(leftIds(places), (std::set<int64_t>{1, 2, 3, 4, 5}));
    EXPECT_FALSE(places.take("/m/songs-2").meet("d.mid")->inodeKnown);
    EXPECT_EQ(places.take("/elsewhere").meet("a.mid"), std::nullopt);
}

// A copy that is damaged is refused as a whole: the walk then reads the
// index of places instead.
TEST(KnownPlaces, DamagedPackedPlacesAreRefused)
{
    const std::string sound = packed();
    const size_t header = 5 + 4 + 4, folder = 16, place = 41;
    const size_t firstPlace = header + 3 * folder;   // three folders
    const auto patch32 = [](std::string bytes, size_t at, uint32_t value) {
        for (int i = 0; i < 4; ++i)
            bytes[at + size_t(i)] = char(value >> (8 * i) & 0xFF);
        return bytes;
    };
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"empty", ""},
        {"another layout", patch32(sound, 1, 0x33505456)},
        {"cut short", sound.substr(0, sound.size() - 100)},
        {"cut within the places", sound.substr(0, firstPlace + place)},
        {"more places than it holds", patch32(sound, 9, 6)},
        {"a folder's places run past the others", patch32(sound, header + 12, 4)},
        {"a name beyond the texts", patch32(sound, firstPlace + 4, 1 << 20)},
        // The first two names swapped: "b\xff.kar" before "a.mid".
        {"names out of order", patch32(patch32(sound, firstPlace, 13), firstPlace + place, 8)},
    };
    KnownPlaces places;
    ASSERT_TRUE(places.adopt(sound, "/m/songs"));
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(places.adopt(bytes, "/m/songs"));
        EXPECT_EQ(leftIds(places), std::set<int64_t>{});
        EXPECT_EQ(places.take("/m/songs").meet("a.mid"), std::nullopt);
    }
}
