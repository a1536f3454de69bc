// corvatune-cli split FILE: writes each track of FILE after the first into
// a file of its own beside FILE, as "Separate tracks to MIDI files" does,
// and prints the path of each file written.
#include "cli/commands.h"

#include "common/codePage.h"
#include "common/fsPath.h"
#include "convert/convertFile.h"

int cmdSplit(const QStringList& arguments)
{
    QStringList options = arguments;
    QStringList args;
    if (!splitOperands(options, args) || args.size() != 1) {
        writeStderr(QStringLiteral("Usage: corvatune-cli split FILE"));
        return kExitUsage;
    }
    const QString path = args.first();
    if (!inputFileExists(path))
        return kExitFailed;
    const convert::ConvertResult r =
        convert::convertFile(QStringLiteral("Tracks"), path, cliSettings().tools, silentProgress());
    std::string out;
    for (const QString& file : r.newFiles)
        out += fsys::toNativePath(file) + '\n';
    writeStdout(out);
    if (!r.pane.empty() && r.ok())
        writeStderr(fromCp1252(r.pane).trimmed());   // damaged chunk tags, copied all the same
    if (!r.ok()) {
        writeStderr(QStringLiteral("corvatune-cli: %1: %2").arg(fsys::displayPath(path), r.failure));
        return kExitFailed;
    }
    return kExitOk;
}
