/*
 * Finds duplicate catalogue files by running up to three grouping queries in one read transaction.
 * collect() splits each query's ordered rows into groups wherever the key changes and appends them
 * to the shared vector, so kinds come out in the order findDuplicates runs them. dupeKindText
 * gives each kind its display name.
 */
#include "catalog/catalogDupes.h"

#include "common/fileSystem.h"
#include "common/fsPath.h"

#include <sqlite3.h>

namespace catalog {

namespace {

// Each query gives the group key first, then the member's columns; rows of
// one group are adjacent. Empty files are left out: they are all alike and
// say nothing about the music.
const char* const kIdenticalSql =
    "SELECT hash, size, id, folder, name, mtime, length_ms FROM files "
    "WHERE hash IN (SELECT hash FROM files WHERE size > 0 AND hash IS NOT NULL "
    "               GROUP BY hash, size HAVING count(*) > 1) AND size > 0 "
    "ORDER BY hash, size, folder, name";
// Only music values with more than one distinct hash form a group, so copies that are merely
// byte-identical do not show up here too. Column 1 is a constant 0, so size plays no part in the
// key.
const char* const kMusicSql =
    "SELECT music, 0, id, folder, name, mtime, length_ms, size FROM files "
    "WHERE music IN (SELECT music FROM files WHERE music IS NOT NULL "
    "                GROUP BY music HAVING count(DISTINCT hash) > 1) "
    "ORDER BY music, folder, name";
// Groups need more than one distinct music print under one keyfree print, so files already grouped
// as the same music alone are left out.
const char* const kOtherKeySql =
    "SELECT keyfree, 0, id, folder, name, mtime, length_ms, size FROM files "
    "WHERE keyfree IN (SELECT keyfree FROM files WHERE keyfree IS NOT NULL "
    "                  GROUP BY keyfree HAVING count(DISTINCT music) > 1) "
    "ORDER BY keyfree, music, folder, name";

bool collect(CatalogDb& db, const char* sql, DupeKind kind, std::vector<DupeGroup>& groups, QString* message)
{
    Statement query(db.handle(), sql);
    if (!query.valid()) {
        if (message)
            *message = db.error();
        return false;
    }
    // Only the identical query puts the size in column 1; the other kinds read it from column 7.
    const bool sizeInKey = kind == DupeKind::Identical;
    bool first = true;
    int64_t lastKey = 0, lastSize = 0;
    while (query.step()) {
        const int64_t key = query.integer(0);
        const int64_t keySize = query.integer(1);
        // For example, rows (H, 10), (H, 10), (H, 20) make two groups; the lone size-20 group is
        // dropped when the next key starts or after the loop.
        if (first || key != lastKey || keySize != lastSize) {
            // A group of one (the same hash, another size) is no group.
            if (!groups.empty() && groups.back().members.size() < 2)
                groups.pop_back();
            groups.push_back({kind, {}});
            first = false;
        }
        lastKey = key;
        lastSize = keySize;
        DupeMember m;
        m.id = query.integer(2);
        m.path = fsys::joinPath(fsys::fromNativePath(query.blob(3)), fsys::fromNativePath(query.blob(4)));
        m.modifiedSeconds = query.integer(5);
        m.lengthMs = query.integer(6);
        m.size = uint64_t(sizeInKey ? keySize : query.integer(7));
        groups.back().members.push_back(std::move(m));
    }
    if (!groups.empty() && groups.back().members.size() < 2)
        groups.pop_back();
    // step() returns false both at the end and on an error; only SQLITE_DONE means every row was
    // read.
    if (query.rc() != SQLITE_DONE) {
        if (message)
            *message = db.error();
        return false;
    }
    return true;
}

} // namespace

bool findDuplicates(CatalogDb& db, const DupeKinds& kinds, std::vector<DupeGroup>& groups, QString* message)
{
    groups.clear();
    // One read transaction, so the three kinds see the same catalogue.
    execute(db.handle(), "BEGIN");
    bool ok = true;
    if (kinds.identical)
        ok = ok && collect(db, kIdenticalSql, DupeKind::Identical, groups, message);
    if (kinds.sameMusic)
        ok = ok && collect(db, kMusicSql, DupeKind::SameMusic, groups, message);
    if (kinds.otherKey)
        ok = ok && collect(db, kOtherKeySql, DupeKind::OtherKey, groups, message);
    // Runs after a failure too, so the read transaction is always ended.
    execute(db.handle(), "COMMIT");
    return ok;
}

QString dupeKindText(DupeKind kind)
{
    switch (kind) {
    case DupeKind::Identical: return QStringLiteral("byte-identical");
    case DupeKind::SameMusic: return QStringLiteral("same music");
    case DupeKind::OtherKey: return QStringLiteral("same song in another key");
    }
    return {};
}

} // namespace catalog
