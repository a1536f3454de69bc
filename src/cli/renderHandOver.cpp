// corvatune-cli render: the batch tool itself does not link the synthesizer,
// so it hands the command to corvatune-render, the same batch tool built with
// the player library, found beside the program or among the installed tools.
// The process is replaced, so output, signals and the exit status are the
// renderer's own.
#include "cli/commands.h"

#include "common/fsPath.h"
#include "common/programFolder.h"

#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

int cmdRender(const QStringList& args)
{
    const QString renderer = resourceFile(QStringLiteral("corvatune-render"));
    if (!QFileInfo(renderer).isExecutable()) {
        writeStderr(QStringLiteral("corvatune-cli: render needs the program corvatune-render, which was not found "
                                   "beside corvatune-cli or among the installed tools."));
        return kExitFailed;
    }
    std::vector<std::string> words{fsys::toNativePath(renderer), "render"};
    for (const QString& a : args)
        words.push_back(fsys::toNativePath(a));
    std::vector<char*> argv;
    for (std::string& w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);
    std::fflush(stdout);
    ::execv(argv[0], argv.data());
    writeStderr(QStringLiteral("corvatune-cli: corvatune-render could not be started: %1")
                    .arg(QString::fromLocal8Bit(std::strerror(errno))));
    return kExitFailed;
}
