#include "files/fileFunc.h"

#include "common/fileSystem.h"
#include "common/fsPath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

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

FileResult fileCopy(const QString& source, const AskReplace& ask)
{
    FileResult r;
    const QString wanted = fsys::joinPath(fsys::folderOf(source), copyName(fsys::fileNameOf(source)));
    const WriteTarget target = chooseWriteTarget(wanted, ask);
    if (target.cancelled()) {
        r.cancelled = true;
        return r;
    }
    r.path = target.path;
    r.message = fsys::copyFile(source, r.path, target.replace ? fsys::CopyMode::Replace : fsys::CopyMode::NoReplace);
    return r;
}

namespace {

// The user's trash folder: $XDG_DATA_HOME/Trash, or ~/.local/share/Trash.
QString homeTrash()
{
    const QByteArray data = qgetenv("XDG_DATA_HOME");
    if (!data.isEmpty() && data.startsWith('/'))
        return fsys::joinPath(fsys::fromNativePath(data.constData()), QStringLiteral("Trash"));
    const QByteArray home = qgetenv("HOME");
    if (home.isEmpty())
        return {};
    return fsys::joinPath(fsys::fromNativePath(home.constData()), QStringLiteral(".local/share/Trash"));
}

// The nearest folder of `path` (itself or above) that exists.
QString nearestExisting(QString path)
{
    while (!path.isEmpty() && !fsys::fileInfo(path).isDir) {
        const QString up = fsys::folderOf(path);
        if (up == path)
            return {};
        path = up;
    }
    return path;
}

} // namespace

bool trashAvailable(const QString& path)
{
    const QString trash = homeTrash();
    if (trash.isEmpty())
        return false;
    const QString existing = nearestExisting(trash);
    return !existing.isEmpty() && fsys::sameFileSystem(existing, fsys::folderOf(path));
}

FileResult deleteFile(const QString& path, bool* trashed)
{
    FileResult r;
    const bool toTrash = trashAvailable(path);
    if (trashed)
        *trashed = toTrash;
    if (!toTrash) {
        r.message = fsys::removeFile(path);
        return r;
    }
    // Qt takes the name as UTF-8; a name that is not cannot be spelt for it.
    const std::string native = fsys::toNativePath(path);
    const QString qtName = QString::fromUtf8(native);
    if (qtName.toUtf8() != QByteArray::fromStdString(native)) {
        r.message = QStringLiteral("Cannot move %1 to the trash: its name is not UTF-8. Nothing was deleted.")
                        .arg(fsys::displayPath(path));
        return r;
    }
    // Qt puts the file into "files" under the current folder when it cannot
    // make the trash's own folders; they are made here first, and where the
    // file went is checked.
    const QString trash = homeTrash();
    for (const char* sub : {"files", "info"})
        QDir().mkpath(fsys::joinPath(trash, QString::fromLatin1(sub)));
    QFile file(qtName);
    if (!file.moveToTrash()) {
        r.message = QStringLiteral("Cannot move %1 to the trash: %2. Nothing was deleted.")
                        .arg(fsys::displayPath(path), file.errorString());
        return r;
    }
    const QString filesFolder = fsys::joinPath(trash, QStringLiteral("files")) + QLatin1Char('/');
    if (!QFileInfo(file.fileName()).absoluteFilePath().startsWith(filesFolder)) {
        fsys::renameNoReplace(file.fileName(), path);
        r.message = QStringLiteral("Cannot move %1 to the trash. Nothing was deleted.").arg(fsys::displayPath(path));
    }
    return r;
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
