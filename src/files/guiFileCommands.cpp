#include "files/guiFileCommands.h"

#include "common/codePage.h"
#include "common/fileSystem.h"
#include "common/fsPath.h"
#include "common/programFolder.h"
#include "files/folderOperations.h"
#include "files/frmDelete.h"
#include "files/frmMoveRename.h"
#include "files/frmDirNew.h"
#include "files/guiBatchCommands.h"
#include "widgets/guiReplaceAsk.h"
#include "player/guiPlayerPanel.h"
#include "player/playerDevice.h"
#include "settings/appSettings.h"
#include "widgets/guiMainParts.h"

#include <QAction>
#include <QPushButton>
#include <QWidget>

FileCommands::FileCommands(const Controls& controls, const Parts& parts, QObject* parent)
    : QObject(parent), m_c(controls), m_p(parts)
{
    connect(m_c.menFileCopy, &QAction::triggered, this, &FileCommands::fileCopy);
    connect(m_c.menFileDelete, &QAction::triggered, this, &FileCommands::fileDelete);
    connect(m_c.menFileMove, &QAction::triggered, this, &FileCommands::fileMove);
    connect(m_c.menFileRename, &QAction::triggered, this, &FileCommands::fileRename);
    connect(m_c.menDirNew, &QAction::triggered, this, &FileCommands::menDirNew_Click);
    connect(m_c.menDirDelete, &QAction::triggered, this, &FileCommands::dirDel);

    // The keys of the commands, shown beside them in the File menu. Ctrl+C
    // in the information pane copies its text (the pane takes the key
    // first while it has the focus).
    m_c.menFileDelete->setShortcut(QKeySequence(Qt::Key_Delete));
    m_c.menFileRename->setShortcut(QKeySequence(Qt::Key_F2));
    m_c.menFileCopy->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    m_c.menFileMove->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_M));

    // The buttons are the menu items by another way.
    QAction* const buttonActions[] = {m_c.menFileMove, m_c.menFileRename, m_c.menFileDelete, m_c.menFileCopy};
    for (size_t i = 0; i < m_c.cmdFile.size(); ++i)
        connect(m_c.cmdFile[i], &QPushButton::clicked, buttonActions[i], &QAction::trigger);
}

void FileCommands::setWindows(FrmDelete* del, MoveRenameDialog* dialog, FrmDirNew* dirNew)
{
    for (QObject* old : {static_cast<QObject*>(m_delete.data()), static_cast<QObject*>(m_dialog.data()),
                         static_cast<QObject*>(m_dirNew.data())})
        if (old)
            disconnect(old, nullptr, this, nullptr);
    m_delete = del;
    m_dialog = dialog;
    m_dirNew = dirNew;
    if (m_delete) {
        connect(m_delete, &FrmDelete::confirmed, this, &FileCommands::deleteConfirmed);
        connect(m_delete, &FrmDelete::forgotten, this, &FileCommands::mainToFront);
    }
    if (m_dialog)
        connect(m_dialog, &MoveRenameDialog::moveRequested, this, &FileCommands::moveRename);
    if (m_dirNew) {
        connect(m_dirNew, &FrmDirNew::nameChecked, this, [this] { m_p.info.infoClear(); });
        connect(m_dirNew, &FrmDirNew::createRequested, this, &FileCommands::dirCreate);
    }
}

QString FileCommands::selectedFile() const
{
    if (m_p.busy.isBusy() || m_p.files.fileListIndex() < 0)
        return {};
    return m_p.selection.selectedPath();
}

// ---- File commands ------------------------------------------------------------

void FileCommands::fileCopy()
{
    const QString source = selectedFile();
    if (source.isEmpty())
        return;
    if (m_batch && m_batch->copySelected())
        return;
    const files::FileResult copied = files::fileCopy(source, replaceAsker(&m_p.mainWindow));
    if (copied.cancelled)
        return;
    if (!copied.ok()) {
        listsRefresh();
        report(copied.message);
        return;
    }
    // The new copy is selected, so that the next command (a Delete, say)
    // acts on the copy and not on the original.
    m_p.files.fileListRefresh();
    listsUpdate(m_p.files.fileListRow(fsys::fileNameOf(copied.path)));
}

void FileCommands::fileDelete()
{
    const QString path = selectedFile();
    if (path.isEmpty())
        return;
    if (m_batch && m_batch->deleteSelected(m_p.settings.values().preferences.deleteAlert == 1))
        return;
    if (m_p.settings.values().preferences.deleteAlert == 1) {
        if (!m_delete)
            return;   // no confirmation can be asked yet: nothing is deleted
        m_delete->setPath(path, files::trashAvailable(path));
        m_delete->move(m_p.mainWindow.pos() + QPoint(m_p.mainWindow.width() / 4, m_p.mainWindow.height() / 4));
        m_delete->show();
        m_delete->raise();
        m_delete->activateWindow();
        return;
    }
    deleteConfirmed(path);
}

