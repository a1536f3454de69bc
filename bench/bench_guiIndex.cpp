// The index build in the main window against the batch tool's build of the
// same tree, in one process with a warm cache: the window's command
// "Create &index for selected directory" (second directory list, count
// labels, progress bar, status bar, yields) and the builder alone with a
// silent progress, as `corvatune-cli index` runs it. Both with size, play
// time and date on, every sub-directory, the display refresh and the status
// bar on (the window's most costly choice). Prints the best wall time of
// each and the ratio (target: the window at most 10 % slower), and the
// processor time of the whole process and of its main thread (the one that
// writes the index and paints the window), which other work on the
// machine disturbs less than the wall time.
//
// usage: bench_guiIndex TREE [RUNS]
// Without a display it runs on the offscreen platform.
#include "common/progress.h"
#include "index/midiIndex.h"
#include "player/playerDevice.h"
#include "player/sequencer.h"
#include "settings/appSettings.h"
#include "shell/frmMain.h"
#include "widgets/guiBrowser.h"
#include "shell/guiStartProgram.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <thread>

#include <sys/resource.h>

namespace {

struct Times {
    double wall = 1e9, process = 1e9, mainThread = 1e9;
};

double cpuSeconds(int who)
{
    rusage u {};
    getrusage(who, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// Runs `run` and keeps the smallest of each time in `best`.
void measure(Times& best, const std::function<void()>& run)
{
    const double process = cpuSeconds(RUSAGE_SELF);
    const double thread = cpuSeconds(RUSAGE_THREAD);
    const auto start = std::chrono::steady_clock::now();
    run();
    best.wall = std::min(best.wall, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    best.process = std::min(best.process, cpuSeconds(RUSAGE_SELF) - process);
    best.mainThread = std::min(best.mainThread, cpuSeconds(RUSAGE_THREAD) - thread);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s TREE [RUNS]\n", argv[0]);
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("CORVATUNE_AUDIO_DRIVER", "none");
    QApplication app(argc, argv);
    const QString tree = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    const int runs = argc > 2 ? std::max(1, atoi(argv[2])) : 3;

    QTemporaryDir home;
    qputenv("CORVATUNE_HOME", home.path().toLocal8Bit());
    QFile ini(home.filePath(QStringLiteral("Corvatune.ini")));
    if (!ini.open(QIODevice::WriteOnly)
        || ini.write("[Index]\r\n FileSize = 1 \r\n FileTime = 1 \r\n FileDate = 1 \r\n SubDir = 1 \r\n"
                     " Separate = 0 \r\n DisplayRefresh = 1 \r\n StatusInfo = 1 \r\n") < 0)
        return 1;
    ini.close();

    testProgramStart();
    // The synthesizer loads its SoundFont in the background after start-up:
    // not while the runs are timed.
    for (int waited = 0; !player::device().engineReady() && waited < 600; ++waited)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    FrmMain* window = forms().main;
    auto* dir1 = window->findChild<DirListBox*>(QStringLiteral("Dir1"));
    auto* command = window->findChild<QAction*>(QStringLiteral("menIndexCreate"));
    if (!dir1 || !command || !dir1->setPath(tree)) {
        std::fprintf(stderr, "cannot show %s in the main window\n", argv[1]);
        return 1;
    }
    midiindex::IndexRequest request;
    request.directory = tree;
    request.settings = testProgram().settings().values().index;
    request.programFolder = home.path();

    Times batch, gui;
    for (int i = 0; i < runs; ++i) {
        measure(batch, [&] { midiindex::indexCreate(request, silentProgress()); });
        measure(gui, [&] { command->trigger(); });
    }
    testProgramStop();

    std::printf("index of %s, best of %d          wall   process cpu   main thread cpu\n", qPrintable(tree), runs);
    const auto row = [](const char* name, const Times& t) {
        std::printf("  %-14s %8.3f s %10.3f s %12.3f s\n", name, t.wall, t.process, t.mainThread);
    };
    row("batch builder", batch);
    row("main window", gui);
    std::printf("  window / batch %8.2f x %10.2f x %12.2f x   (target: wall <= 1.10x)\n", gui.wall / batch.wall,
                gui.process / batch.process, gui.mainThread / batch.mainThread);
    return 0;
}
