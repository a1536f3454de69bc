// Helpers shared by the subcommands of the batch tool.
#include "cli/commands.h"

#include "common/fileSystem.h"
#include "common/fsPath.h"
#include "settings/iniFile.h"

#include <cerrno>
#include <sys/stat.h>

QString shownPath(const QString& path)
{
    return fsys::displayPath(path);
}

bool inputFileExists(const QString& path)
{
    const fsys::FileInfo info = fsys::fileInfo(path);
    QString why;
    if (!info.exists) {
        // stat() said why: a loop of links or a folder that may not be
        // searched is not a missing file (length gives the same reason).
        struct stat st {};
        const int err = ::stat(fsys::toNativePath(path).c_str(), &st) == 0 ? 0 : errno;
        why = err == 0 || err == ENOENT ? QStringLiteral("no such file") : fsys::errnoText(err);
    }
    else if (info.isDir)
        why = QStringLiteral("is a directory");
    else if (!info.isFile)
        why = QStringLiteral("not a regular file");
    if (why.isEmpty())
        return true;
    writeStderr(QStringLiteral("corvatune-cli: %1: %2").arg(shownPath(path), why));
    return false;
}

bool splitOperands(QStringList& args, QStringList& operands)
{
    operands.clear();
    const qsizetype dashes = args.indexOf(QStringLiteral("--"));
    QStringList afterDashes;
    if (dashes >= 0) {
        afterDashes = args.mid(dashes + 1);
        args = args.mid(0, dashes);
    }
    QStringList options;
    bool ok = true;
    for (const QString& a : std::as_const(args)) {
        if (a.startsWith(QLatin1Char('-')) && a != QLatin1String("-")) {
            options << a;
            ok = false;
        } else {
            operands << a;
        }
    }
    operands << afterDashes;
    args = options;
    return ok;
}

SettingsStore cliSettings()
{
    static bool told = false;
    SettingsReadResult read;
    SettingsStore s = loadSettingsReadOnly(&read);
    if (!read.complete && !told) {
        told = true;
        writeStderr(QStringLiteral("corvatune-cli: ") + settingsProblemsText(read));
    }
    return s;
}
