// What the duplicates window does to a group: keep one member and move the
// others to a folder or delete them. The member kept must still be on disk
// before anything else is touched, so a group can never lose its last copy
// through these functions. Files moved or deleted leave the catalogue.
#pragma once

#include "catalog/catalogDb.h"
#include "catalog/catalogDupes.h"

#include <QString>
#include <QStringList>

namespace catalog {

enum class DupeAction { Move, Delete };

struct DupeActionResult {
    int done = 0;              // files moved or deleted
    QStringList problems;      // one message per file left as it was
};

// The members of `group` other than the one at `keep`.
QStringList othersOf(const DupeGroup& group, size_t keep);

// Moves (into `folder`) or deletes every member of `group` but the one at
// `keep`. Nothing happens when `keep` is out of range or that file is gone.
DupeActionResult actOnOthers(CatalogDb& db, const DupeGroup& group, size_t keep, DupeAction action,
                             const QString& folder = {});

} // namespace catalog
