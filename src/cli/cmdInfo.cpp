// corvatune-cli info FILE: the information report of FILE exactly as the
// information pane shows it (Windows-1252 bytes, CR LF), with the info
// settings of the program folder's Corvatune.ini. A copyright alert adds
// one line on standard error. With --codepage NAME the report is printed in
// UTF-8, its texts decoded with that code page.
#include "cli/codePageOption.h"
#include "cli/commands.h"

#include "common/codePage.h"
#include "shell/iniFile.h"
#include "smf/infoScan.h"


int cmdInfo(const QStringList& arguments)
{
    QStringList args = arguments;
    std::optional<textcodec::TextDecoding> codePage;
    if (!takeCodePageOption(args, codePage))
        return 2;
    if (args.size() != 1 || args.first().startsWith(QLatin1Char('-'))) {
        writeStderr(QStringLiteral("Usage: corvatune-cli info [--codepage NAME] FILE"));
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
    // Without --codepage the report keeps its bytes (Western for the alert).
    const textcodec::CodePage page = codePage ? textcodec::settledPage(*codePage, result.report)
                                              : textcodec::CodePage::Western;
    writeStdout(codePage ? textcodec::decode(result.report, page).toStdString() : result.report);
    if (result.alert)
        writeStderr(QStringLiteral("Copyright alert:") + textcodec::decode(result.alertCaption(), page));
    return 0;
}
