// corvatune-cli info FILE: the information report of FILE exactly as the
// information pane shows it (Windows-1252 bytes, CR LF), with the info
// settings of the program folder's Corvatune.ini. A copyright alert adds
// one line on standard error. With --codepage NAME the report is printed in
// UTF-8, its texts decoded with that code page. Exit 3 when the report names
// a file error.
#include "cli/codePageOption.h"
#include "cli/commands.h"

#include "common/codePage.h"
#include "settings/iniFile.h"
#include "smf/infoScan.h"

#include <new>

int cmdInfo(const QStringList& arguments)
{
    QStringList args = arguments;
    std::optional<textcodec::TextDecoding> codePage;
    if (!takeCodePageOption(args, codePage))
        return kExitUsage;
    if (args.size() != 1 || args.first().startsWith(QLatin1Char('-'))) {
        writeStderr(QStringLiteral("Usage: corvatune-cli info [--codepage NAME] FILE"));
        return kExitUsage;
    }
    const QString path = args.first();
    if (!inputFileExists(path))
        return kExitFailed;

    const smf::InfoSettings settings = loadSettingsReadOnly().info.filters();
    smf::InfoResult result;
    try {
        result = smf::infoScan(path, settings, silentProgress());
    } catch (const std::bad_alloc&) {
        writeStderr(QStringLiteral("corvatune-cli: %1: out of memory while reading the file").arg(shownPath(path)));
        return kExitFailed;
    }
    if (!result.opened) {
        writeStderr(QStringLiteral("corvatune-cli: %1: %2").arg(shownPath(path), QString::fromStdString(result.openError)));
        return kExitFailed;
    }
    // Without --codepage the report keeps its bytes (Western for the alert).
    const textcodec::CodePage page = codePage ? textcodec::settledPage(*codePage, result.report)
                                              : textcodec::CodePage::Western;
    writeStdoutNow(codePage ? textcodec::decode(result.report, page).toStdString() : result.report);
    if (result.alert)
        writeStderr(QStringLiteral("Copyright alert:") + textcodec::decode(result.alertCaption(), page));
    return result.error ? kExitDamaged : kExitOk;
}
