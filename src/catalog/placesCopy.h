// Where the catalogue's files are (folder, name, size, date, inode), read
// before a walk. Stepping through the index of places costs about a
// microsecond a row, a third of what a walk of an unchanged tree may cost
// in all; so the catalogue also keeps each folder's places packed into one
// blob, the places copy, and a walk loads a few hundred blobs instead of
// tens of thousands of rows.
//
// Every folder that holds catalogued files has a row in the copy. Whatever
// adds, changes or removes a file's entry marks its folder's row stale in
// the same transaction (PlacesMarker); a walk reads a stale folder from the
// index instead, and packs it anew at its end (refreshPlacesCopy), so a
// change costs the packing of its own folder only. (Triggers would mark
// on their own, but a statement that fires a trigger keeps a journal of its
// own: that doubled the time of a first catalogue.)
#pragma once

#include "catalog/knownPlaces.h"
#include "catalog/sqliteDb.h"

#include <string>
#include <string_view>
#include <vector>

struct sqlite3;

namespace catalog {

// Gives the copy a stale row for every folder of the files table: for a
// catalogue of an older layout, which had no copy.
inline constexpr const char* kFillPlacesCopy =
    "INSERT OR IGNORE INTO places_copy(folder, places) SELECT DISTINCT folder, NULL FROM files";

// Everything the catalogue holds below `root` (an absolute folder, the
// file system's bytes): from the copy where it is current, else from the
// index of places. Returns the folders whose packed places could not be
// read, for refreshPlacesCopy.
std::vector<std::string> loadPlaces(sqlite3* db, const std::string& root, KnownPlaces& places);

// Marks folders' rows stale, with one prepared statement.
class PlacesMarker {
public:
    explicit PlacesMarker(sqlite3* db);
    // The SQLite result code.
    int mark(std::string_view folder);

private:
    Statement m_mark;
};

// Packs every stale folder anew, and those of `unreadable` (and drops the
// rows of folders that no longer hold files), in a transaction of its own.
// False on a database error: the copy stays as it was, stale rows and all.
bool refreshPlacesCopy(sqlite3* db, const std::vector<std::string>& unreadable = {});

} // namespace catalog
