#include "widgets/guiBrowserWatch.h"

#include "common/fileSystem.h"
#include "widgets/guiBrowser.h"

#include <QDir>

namespace {

// How long a burst of changes may pause before the lists are brought up
// to date: short enough to feel at once, long enough that copying a
// thousand files in costs a few refreshes, not a thousand.
constexpr int kSettleMs = 100;

// Where removable volumes are mounted: a new volume shows as a new entry
// in one of these folders.
QStringList mountFolders()
{
    QStringList folders;
    const QString user = qEnvironmentVariable("USER");
    for (const QString& f : {QStringLiteral("/media"), QStringLiteral("/mnt"), QStringLiteral("/run/media")}) {
        if (fsys::fileInfo(f).isDir)
            folders << f;
        if (!user.isEmpty() && fsys::fileInfo(f + QLatin1Char('/') + user).isDir)
            folders << f + QLatin1Char('/') + user;
    }
    return folders;
}

} // namespace

BrowserWatch::BrowserWatch(DriveListBox* drives, DirListBox* dirs, FileListBox* files, QObject* parent)
    : QObject(parent), m_drives(drives), m_dirs(dirs), m_files(files), m_mountFolders(mountFolders())
{
    m_settle.setSingleShot(true);
    m_settle.setInterval(kSettleMs);
    connect(&m_settle, &QTimer::timeout, this, &BrowserWatch::flush);
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, &BrowserWatch::changed);
    connect(m_dirs, &BrowserList::pathChanged, this, &BrowserWatch::follow);
    connect(m_files, &BrowserList::pathChanged, this, &BrowserWatch::follow);
    follow();
}

QStringList BrowserWatch::watchedFolders() const
{
    return m_watcher.directories();
}

void BrowserWatch::follow()
{
    QStringList wanted = m_mountFolders;
    for (const QString& p : {m_dirs->path(), m_files->path()})
        if (!p.isEmpty() && !wanted.contains(p))
            wanted << p;
    const QStringList now = m_watcher.directories();
    QStringList gone;
    for (const QString& p : now)
        if (!wanted.contains(p))
            gone << p;
    if (!gone.isEmpty())
        m_watcher.removePaths(gone);
    QStringList fresh;
    for (const QString& p : wanted)
        if (!now.contains(p))
            fresh << p;
    if (!fresh.isEmpty())
        m_watcher.addPaths(fresh);
}

void BrowserWatch::changed(const QString& folder)
{
    m_pending.insert(QDir::cleanPath(folder));
    m_settle.start();
}

void BrowserWatch::flush()
{
    if (paused && paused()) {
        m_settle.start();
        emit changesHeld();
        return;
    }
    const QSet<QString> pending = std::exchange(m_pending, {});
    for (const QString& folder : pending)
        syncFolder(folder);
}

void BrowserWatch::syncFolder(const QString& folder)
{
    if (m_mountFolders.contains(folder)) {
        m_drives->refresh();
        emit drivesChanged();
    }
    bool shown = false;
    if (m_dirs->path() == folder) {
        // A folder shown that is gone itself: the watcher lets go of it and
        // the lists stay until the user moves on (the window's commands
        // check the folder before they use it).
        m_dirs->refresh();
        shown = true;
    }
    QStringList vanished;
    if (m_files->path() == folder) {
        vanished = m_files->syncWithFolder();
        shown = true;
    }
    if (!shown)
        return;
    // A folder that was deleted and made anew must be watched again.
    follow();
    emit folderSynced(folder);
    for (const QString& name : vanished)
        emit selectedFileVanished(name);
}
