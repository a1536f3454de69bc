// corvatune-cli split [--replace] FILE...: writes each track of each FILE
// after the first into a file of its own beside it, as "Separate tracks to
// MIDI files" does, and prints the path of each file written. When a track
// file's name is taken, nothing is written for that FILE unless --replace
// is given. Several files are split in turn; a file that fails does not
// stop the others, and a line on standard error sums the run up.
#include "cli/commands.h"

#include "common/batchJob.h"
#include "common/codePage.h"
#include "common/fsPath.h"
#include "convert/convertFile.h"

int cmdSplit(const QStringList& arguments)
{
    QStringList options = arguments;
    const bool replace = takeReplaceOption(options);
    QStringList args;
    if (!splitOperands(options, args) || args.isEmpty()) {
        writeStderr(QStringLiteral("Usage: corvatune-cli split [--replace] FILE..."));
        return kExitUsage;
    }
    const SettingsStore::Tools tools = cliSettings().tools;
    const auto splitOne = [&](const QString& path, Progress& progress) {
        if (!inputFileExists(path))
            return batch::FileOutcome::failed(QStringLiteral("not a file"));
        bool refused = false;
        convert::PlugInOptions plugInOptions;
        plugInOptions.askReplace = cliAskReplace(replace, refused);
        const convert::ConvertResult r = convert::convertFile(QStringLiteral("Tracks"), path, tools, progress,
                                                              plugInOptions);
        std::string out;
        for (const QString& file : r.newFiles)
            out += fsys::toNativePath(file) + '\n';
        writeStdout(out);
        if (!r.pane.empty() && r.ok())
            writeStderr(fromCp1252(r.pane).trimmed());   // damaged chunk tags, copied all the same
        if (!r.ok()) {
            writeStderr(QStringLiteral("corvatune-cli: %1: %2%3")
                            .arg(fsys::displayPath(path), r.failure, refused ? replaceHint() : QString()));
            return batch::FileOutcome::failed(r.failure);
        }
        return batch::FileOutcome::done(r.newFiles);
    };
    const batch::Summary summary = batch::runBatch(args, splitOne, silentProgress());
    const int failed = summary.count(batch::Outcome::Failed);
    if (args.size() > 1)
        writeStderr(QStringLiteral("corvatune-cli: split %1 of %2 files; %3 failed.")
                        .arg(summary.count(batch::Outcome::Done))
                        .arg(args.size())
                        .arg(failed));
    return failed == 0 ? kExitOk : kExitFailed;
}
