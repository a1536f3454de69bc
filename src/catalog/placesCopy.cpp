#include "catalog/placesCopy.h"

#include <sqlite3.h>

#include <vector>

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

// The places of `folder` from the index of places, packed, and how many
// there are. False on a database error.
bool packFromIndex(Statement& byFolder, std::string_view folder, std::string& packed, uint64_t& count)
{
    byFolder.bindBlob(1, folder);
    FolderPacker packer;
    for (count = 0; byFolder.step(); ++count) {
        packer.add(byFolder.blobView(1), KnownFile{byFolder.integer(0), uint64_t(byFolder.integer(2)),
                                                   byFolder.integer(3), uint64_t(byFolder.integer(4)),
                                                   !byFolder.isNull(4)});
    }
    const bool ok = byFolder.rc() == SQLITE_DONE;
    byFolder.reset();
    packed = packer.take();
    return ok;
}

const char* const kPlacesOfFolder = "SELECT id,name,size,mtime,inode FROM files WHERE folder=?1 ORDER BY name";

} // namespace

std::vector<std::string> loadPlaces(sqlite3* db, const std::string& root, KnownPlaces& places)
{
    places.clear();
    const auto [low, high] = placesRange(root);
    // Read through a memory map of the database: through SQLite's page
    // cache, every page of the copy would cost a read call and a fresh page
    // of memory as well.
    execute(db, "PRAGMA mmap_size=1073741824");
    {
        Statement total(db, "SELECT total(length(places)) FROM places_copy WHERE folder>=?1 AND folder<?2");
        total.bindBlob(1, low).bindBlob(2, high);
        if (total.step())
            places.reserve(size_t(total.integer(0)));
    }
    std::vector<std::string> stale, unreadable;
    Statement rows(db, "SELECT folder, places FROM places_copy WHERE folder>=?1 AND folder<?2");
    rows.bindBlob(1, low).bindBlob(2, high);
    while (rows.step()) {
        const std::string_view folder = rows.blobView(0);
        if (!isBelow(folder, root) || (!rows.isNull(1) && places.add(folder, rows.blobView(1))))
            continue;
        stale.emplace_back(folder);
        if (!rows.isNull(1))
            unreadable.emplace_back(folder);
    }
    rows.reset();
    execute(db, "PRAGMA mmap_size=0");
    Statement byFolder(db, kPlacesOfFolder);
    std::string packed;
    uint64_t count = 0;
    for (const std::string& folder : stale) {
        packFromIndex(byFolder, folder, packed, count);
        places.add(folder, packed);
    }
    return unreadable;
}

PlacesMarker::PlacesMarker(sqlite3* db)
    : m_mark(db, "INSERT INTO places_copy(folder, places) VALUES(?1, NULL) "
                 "ON CONFLICT(folder) DO UPDATE SET places = NULL")
{
}

int PlacesMarker::mark(std::string_view folder)
{
    m_mark.bindBlob(1, folder);
    return m_mark.run();
}

bool refreshPlacesCopy(sqlite3* db, const std::vector<std::string>& unreadable)
{
    if (unreadable.empty() && !Statement(db, "SELECT 1 FROM places_copy WHERE places IS NULL").step())
        return true;
    // Inside a write transaction: what is packed is what the catalogue holds
    // when it is stored, whatever another program writes meanwhile.
    if (execute(db, "BEGIN IMMEDIATE") != SQLITE_OK)
        return false;
    PlacesMarker marker(db);
    for (const std::string& folder : unreadable)
        marker.mark(folder);
    std::vector<std::string> stale;
    Statement staleRows(db, "SELECT folder FROM places_copy WHERE places IS NULL");
    while (staleRows.step())
        stale.emplace_back(staleRows.blobView(0));
    bool ok = staleRows.rc() == SQLITE_DONE;
    Statement byFolder(db, kPlacesOfFolder);
    Statement store(db, "UPDATE places_copy SET places = ?2 WHERE folder = ?1");
    Statement drop(db, "DELETE FROM places_copy WHERE folder = ?1");
    std::string packed;
    uint64_t count = 0;
    for (size_t i = 0; ok && i < stale.size(); ++i) {
        ok = packFromIndex(byFolder, stale[i], packed, count);
        if (!ok || (count > 0 && packed.empty()))
            continue;   // too large to pack: it stays stale, read from the index
        // A folder whose files have all left the catalogue needs no row.
        if (count == 0)
            ok = drop.bindBlob(1, stale[i]).run() == SQLITE_OK;
        else
            ok = store.bindBlob(1, stale[i]).bindBlob(2, packed).run() == SQLITE_OK;
    }
    if (ok && execute(db, "COMMIT") == SQLITE_OK)
        return true;
    execute(db, "ROLLBACK");
    return false;
}

} // namespace catalog
