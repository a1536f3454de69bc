// The main window's "Create &index for selected directory": indexes the
// directory of the directory list (and, as set, every directory below it)
// with the index builder (index/midiIndex.h) and the options of the index
// settings.
//
// While the build runs the window's commands are off and its two timers
// stand still; the drive and directory lists make way for the second
// directory list indexDirList, which follows the directory being indexed (with the
// file list and, when "Continuous display refresh" is on, the count labels
// repainted as it goes); the cancel button "Cancel Indexing" is shown and
// reads "Wait..." once pressed, until the build has stopped. At the end
// the lists come back on the start directory, the file caption tells how
// the build ended, and the main index can be read with "Main &index file".
//
// The display follows the build five times a second at most, so that a
// build in the window takes hardly longer than the batch tool's
// (bench/bench_guiIndex.cpp measures both).
//
// The menu item's QAction is the command's one entry point.
#pragma once

#include "index/midiIndex.h"

#include <QObject>
#include <QString>

#include <array>
#include <chrono>

class AppSettings;
class BusyGuard;
class DirListBox;
class DriveListBox;
class FileListBox;
class InfoPane;
class MainCommands;
class QAction;
class QLabel;
class QPushButton;
class QTimer;
class QWidget;

class IndexCommand : public QObject, private midiindex::IndexObserver {
    Q_OBJECT
public:
    struct Controls {
        QAction* menIndexCreate = nullptr;
        DriveListBox* Drive1 = nullptr;
        DirListBox* Dir1 = nullptr;
        DirListBox* indexDirList = nullptr;        // shown in Dir1's place during a build
        FileListBox* File1 = nullptr;
        QLabel* lblFileCount = nullptr;
        QLabel* lblDirCount = nullptr;
        QPushButton* cmdIndexCancel = nullptr;
        QTimer* playerPoll = nullptr;
        QTimer* Timer2 = nullptr;
        std::array<QLabel*, 7> summaryLabels{};   // the selected file's summary, cleared for the build
    };
    struct Parts {
        AppSettings& settings;
        BusyGuard& busy;
        MainCommands& commands;
        QWidget& mainWindow;
        // The information pane: after a run it says where the main index
        // is and how many problems were logged (none given: it says nothing).
        InfoPane* info = nullptr;
    };

    IndexCommand(const Controls& controls, const Parts& parts, QObject* parent = nullptr);

    // The menu item's handler.
    void menIndexCreate_Click();
    // The cancel button's handler: the build stops at its next chance.
    void cmdIndexCancel_Click();

private:
    void indexCreate();
    // The pane's report of a finished run.
    void resultShow(const midiindex::IndexResult& result);
    // IndexObserver: the directory being indexed, shown in indexDirList.
    void directoryEntered(const QString& path, int level, int files, int subDirectories) override;
    void fileIndexed(int64_t filesDone) override;
    // Shows the pending directory in indexDirList unless one was shown a moment ago.
    void directoryShowSoon();

    Controls m_c;
    Parts m_p;
    QString m_pendingDir;   // entered, not yet shown
    std::chrono::steady_clock::time_point m_dirShown;
};
