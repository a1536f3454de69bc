// Builds and updates the catalogue by walking folders. A second walk reads
// only the files whose size or modification time changed, adds new ones
// and drops the ones that vanished; a walk of an unchanged tree only looks
// at each file's stat. Files are read and parsed on worker threads while
// this thread, the only writer, puts the results into the database in
// large transactions (committed about once a second, so another process
// gets its turn). Cancelling keeps everything written so far.
#pragma once

#include "catalog/catalogDb.h"
#include "common/progress.h"
#include "common/textCodec.h"

#include <QString>
#include <QStringList>
#include <cstdint>

namespace catalog {

struct UpdateOptions {
    textcodec::TextDecoding decoding;   // how the texts are decoded for searching
    int threads = -1;                   // reader threads; -1: as many as the machine has (up to 4)
};

struct UpdateSummary {
    int64_t added = 0;
    int64_t changed = 0;
    int64_t removed = 0;
    int64_t damaged = 0;       // of the files read in this walk
    int64_t unchanged = 0;
    bool cancelled = false;
    QStringList unreadable;    // messages for folders that could not be read
    QString error;             // the database failed: the walk stopped
    bool ok() const { return error.isEmpty() && unreadable.isEmpty(); }
};

// Walks each folder of `roots` with its sub-folders.
UpdateSummary updateCatalog(CatalogDb& db, const QStringList& roots, const UpdateOptions& options,
                            Progress& progress);

// The summary as one line: "12 added, 1 changed, 0 removed, 2 damaged".
QString summaryText(const UpdateSummary& summary);

} // namespace catalog
