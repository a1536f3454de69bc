// Daily work on large folders, in the real main window:
//
//   1. Ctrl+A on a folder of 5,000 files and the summary of the file with
//      the focus (goal: under 100 ms);
//   2. a file added outside to a shown folder of 5,000 files, until the
//      list shows it (goal: under 1 s; unchanged rows are kept, not rebuilt);
//   3. separating the tracks of 1,000 selected files as one job, while a
//      10 ms timer counts how often the event loop serves it (goal: at
//      least 20 times a second, and the longest gap).
//
//   bench_guiDailyWork [FILES] [CONVERSIONS]   (QT_QPA_PLATFORM=offscreen for no display)
#include "files/guiBatchCommands.h"
#include "settings/appSettings.h"
#include "shell/frmMain.h"
#include "widgets/guiBrowser.h"
#include "widgets/guiBrowserWatch.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

// A type 1 song of two tracks: small, and the separation has work to do.
std::string twoTracks()
{
    const auto be32 = [](uint32_t v) {
        return std::string{char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
    };
    const std::string conductor("\x00\xFF\x51\x03\x07\xA1\x20\x00\xFF\x2F\x00", 11);
    const std::string notes("\x00\x90\x3C\x40\x60\x80\x3C\x00\x00\xFF\x2F\x00", 12);
    return std::string("MThd") + be32(6) + std::string("\x00\x01\x00\x02\x00\x60", 6) + "MTrk" + be32(uint32_t(conductor.size()))
        + conductor + "MTrk" + be32(uint32_t(notes.size())) + notes;
}

bool fill(const QString& dir, int count)
{
    const std::string bytes = twoTracks();
    for (int i = 0; i < count; ++i) {
        QFile f(QDir(dir).filePath(QStringLiteral("Song %1.mid").arg(i, 5, 10, QLatin1Char('0'))));
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes.data(), qint64(bytes.size())) != qint64(bytes.size()))
            return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const int files = argc > 1 ? std::max(1, atoi(argv[1])) : 5000;
    const int conversions = argc > 2 ? std::max(1, atoi(argv[2])) : 1000;
    QTemporaryDir home, big, small;
    qputenv("CORVATUNE_HOME", home.path().toLocal8Bit());
    if (!fill(big.path(), files) || !fill(small.path(), conversions)) {
        std::fprintf(stderr, "cannot write the test folders\n");
        return 1;
    }

    AppSettings settings;
    FrmMain w(settings);
    w.show();
    QApplication::processEvents();
    auto* list = w.findChild<FileListBox*>(QStringLiteral("File1"));
    auto* watch = w.findChild<BrowserWatch*>();
    if (!list || !watch || !w.dirListOpen(big.path())) {
        std::fprintf(stderr, "the window has no file list or watcher\n");
        return 1;
    }

    // 1. Select all, and the summary of the focused file.
    list->setListIndex(0);
    QApplication::processEvents();
    QElapsedTimer t;
    t.start();
    list->selectAll();
    const QString focused = w.selection().selectedPath();
    const qint64 selectAll = t.nsecsElapsed();
    std::printf("Ctrl+A on %d files and the focused file's summary: %.1f ms (goal < 100 ms), %lld selected, focus %s\n",
                files, selectAll / 1e6, static_cast<long long>(list->selectedItems().size()),
                qPrintable(QDir(focused).dirName()));

    // 2. A file added outside.
    list->setListIndex(files / 2);
    QApplication::processEvents();
    QListWidgetItem* kept = list->item(files - 1);
    bool seen = false;
    QObject::connect(watch, &BrowserWatch::folderSynced, [&] { seen = true; });
    t.restart();
    {
        QFile f(QDir(big.path()).filePath(QStringLiteral("Added outside.mid")));
        if (!f.open(QIODevice::WriteOnly))
            return 1;
    }
    while (!seen && t.elapsed() < 10000)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    const qint64 watched = t.nsecsElapsed();
    std::printf("outside add in a folder of %d files seen after %.1f ms (goal < 1000 ms); rows kept: %s; selection kept: %s\n",
                files, watched / 1e6, list->item(files) == kept ? "yes" : "no",
                list->listIndex() == files / 2 + 1 ? "yes" : "no");

    // 3. Separation of many files as one job, the event loop measured.
    if (!w.dirListOpen(small.path()))
        return 1;
    list->setListIndex(0);
    list->selectAll();
    QApplication::processEvents();
    QTimer tick;
    tick.setInterval(10);
    QElapsedTimer sinceTick;
    qint64 longestGap = 0;
    int ticks = 0;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        longestGap = std::max(longestGap, sinceTick.restart());
        ++ticks;
    });
    tick.start();
    sinceTick.start();
    t.restart();
    w.findChild<QAction*>(QStringLiteral("menConvertTracksToMidi"))->trigger();
    const qint64 job = t.elapsed();
    tick.stop();
    const double perSecond = job > 0 ? ticks * 1000.0 / double(job) : 0;
    std::printf("separation of %d files: %lld ms; event loop served %.0f times a second (goal >= 20), longest gap %lld ms\n",
                conversions, static_cast<long long>(job), perSecond, static_cast<long long>(longestGap));
    return 0;
}
