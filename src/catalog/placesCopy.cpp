#include "catalog/placesCopy.h"

#include "catalog/sqliteDb.h"

#include <sqlite3.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

namespace catalog {

namespace {

// A byte range that holds `folder` and every path below it: from folder
// itself up to (not including) folder + "0", the byte after "/". It holds
// a few others too ("folder-2", "folder.old"); isBelow() tells them apart.
std::pair<std::string, std::string> placesRange(const std::string& folder)
{
    if (folder == "/")
        return {"/", "0"};
    return {folder, folder + '0'};
}

// The places between `low` and `high` from the index of places, packed.
// False on a database error.
bool packFromIndex(sqlite3* db, const std::string& low, const std::string& high, std::string& packed)
{
    Statement rows(db, "SELECT id,folder,name,size,mtime,inode FROM files WHERE folder>=?1 AND folder<?2 "
                       "ORDER BY folder, name");
    rows.bindBlob(1, low).bindBlob(2, high);
    PlacesPacker packer;
    while (rows.step()) {
        packer.add(rows.blobView(1), rows.blobView(2),
                   KnownFile{rows.integer(0), uint64_t(rows.integer(3)), rows.integer(4), uint64_t(rows.integer(5)),
                             !rows.isNull(5)});
    }
    packed = packer.take();
    return rows.rc() == SQLITE_DONE;
}

// Room for `size` bytes in `buffer`, its pages mapped in one call. Each
// fresh page otherwise costs a fault when it is first written, and on a
// virtual machine those faults cost more than the copy itself.
void reserveMapped(std::string& buffer, size_t size)
{
    buffer.reserve(size);
#ifdef MADV_POPULATE_WRITE
    const uintptr_t page = uintptr_t(::sysconf(_SC_PAGESIZE));
    const uintptr_t begin = (uintptr_t(buffer.data()) + page - 1) & ~(page - 1);
    const uintptr_t end = (uintptr_t(buffer.data()) + size) & ~(page - 1);
    if (end > begin)
        ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_POPULATE_WRITE);   // only a hint
#endif
}

// The stored copy, or nothing when there is none. Read through a memory
// map of the database: through SQLite's page cache, every page of the blob
// would cost a read call and a fresh page of memory as well.
std::string readCopy(sqlite3* db)
{
    execute(db, "PRAGMA mmap_size=1073741824");
    sqlite3_blob* blob = nullptr;
    std::string packed;
    if (sqlite3_blob_open(db, "main", "places_copy", "places", 1, 0, &blob) == SQLITE_OK) {
        const size_t size = size_t(sqlite3_blob_bytes(blob));
        reserveMapped(packed, size);
        packed.resize(size);
        if (sqlite3_blob_read(blob, packed.data(), int(packed.size()), 0) != SQLITE_OK)
            packed.clear();
    }
    sqlite3_blob_close(blob);
    execute(db, "PRAGMA mmap_size=0");
    return packed;
}

} // namespace

bool loadPlaces(sqlite3* db, const std::string& root, KnownPlaces& places)
{
    if (places.adopt(readCopy(db), root))
        return true;
    const auto [low, high] = placesRange(root);
    std::string packed;
    packFromIndex(db, low, high, packed);
    places.adopt(std::move(packed), root);
    return false;
}

int forgetPlacesCopy(sqlite3* db)
{
    return execute(db, "DELETE FROM places_copy");
}

bool keepPlacesCopy(sqlite3* db, bool replace)
{
    if (!replace && Statement(db, "SELECT 1 FROM places_copy").step())
        return true;
    // Inside a write transaction: what is packed is what the catalogue holds
    // when the copy is stored, whatever another program writes meanwhile.
    if (execute(db, "BEGIN IMMEDIATE") != SQLITE_OK)
        return false;
    std::string packed;
    if (packFromIndex(db, "/", "0", packed)) {
        Statement store(db, "INSERT OR REPLACE INTO places_copy(id, places) VALUES(1, ?1)");
        store.bindBlob(1, packed);
        if (store.run() == SQLITE_OK && execute(db, "COMMIT") == SQLITE_OK)
            return true;
    }
    execute(db, "ROLLBACK");
    return false;
}

} // namespace catalog
