/*
 * Adds two actions to the given View menu and routes them to the folder and file list views whose
 * references it keeps.
 */
#include "shell/guiBrowserKeys.h"

#include "common/fileSystem.h"
#include "widgets/guiMainParts.h"

#include <QAction>
#include <QMenu>

BrowserKeys::BrowserKeys(QMenu& view, FileListView& files, FolderListView& folders, QObject* parent)
    : QObject(parent), m_files(files), m_folders(folders)
{
    view.addSeparator()->setObjectName(QStringLiteral("menSepBrowserKeys"));
    menRefresh = view.addAction(tr("&Refresh lists"));
    menRefresh->setObjectName(QStringLiteral("menRefresh"));
    menRefresh->setShortcut(QKeySequence(Qt::Key_F5));
    menParentFolder = view.addAction(tr("&Up to the parent directory"));
    menParentFolder->setObjectName(QStringLiteral("menParentFolder"));
    // Two shortcuts on one action; either one triggers parentFolder.
    menParentFolder->setShortcuts({QKeySequence(Qt::ALT | Qt::Key_Up), QKeySequence(Qt::Key_Backspace)});
    connect(menRefresh, &QAction::triggered, this, &BrowserKeys::refresh);
    connect(menParentFolder, &QAction::triggered, this, &BrowserKeys::parentFolder);
}

void BrowserKeys::refresh()
{
    // The folder list is read first, then the file list.
    m_folders.dirListRefresh();
    m_files.fileListRefresh();
}

void BrowserKeys::parentFolder()
{
    const QString here = m_folders.dirListFolder();
    const QString up = fsys::folderOf(here);
    // Nothing opens when folderOf gives an empty path or the same folder back.
    if (!up.isEmpty() && up != here)
        m_folders.dirListOpen(up);
}
