/*
 * Backs the new-directory window and folder deletion: dirNameClean and dirCheck run on each edit
 * of the typed name, dirCreate makes the folder once it is accepted, and dirDel removes a folder
 * and names the parent to show next. An empty message in a FileResult means success.
 */
#include "files/folderOperations.h"

#include "common/fileNames.h"
#include "common/fileSystem.h"

#include <vector>

namespace files {

CleanedName dirNameClean(const QString& typed, int caret)
{
    CleanedName out{fileNameCheck(typed), caret};
    // The search restarts from the beginning after each removal and stops at a "__" at index 0, so
    // "a___b" becomes "a__b", then "a_b", with a caret at 5 moving back to 3.
    for (qsizetype at = out.text.indexOf(QLatin1String("__")); at > 0; at = out.text.indexOf(QLatin1String("__"))) {
        out.text.remove(at, 1);
        if (at < out.caret)
            --out.caret;
    }
    return out;
}

DirCheck dirCheck(const QString& folder, const QString& typed)
{
    DirCheck check;
    const QString name = typed.trimmed().toUpper();
    if (name.isEmpty())
        return check;
    check.exists = name == QLatin1String(".") || name == QLatin1String("..");
    std::vector<fsys::DirEntry> entries;
    fsys::listDirectory(folder, entries);
    for (const fsys::DirEntry& e : entries)
        if (e.isDir && e.name.toUpper() == name)
            check.exists = true;
    check.createEnabled = !check.exists;
    return check;
}

FileResult dirCreate(const QString& folder, const QString& typed)
{
    FileResult r;
    const QString name = fileNameCheck(typed.trimmed());
    if (name.isEmpty()) {
        r.message = QStringLiteral("No directory name given.");
        return r;
    }
    r.path = fsys::joinPath(folder, name);
    r.message = fsys::makeDirectory(r.path);
    return r;
}

FileResult dirDel(const QString& folder)
{
    FileResult r;
    QString path = folder;
    // Trailing slashes are cut, but never down to an empty path: a lone "/" stays.
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    r.path = fsys::folderOf(path);
    const QString removed = fsys::removeDirectory(path);
    if (!removed.isEmpty())
        r.message = QStringLiteral("The directory could not be deleted. There might still be files in it...\n") + removed;
    return r;
}

} // namespace files
