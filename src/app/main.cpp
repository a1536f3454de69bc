// corvatune: the GUI front. Start-up builds every window and shows the main
// window; closing the main window runs the shutdown (settings written, the
// player closed, the other windows unloaded) and ends the program.
//
// `corvatune FILE` selects FILE in the browser, `corvatune FOLDER` opens the
// folder. When a copy already runs for this user and program folder, the
// argument goes to that copy's window instead and this launch ends
// (shell/guiInstanceChannel.h).
#include <QApplication>

#include "shell/guiInstanceChannel.h"
#include "shell/guiOpenWith.h"
#include "shell/guiStartProgram.h"

#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);   // takes Qt's own options out of argv
    const QString path = argc > 1 ? openWithPath(argv[1]) : QString();

    InstanceChannel channel;
    switch (channel.handOver(path)) {
    case InstanceChannel::HandOver::Delivered:
        return 0;
    case InstanceChannel::HandOver::NoAnswer:
        std::fputs("corvatune: a running Corvatune did not answer; close it or wait until it has finished "
                   "its work, then try again.\n", stderr);
        return 1;
    case InstanceChannel::HandOver::NoneRunning:
        break;
    }
    if (!channel.listen())
        std::fprintf(stderr, "corvatune: other launches cannot hand their files to this window: %s\n",
                     channel.errorText().toLocal8Bit().constData());

    Program program;
    QObject::connect(&channel, &InstanceChannel::pathReceived, &app,
                     [&program](const QString& received) { program.openPath(received); });
    program.startUp();
    if (!path.isEmpty())
        program.openPath(path);
    return app.exec();
}
