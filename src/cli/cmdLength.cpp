// corvatune-cli length FILE...: each file's play length in milliseconds,
// from the same timing code as the player and the summary.
#include "cli/commands.h"
#include "smf/playLength.h"

#include <string>

int cmdLength(const QStringList& args)
{
    if (args.isEmpty()) {
        writeStderr(QStringLiteral("usage: corvatune-cli length FILE..."));
        return 2;
    }
    int status = 0;
    std::string out;
    for (const QString& path : args) {
        const smf::PlayLength len = smf::playLengthOfFile(path);
        const std::string p = path.toStdString();
        if (len.ok) {
            out += std::to_string(len.ms) + '\t' + p + '\n';
        } else {
            out += "error\t" + p + '\t' + len.error + '\n';
            status = 1;
        }
        if (out.size() > 64 * 1024) {
            writeStdout(out);
            out.clear();
        }
    }
    writeStdout(out);
    return status;
}
