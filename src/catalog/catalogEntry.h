// What the catalogue keeps of one file, read on a worker thread: its
// identity on disk, a hash of its bytes, the facts of its header, its texts
// decoded for searching and its musical fingerprint. A file that cannot be
// read or parsed is still an entry, with the reason in `error`.
#pragma once

#include "common/textCodec.h"

#include <QString>
#include <cstdint>
#include <string>

namespace catalog {

struct CatalogEntry {
    QString path;              // as common/fsPath.h carries it (bytes kept)
    uint64_t size = 0;
    int64_t modifiedSeconds = 0;
    uint64_t inode = 0;        // the file's inode number when it was read
    uint64_t contentHash = 0;  // XXH3 of all the bytes; 0 when unread
    bool damaged = false;      // could not be read or parsed
    QString error;             // why (when damaged)
    int64_t lengthMs = 0;
    int format = -1;           // -1 when the header could not be read
    int tracks = 0;
    QString title;             // "@T" field, else first track name, else file name
    QString copyright;
    QString lyrics;            // lines joined by line feeds
    QString trackNames;        // every track name, one a line
    uint64_t music = 0;        // see catalog/musicPrint.h; 0 without notes
    uint64_t keyFree = 0;
    bool update = false;       // the file was catalogued before (bookkeeping of the walk)
    bool vanished = false;     // the file was gone when it was to be read
};

class ContentCache;

// Reads `path` and fills the entry; texts decoded with `decoding`. Its
// size, date and inode are those of the file as it was opened and read
// (the bytes catalogued), else of a look at the path when it could not be
// opened. With a `cache`, a file whose bytes the cache knows is not parsed
// again. Never throws for a bad file.
CatalogEntry readCatalogEntry(const QString& path, const textcodec::TextDecoding& decoding,
                              ContentCache* cache = nullptr);

// The title a file without texts gets: its name without the extension.
QString titleFromFileName(const QString& path);

} // namespace catalog
