// What the window adds to the information scan of one large file: the scan
// run from the main window (its progress bar, please-wait window and yields)
// against the same scan with no window, as the batch tool runs it.
//
//   bench_guiScan FILE [ROUNDS]      (QT_QPA_PLATFORM=offscreen for no display)
//
// Prints both times, and the whole run of `corvatune-cli info FILE` (found in
// the build's bin folder) as the user would time it; the scan from the
// window should cost no more than 1.2 times the batch tool's run.
#include "settings/appSettings.h"
#include "shell/frmMain.h"
#include "smf/guiInfoArea.h"
#include "smf/infoScan.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>

#include <algorithm>
#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_guiScan FILE [ROUNDS]\n");
        return 2;
    }
    const QString path = QString::fromLocal8Bit(argv[1]);
    const int rounds = argc > 2 ? std::max(1, atoi(argv[2])) : 5;

    AppSettings settings;
    FrmMain w(settings);
    w.show();
    QApplication::processEvents();
    const smf::InfoSettings filters = settings.values().info.filters();

    // The best of several rounds of each, so that a busy machine's pauses
    // do not count.
    qint64 batch = -1, window = -1;
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer t;
        t.start();
        const smf::InfoResult r = smf::infoScan(path, filters, silentProgress());
        const qint64 b = t.nsecsElapsed();
        if (!r.opened) {
            std::fprintf(stderr, "cannot read %s\n", argv[1]);
            return 1;
        }
        t.restart();
        w.infoArea().infoScan(path);
        const qint64 g = t.nsecsElapsed();
        batch = batch < 0 ? b : std::min(batch, b);
        window = window < 0 ? g : std::min(window, g);
    }
    std::printf("scan without window: %.1f ms\nscan from the window: %.1f ms\n", batch / 1e6, window / 1e6);

    const QString cli = QCoreApplication::applicationDirPath() + QStringLiteral("/../bin/corvatune-cli");
    qint64 tool = -1;
    for (int i = 0; i < rounds; ++i) {
        QProcess p;
        p.setStandardOutputFile(QProcess::nullDevice());
        QElapsedTimer t;
        t.start();
        p.start(cli, {QStringLiteral("info"), path});
        if (!p.waitForFinished(60000))
            break;
        tool = tool < 0 ? t.nsecsElapsed() : std::min(tool, t.nsecsElapsed());
    }
    if (tool > 0)
        std::printf("corvatune-cli info: %.1f ms\nwindow / batch tool: %.2f\n", tool / 1e6, double(window) / double(tool));
    else
        std::printf("corvatune-cli not found at %s\n", qPrintable(cli));
    return 0;
}
