// corvatune-cli convert [--replace] repair|trim|type FILE: runs the
// conversion tool as the "KV PlugIn" menu items do, with the tool settings
// of Corvatune.ini, and prints the information pane's text (Windows-1252
// bytes, CR LF). A file that is in the way of the result (an earlier copy,
// or a write-protected FILE the settings say to replace) is replaced only
// with --replace. A stop signal stops the tool and removes its files.
#include "cli/commands.h"

#include "common/fsPath.h"
#include "convert/convertFile.h"

int cmdConvert(const QStringList& arguments)
{
    static const QStringList kOperations = {QStringLiteral("repair"), QStringLiteral("trim"), QStringLiteral("type")};
    QStringList args = arguments;
    const bool replace = takeReplaceOption(args);
    // The file name may follow "--", as in every other command.
    if (args.size() == 3 && args.at(1) == QLatin1String("--"))
        args.removeAt(1);
    if (args.size() != 2 || !kOperations.contains(args.first())) {
        writeStderr(QStringLiteral("Usage: corvatune-cli convert [--replace] repair|trim|type FILE"));
        return kExitUsage;
    }
    const QString path = args.at(1);
    if (!inputFileExists(path))
        return kExitFailed;
    bool refused = false;
    convert::PlugInOptions options;
    options.askReplace = cliAskReplace(replace, refused);
    stopSignalsCatch();
    const convert::ConvertResult r =
        convert::convertFile(args.first(), path, cliSettings().tools, stopProgress(), options);
    endIfStopped();
    writeStdout(r.pane.empty() || r.pane.back() == '\n' ? r.pane : r.pane + "\r\n");
    if (!r.ok()) {
        writeStderr(QStringLiteral("corvatune-cli: %1: %2%3")
                        .arg(fsys::displayPath(path), r.failure, refused ? replaceHint() : QString()));
        return kExitFailed;
    }
    return kExitOk;
}
