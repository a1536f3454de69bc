// corvatune-cli length FILE...: each file's play length in milliseconds,
// from the same timing code as the player and the summary.
//
// Each result is printed as soon as it is known, and a failure on one file
// (even running out of memory) becomes that file's error line: the run goes
// on, and what was printed before is never lost.
#include "cli/commands.h"
#include "common/fsPath.h"
#include "smf/playLength.h"

#include <new>
#include <string>

namespace {

std::string lengthLine(const QString& path)
{
    const std::string p = fsys::toNativePath(path);
    std::string why;
    try {
        const smf::PlayLength len = smf::playLengthOfFile(path);
        if (len.ok)
            return std::to_string(len.ms) + '\t' + p + '\n';
        why = len.error;
    } catch (const std::bad_alloc&) {
        why = "Out of memory while reading the file.";
    } catch (const std::exception& e) {
        why = std::string("The file could not be measured: ") + e.what();
    }
    return "error\t" + p + '\t' + why + '\n';
}

} // namespace

int cmdLength(const QStringList& args)
{
    if (args.isEmpty()) {
        writeStderr(QStringLiteral("usage: corvatune-cli length FILE..."));
        return kExitUsage;
    }
    int status = kExitOk;
    for (const QString& path : args) {
        const std::string line = lengthLine(path);
        if (line.starts_with("error\t"))
            status = kExitUnreadable;
        writeStdoutNow(line);
    }
    return status;
}
