// corvatune-cli convert [--replace] repair|trim|type FILE...: runs the
// conversion tool as the "KV PlugIn" menu items do, with the tool settings
// of Corvatune.ini, and prints the information pane's text (Windows-1252
// bytes, CR LF). A file that is in the way of the result (an earlier copy,
// or a write-protected FILE the settings say to replace) is replaced only
// with --replace. Several files are converted in turn, their pane texts
// printed one after the other; a file that fails does not stop the others,
// and a line on standard error sums the run up. A stop signal stops the
// tool and removes its files; the files not yet reached stay untouched.
#include "cli/commands.h"

#include "common/batchJob.h"
#include "common/fsPath.h"
#include "convert/convertFile.h"

int cmdConvert(const QStringList& arguments)
{
    static const QStringList kOperations = {QStringLiteral("repair"), QStringLiteral("trim"), QStringLiteral("type")};
    QStringList args = arguments;
    const bool replace = takeReplaceOption(args);
    // The file names may follow "--", as in every other command.
    if (args.size() >= 3 && args.at(1) == QLatin1String("--"))
        args.removeAt(1);
    if (args.size() < 2 || !kOperations.contains(args.first())) {
        writeStderr(QStringLiteral("Usage: corvatune-cli convert [--replace] repair|trim|type FILE..."));
        return kExitUsage;
    }
    const QString operation = args.takeFirst();
    const SettingsStore::Tools tools = cliSettings().tools;
    const auto convertOne = [&](const QString& path, Progress& progress) {
        if (!inputFileExists(path))
            return batch::FileOutcome::failed(QStringLiteral("not a file"));
        bool refused = false;
        convert::PlugInOptions options;
        options.askReplace = cliAskReplace(replace, refused);
        const convert::ConvertResult r = convert::convertFile(operation, path, tools, progress, options);
        writeStdout(r.pane.empty() || r.pane.back() == '\n' ? r.pane : r.pane + "\r\n");
        if (!r.ok()) {
            writeStderr(QStringLiteral("corvatune-cli: %1: %2%3")
                            .arg(fsys::displayPath(path), r.failure, refused ? replaceHint() : QString()));
            return batch::FileOutcome::failed(r.failure);
        }
        return batch::FileOutcome::done(r.newFiles);
    };
    stopSignalsCatch();
    const batch::Summary summary = batch::runBatch(args, convertOne, stopProgress(), batch::CancelPoint::AnyTime);
    endIfStopped();
    const int failed = summary.count(batch::Outcome::Failed);
    if (args.size() > 1)
        writeStderr(QStringLiteral("corvatune-cli: converted %1 of %2 files; %3 failed.")
                        .arg(summary.count(batch::Outcome::Done))
                        .arg(args.size())
                        .arg(failed));
    return failed == 0 ? kExitOk : kExitFailed;
}
