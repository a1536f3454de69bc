// corvatune-cli info FILE: the information report of FILE exactly as the
// information pane shows it (Windows-1252 bytes, CR LF), with the info
// settings of the program folder's Corvatune.ini. A copyright alert adds
// one line on standard error. Exit 3 when the report names a file error.
#include "cli/commands.h"

#include "common/codePage.h"
#include "shell/iniFile.h"
#include "smf/infoScan.h"

#include <new>

int cmdInfo(const QStringList& args)
{
    if (args.size() != 1 || args.first().startsWith(QLatin1Char('-'))) {
        writeStderr(QStringLiteral("Usage: corvatune-cli info FILE"));
        return kExitUsage;
    }
    const QString path = args.first();
    if (!inputFileExists(path))
        return kExitUnreadable;

    const smf::InfoSettings settings = infoSettingsFrom(loadSettingsReadOnly().info);
    smf::InfoResult result;
    try {
        result = smf::infoScan(path, settings, silentProgress());
    } catch (const std::bad_alloc&) {
        writeStderr(QStringLiteral("corvatune-cli: %1: out of memory while reading the file").arg(shownPath(path)));
        return kExitUnreadable;
    }
    if (!result.opened) {
        writeStderr(QStringLiteral("corvatune-cli: %1: %2").arg(shownPath(path), QString::fromStdString(result.openError)));
        return kExitUnreadable;
    }
    writeStdoutNow(result.report);
    if (result.alert)
        writeStderr(QStringLiteral("Copyright alert:") + fromCp1252(result.alertCaption()));
    return result.error ? kExitDamaged : kExitOk;
}
