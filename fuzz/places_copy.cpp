// The walk's reader of packed places (the catalogue's places copy): any
// bytes are refused or taken whole, never read past their end; once taken,
// every place below the root is listed once: met by the walk, or not met
// in a folder it took, or left in a folder it never took.
#include "fuzzSupport.h"

#include "catalog/knownPlaces.h"

#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes(fuzzsupport::bytesOf(data, size));
    for (const char* root : {"/", "/m/songs"}) {
        catalog::KnownPlaces places;
        if (!places.adopt(bytes, root))
            continue;
        std::vector<std::string> folders;
        size_t left = 0;
        places.forEachLeft([&](std::string_view folder, const catalog::KnownFile&) {
            ++left;
            if (folders.empty() || folders.back() != folder)
                folders.emplace_back(folder);
        });
        size_t met = 0, notMet = 0;
        for (const std::string& folder : folders) {
            catalog::KnownPlaces::Folder f = places.take(folder);
            for (const char* name : {"", "a.mid", "b\xff.kar", "zzzz"})
                met += f.meet(name).has_value() ? 1 : 0;
            f.forEachNotMet([&](const catalog::KnownFile&) { ++notMet; });
        }
        size_t stillLeft = 0;
        places.forEachLeft([&](std::string_view, const catalog::KnownFile&) { ++stillLeft; });
        FUZZ_CHECK(stillLeft == 0);
        FUZZ_CHECK(met + notMet == left);
    }
    return 0;
}
