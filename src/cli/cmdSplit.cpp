// corvatune-cli split [--replace] FILE: writes each track of FILE after the
// first into a file of its own beside FILE, as "Separate tracks to MIDI
// files" does, and prints the path of each file written. When a track
// file's name is taken, nothing is written unless --replace is given.
#include "cli/commands.h"

#include "common/codePage.h"
#include "common/fsPath.h"
#include "convert/convertFile.h"

int cmdSplit(const QStringList& arguments)
{
    QStringList options = arguments;
    const bool replace = takeReplaceOption(options);
    QStringList args;
    if (!splitOperands(options, args) || args.size() != 1) {
        writeStderr(QStringLiteral("Usage: corvatune-cli split [--replace] FILE"));
        return kExitUsage;
    }
    const QString path = args.first();
    if (!inputFileExists(path))
        return kExitFailed;
    bool refused = false;
    convert::PlugInOptions plugInOptions;
    plugInOptions.askReplace = cliAskReplace(replace, refused);
    const convert::ConvertResult r = convert::convertFile(QStringLiteral("Tracks"), path,
                                                          cliSettings().tools, silentProgress(), plugInOptions);
    std::string out;
    for (const QString& file : r.newFiles)
        out += fsys::toNativePath(file) + '\n';
    writeStdout(out);
    if (!r.pane.empty() && r.ok())
        writeStderr(fromCp1252(r.pane).trimmed());   // damaged chunk tags, copied all the same
    if (!r.ok()) {
        writeStderr(QStringLiteral("corvatune-cli: %1: %2%3")
                        .arg(fsys::displayPath(path), r.failure, refused ? replaceHint() : QString()));
        return kExitFailed;
    }
    return kExitOk;
}
