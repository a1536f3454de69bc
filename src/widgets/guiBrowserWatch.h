// Keeps the drive, directory and file lists current while they are shown:
// a file-system watcher on the folder the lists show (and on the folders
// where removable volumes appear) brings only that folder's lists up to
// date when something changes there from outside the program. The file
// list is synchronised in place (FileListBox::syncWithFolder), so its
// selection stays wherever the file still exists and unchanged rows are
// not rebuilt.
#pragma once

#include <QFileSystemWatcher>
#include <QObject>
#include <QSet>
#include <QStringList>
#include <QTimer>

#include <functional>

class DirListBox;
class DriveListBox;
class FileListBox;

class BrowserWatch : public QObject {
    Q_OBJECT
public:
    // Watches what the lists show from now on, following their path changes.
    BrowserWatch(DriveListBox* drives, DirListBox* dirs, FileListBox* files, QObject* parent = nullptr);

    // The folders watched now.
    QStringList watchedFolders() const;
    // Brings the lists that show `folder` up to date now (also what a change
    // seen by the watcher does, a moment later).
    void syncFolder(const QString& folder);

    // While this says true (a job of the window runs and lets the event
    // loop breathe), changes are kept and handled once it says false: the
    // lists do not change under a job, and a file the job itself removed
    // is not reported as vanished.
    std::function<bool()> paused;

signals:
    // The lists showing `folder` were brought up to date after a change.
    void folderSynced(const QString& folder);
    // A selected file of the file list is gone; its row was dropped.
    void selectedFileVanished(const QString& name);
    // The mounted volumes changed; the drive list was re-read.
    void drivesChanged();
    // Changes were seen while paused: they wait for the job to end.
    void changesHeld();

private:
    void follow();
    void changed(const QString& folder);
    void flush();

    DriveListBox* m_drives;
    DirListBox* m_dirs;
    FileListBox* m_files;
    QFileSystemWatcher m_watcher;
    QStringList m_mountFolders;
    // Changes come in bursts (a copy of many files): they are gathered and
    // handled together once the burst has paused.
    QSet<QString> m_pending;
    QTimer m_settle;
};
