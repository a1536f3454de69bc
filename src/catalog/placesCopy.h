// Where the catalogue's files are (folder, name, size, date, inode), read
// before a walk. Stepping through the index of places costs about a
// microsecond a row, a third of what a walk of an unchanged tree may cost
// in all; so the catalogue also keeps them packed into one blob, the
// places copy, which loads in a few milliseconds. Whatever changes the
// files table deletes the copy in the same transaction (forgetPlacesCopy),
// so a copy that exists is always current; a walk that wrote anything packs
// a new one at its end. (Triggers would do the same on their own, but a
// statement that fires a trigger keeps a journal of its own: that doubled
// the time of a first catalogue.)
#pragma once

#include "catalog/knownPlaces.h"

#include <string>

struct sqlite3;

namespace catalog {

// Everything the catalogue holds below `root` (an absolute folder, the
// file system's bytes): from the places copy when there is a sound one,
// else from the index of places. False when the copy was missing or could
// not be read.
bool loadPlaces(sqlite3* db, const std::string& root, KnownPlaces& places);

// Deletes the places copy: called inside every transaction that adds,
// changes or removes a row of the files table. The SQLite result code.
int forgetPlacesCopy(sqlite3* db);

// Packs a new places copy when the catalogue has none, or (with `replace`)
// in place of the one it has. False on a database error (the catalogue is
// as before: walks read the index instead).
bool keepPlacesCopy(sqlite3* db, bool replace);

} // namespace catalog
