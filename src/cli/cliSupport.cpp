// Helpers shared by the subcommands of the batch tool.
#include "cli/commands.h"

#include <QFileInfo>

bool inputFileExists(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists()) {
        writeStderr(QStringLiteral("corvatune-cli: %1: no such file").arg(path));
        return false;
    }
    if (info.isDir()) {
        writeStderr(QStringLiteral("corvatune-cli: %1: is a directory").arg(path));
        return false;
    }
    return true;
}
