// The file list's commands on several selected files at once: copy, move,
// delete, the conversions and MIDI to text run over every selected file in
// turn as one job (common/batchJob.h). The progress bar counts the files
// and the file caption names the one being worked on; Cancel stops between
// two files; at the end the information pane holds the summary (what was
// done, what was skipped or failed and why) and the lists are read again.
//
// The single-file commands ask here first: with fewer than two files
// selected each returns false and the command runs as it always has.
#pragma once

#include "common/batchJob.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class AppSettings;
class BusyGuard;
class FileListBox;
class FolderListView;
class InfoPane;
class StatusLine;
class QPushButton;
class QWidget;

class BatchCommands : public QObject {
    Q_OBJECT
public:
    struct Parts {
        AppSettings& settings;
        FileListBox& list;
        InfoPane& info;
        BusyGuard& busy;
        StatusLine& status;
        FolderListView& folders;
        QWidget& mainWindow;   // questions are asked over it
        // Lets go of a file the player holds before it is moved or deleted.
        std::function<void(const QString& path)> release;
        // The window's cancel button (the index build's), shown as "Cancel"
        // while a job runs; its click asks the job's Progress to stop.
        QPushButton* cancel = nullptr;
    };
    explicit BatchCommands(const Parts& parts, QObject* parent = nullptr);

    // The full paths of the selected files, in list order.
    QStringList selectedPaths() const;
    // True when two or more files are selected.
    bool several() const;
    // "3 files selected, 1.2 MB" for the status bar (nothing with one or none).
    QString selectionText() const;

    // The commands; each returns false (and does nothing) unless several
    // files are selected and no other job runs.
    bool copySelected();
    bool moveSelected();
    // `ask`: the one confirmation for all of them comes first.
    bool deleteSelected(bool ask);
    // "Repair", "Type", "Trim" or "Tracks".
    bool convertSelected(const QString& code);
    bool midiTextSelected();

    // Where a move goes: asks the user for a folder (empty: cancelled).
    // Tests put their own answer here.
    std::function<QString()> askFolder;
    // The one confirmation of a deletion: true to delete. Tests put their
    // own answer here.
    std::function<bool(int fileCount)> confirmDelete;

signals:
    // A job ended and the lists were read again: the summary and the
    // commands follow the file that has the focus now (or none).
    void jobDone();

private:
    bool run(const QString& title, const batch::FileOperation& operation, bool listWritten, bool releaseFirst);
    void selectionChanged();

    Parts m_p;
};
