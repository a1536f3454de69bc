// corvatune-cli info FILE: the information report of FILE exactly as the
// information pane shows it (Windows-1252 bytes, CR LF), with the info
// settings of the program folder's Corvatune.ini. A copyright alert adds
// one line on standard error.
#include "cli/commands.h"

#include "common/codePage.h"
#include "shell/iniFile.h"
#include "smf/infoScan.h"


int cmdInfo(const QStringList& args)
{
    if (args.size() != 1 || args.first().startsWith(QLatin1Char('-'))) {
        writeStderr(QStringLiteral("Usage: corvatune-cli info FILE"));
        return 2;
    }
    const QString path = args.first();
    if (!inputFileExists(path))
        return 1;

    const smf::InfoSettings settings = loadSettingsReadOnly().info.filters();
    const smf::InfoResult result = smf::infoScan(path, settings, silentProgress());
    if (!result.opened) {
        writeStderr(QStringLiteral("corvatune-cli: %1: cannot be opened").arg(path));
        return 1;
    }
    writeStdout(result.report);
    if (result.alert)
        writeStderr(QStringLiteral("Copyright alert:") + fromCp1252(result.alertCaption()));
    return 0;
}
