// The walk's reader of a folder's packed places (a row of the catalogue's
// places copy): any bytes are refused or taken whole, never read past their
// end; once taken, every place is listed once: met by the walk, or not met
// in the folder it took.
#include "fuzzSupport.h"

#include "catalog/knownPlaces.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    catalog::KnownPlaces places;
    if (!places.add("/m/songs", fuzzsupport::bytesOf(data, size)))
        return 0;
    size_t left = 0;
    places.forEachLeft([&](std::string_view folder, const catalog::KnownFile&) {
        FUZZ_CHECK(folder == "/m/songs");
        ++left;
    });
    catalog::KnownPlaces::Folder folder = places.take("/m/songs");
    size_t met = 0, notMet = 0;
    for (const char* name : {"", "a.mid", "b.mid", "b\xff.kar", "zzzz"})
        met += folder.meet(name).has_value() ? 1 : 0;
    folder.forEachNotMet([&](const catalog::KnownFile&) { ++notMet; });
    FUZZ_CHECK(met + notMet == left);
    places.forEachLeft([](std::string_view, const catalog::KnownFile&) { FUZZ_CHECK(false); });
    return 0;
}
