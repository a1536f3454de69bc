/*
 * Removes every member of a duplicate group but the chosen one, from disk and from the catalogue.
 * `othersOf` gives the paths shown to the user, and `actOnOthers` first checks that the kept file
 * is still a file on disk. Then `actOnOthers` moves or deletes each other member, and for each
 * success drops its `files` and `file_text` rows and marks its folder in one transaction.
 */
#include "catalog/dupeActions.h"

#include "catalog/placesCopy.h"
#include "catalog/sqliteDb.h"
#include "common/fileSystem.h"
#include "common/fsPath.h"
#include "files/fileOperations.h"

namespace catalog {

QStringList othersOf(const DupeGroup& group, size_t keep)
{
    QStringList others;
    // Members whose path is spelled exactly as the kept one's are left out too, so the kept file
    // is never offered for removal.
    for (size_t i = 0; i < group.members.size(); ++i)
        if (i != keep && group.members[i].path != group.members[keep].path)
            others << group.members[i].path;
    return others;
}

DupeActionResult actOnOthers(CatalogDb& db, const DupeGroup& group, size_t keep, DupeAction action,
                             const QString& folder)
{
    DupeActionResult result;
    if (keep >= group.members.size()) {
        result.problems << QStringLiteral("No file of the group is chosen to be kept.");
        return result;
    }
    const QString kept = group.members[keep].path;
    const fsys::FileInfo keptInfo = fsys::fileInfo(kept);
    if (!keptInfo.exists || !keptInfo.isFile) {
        result.problems << QStringLiteral("The file to keep, %1, is no longer there: nothing was removed.")
                               .arg(fsys::displayPath(kept));
        return result;
    }
    // Both statements are prepared once and rebound for each member.
    Statement forget(db.handle(), "DELETE FROM files WHERE id=?1");
    Statement forgetText(db.handle(), "DELETE FROM file_text WHERE rowid=?1");
    PlacesMarker marker(db.handle());
    for (size_t i = 0; i < group.members.size(); ++i) {
        const DupeMember& m = group.members[i];
        // Another spelling or a hard link of the kept file is that file.
        if (i == keep || m.path == kept || fsys::sameFile(m.path, kept))
            continue;
        const files::FileResult done = action == DupeAction::Delete
                                           ? files::deleteFile(m.path)
                                           : files::moveFile(m.path, fsys::joinPath(folder, fsys::fileNameOf(m.path)));
        // A failed move or delete leaves that member's catalogue rows alone, so they still
        // describe a file that is on disk.
        if (!done.ok()) {
            result.problems << done.message;
            continue;
        }
        ++result.done;
        // One transaction, so that no walk meanwhile loads a places copy
        // that still holds the file.
        execute(db.handle(), "BEGIN IMMEDIATE");
        forgetText.bind(1, m.id);
        forgetText.run();
        forget.bind(1, m.id);
        forget.run();
        marker.mark(fsys::toNativePath(fsys::folderOf(m.path)));
        execute(db.handle(), "COMMIT");
    }
    return result;
}

} // namespace catalog