void FileCommands::deleteConfirmed(const QString& path)
{
    const int row = m_p.files.fileListIndex();
    playerRelease(path);
    bool trashed = false;
    const files::FileResult deleted = files::deleteFile(path, &trashed);
    if (deleted.ok()) {
        m_p.files.fileListRefresh();
        listsUpdate(files::rowAfterDelete(row, m_p.files.fileCount()));
        if (m_p.files.fileListIndex() < 0)
            m_p.player.fileGone();
        report(fsys::displayPath(path) + (trashed ? QStringLiteral("\nmoved to the trash")
                                                  : QStringLiteral("\ndeleted for good (there is no trash here)")));
    } else {
        listsRefresh();
        report(deleted.message);
    }
    mainToFront();
}

void FileCommands::fileMove()
{
    if (!selectedFile().isEmpty() && m_batch && m_batch->moveSelected())
        return;
    dialogOpen(files::DialogMode::Move);
}

void FileCommands::fileRename()
{
    dialogOpen(files::DialogMode::Rename);
}

void FileCommands::dialogOpen(files::DialogMode mode)
{
    const QString source = selectedFile();
    if (source.isEmpty() || !m_dialog)
        return;
    m_dialog->showFor(mode, source, &m_p.mainWindow);
}

void FileCommands::moveRename(const files::MoveRequest& request)
{
    const int row = m_p.files.fileListIndex();
    playerRelease(request.source);
    const files::FileResult moved = files::moveOrRename(request);
    if (moved.ok()) {
        m_p.files.fileListRefresh();
        // A renamed file stays selected under its new name, wherever that
        // sorts; after a move the row before it is.
        const int renamedRow = request.mode == files::DialogMode::Rename
            ? m_p.files.fileListRow(fsys::fileNameOf(moved.path))
            : -1;
        listsUpdate(renamedRow >= 0 ? renamedRow : files::rowAfterMoveRename(request.mode, row, m_p.files.fileCount()));
        // The player must not go on showing the file under its old name.
        if (m_p.files.fileListIndex() < 0)
            m_p.player.fileGone();
    } else {
        // Nothing moved: the file stays selected where it is.
        listsRefresh();
        report(moved.message);
    }
}

// ---- Directories ----------------------------------------------------------------

void FileCommands::menDirNew_Click()
{
    if (m_dirNew && !m_p.busy.isBusy())
        m_dirNew->showFor(m_p.folders.dirListFolder(), &m_p.mainWindow);
}

void FileCommands::dirCreate(const QString& folder, const QString& name)
{
    const files::FileResult made = files::dirCreate(folder, name);
    m_p.folders.dirListRefresh();
    if (!made.ok())
        report(made.message);
}

void FileCommands::dirDel()
{
    // Only a folder whose lists are empty; the removal itself refuses a
    // folder that still holds anything.
    if (m_p.busy.isBusy() || m_p.files.fileCount() != 0 || m_p.folders.dirCount() != 0)
        return;
    const files::FileResult removed = files::dirDel(m_p.folders.dirListFolder());
    // The list goes to the parent whether or not the folder went.
    m_p.folders.dirListOpen(removed.path);
    m_p.folders.dirListRefresh();
    if (!removed.ok())
        report(removed.message);
}

// ---- Helpers ----------------------------------------------------------------------

void FileCommands::playerRelease(const QString& path)
{
    const QString held = player::device().fileName();
    if (held.isEmpty())
        return;
    if (held == path || held == programFile(QStringLiteral("temp.mid")) || fsys::sameFile(held, path))
        m_p.player.stopPlay();
}

void FileCommands::listsUpdate(int row)
{
    // The file that was selected is not what it was: nothing is selected
    // until the new row is, and the commands wait for that selection.
    m_p.commands.fileCommandsEnable(false);
    m_p.commands.convertCommandsOff();
    m_p.selection.select(QString());
    m_p.folders.dirListRefresh();
    m_p.files.fileListSelect(row);
}

void FileCommands::listsRefresh()
{
    m_p.files.fileListRefresh();
    m_p.folders.dirListRefresh();
}

void FileCommands::report(const QString& message)
{
    QString text = message;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    std::string bytes = toCp1252(text) + "\r\n";
    const std::string shown = m_p.info.infoBytes();
    if (!shown.empty() && shown.back() != '\n')
        bytes.insert(0, "\r\n");
    m_p.info.infoAppend(bytes);
}

void FileCommands::mainToFront()
{
    m_p.mainWindow.raise();
    m_p.mainWindow.activateWindow();
}
