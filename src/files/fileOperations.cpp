#include "files/fileOperations.h"

#include "common/fileSystem.h"
#include "common/fsPath.h"

#include <cerrno>

namespace files {

QString selectedPath(const QString& folder, const QString& fileName)
{
    return fileName.isEmpty() ? QString() : fsys::joinPath(folder, fileName);
}

QString extOf(const QString& fileName)
{
    return fileName.right(4);
}

QString stemOf(const QString& fileName)
{
    return fileName.left(qMax<qsizetype>(0, fileName.size() - 4));
}

QString copyName(const QString& fileName)
{
    return stemOf(fileName) + QStringLiteral("-Copy") + extOf(fileName);
}

FileResult fileCopy(const QString& source)
{
    FileResult r;
    r.path = fsys::joinPath(fsys::folderOf(source), copyName(fsys::fileNameOf(source)));
    r.message = fsys::copyFile(source, r.path, fsys::CopyMode::Replace);
    return r;
}

int rowAfterCopy(int row, int newCount)
{
    return qMin(row + 1, newCount - 1);
}

FileResult deleteFile(const QString& path)
{
    return {QString(), fsys::removeFile(path)};
}

int rowAfterDelete(int row, int newCount)
{
    return qMin(row, newCount - 1);
}

FileResult moveFile(const QString& source, const QString& destination)
{
    FileResult r;
    r.path = destination;
    const QString what = QStringLiteral("Cannot move %1 to %2").arg(fsys::displayPath(source), fsys::displayPath(destination));
    const QString kept = QStringLiteral("; the file stays where it was.");

    // The same name in the same folder (perhaps spelt through a link).
    if (fsys::fileNameOf(source) == fsys::fileNameOf(destination) && fsys::sameFile(source, destination))
        return r;
    if (!fsys::fileInfo(source).isFile) {
        r.message = what + QStringLiteral(": the file is not there any more.");
        return r;
    }
    if (fsys::fileInfo(destination).exists) {
        r.message = what + QStringLiteral(": a file with the same name already exists") + kept;
        return r;
    }

    // One file system: a rename, which is complete or not done at all. A
    // bind mount of the same file system still refuses it (EXDEV); the file
    // is then copied like across file systems.
    if (fsys::sameFileSystem(source, fsys::folderOf(destination))) {
        int code = 0;
        fsys::renameNoReplace(source, destination, &code);
        if (code == 0)
            return r;
        if (code != EXDEV) {
            r.message = what + QStringLiteral(": ") + fsys::errnoText(code) + kept;
            return r;
        }
    }

    const QString copied = fsys::copyFile(source, destination, fsys::CopyMode::NoReplace);
    if (!copied.isEmpty()) {
        r.message = what + kept + QStringLiteral("\n") + copied;
        return r;
    }
    // The copy is complete and checked; only now does the source go. When it
    // cannot, the copy goes instead, so the file is in one place only.
    const QString removed = fsys::removeFile(source);
    if (!removed.isEmpty()) {
        const QString undone = fsys::removeFile(destination);
        r.message = undone.isEmpty() ? what + kept + QStringLiteral("\n") + removed
                                     : what + QStringLiteral(": the file is now in both places.\n") + removed + QStringLiteral("\n") + undone;
    }
    return r;
}

bool dirDeleteEnabled(int fileCount, int dirCount)
{
    return fileCount == 0 && dirCount == 0;
}

} // namespace files
