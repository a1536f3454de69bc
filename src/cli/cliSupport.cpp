// Helpers shared by the subcommands of the batch tool.
#include "cli/commands.h"

#include "common/fileSystem.h"
#include "common/fsPath.h"

QString shownPath(const QString& path)
{
    return fsys::displayPath(path);
}

bool inputFileExists(const QString& path)
{
    const fsys::FileInfo info = fsys::fileInfo(path);
    QString why;
    if (!info.exists)
        why = QStringLiteral("no such file");
    else if (info.isDir)
        why = QStringLiteral("is a directory");
    else if (!info.isFile)
        why = QStringLiteral("not a regular file");
    if (why.isEmpty())
        return true;
    writeStderr(QStringLiteral("corvatune-cli: %1: %2").arg(shownPath(path), why));
    return false;
}
