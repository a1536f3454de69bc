// The main window's file and directory commands: copy, delete, move and
// rename of the selected file, and creating and deleting directories.
//
// Each command has one entry point, its menu item's QAction; the file
// buttons under the file list (0 move, 1 rename, 2 delete, 3 copy) and the
// lists' pop-up menu trigger those same actions. Copy and the directory
// removal are carried out here; delete goes through the confirmation window
// when the delete warning is on, move and rename through the move/rename
// dialog, and a new directory through its window. The file system work is
// files/fileOperations.h, moveRename.h and folderOperations.h; every failure they report
// is shown in the information pane.
//
// Keys: Del deletes, F2 renames, Ctrl+C copies, Ctrl+M moves (shown in the
// File menu). With several files selected, copy, move and delete work on
// all of them as one job (files/guiBatchCommands.h).
//
// A file that the player holds (playing it, or its temporary copy) is
// released before it is moved, renamed or deleted.
#pragma once

#include "files/moveRename.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <array>

class AppSettings;
class BatchCommands;
class BusyGuard;
class FileListView;
class FileSelection;
class FolderListView;
class FrmDelete;
class MoveRenameDialog;
class FrmDirNew;
class InfoPane;
class MainCommands;
class PlayerPanel;
class QAction;
class QPushButton;
class QWidget;

class FileCommands : public QObject {
    Q_OBJECT
public:
    struct Controls {
        QAction* menFileCopy = nullptr;
        QAction* menFileDelete = nullptr;
        QAction* menFileMove = nullptr;
        QAction* menFileRename = nullptr;
        QAction* menDirNew = nullptr;
        QAction* menDirDelete = nullptr;
        std::array<QPushButton*, 4> cmdFile{};   // 0 move, 1 rename, 2 delete, 3 copy
    };
    struct Parts {
        AppSettings& settings;
        FileSelection& selection;
        InfoPane& info;
        BusyGuard& busy;
        MainCommands& commands;
        FileListView& files;
        FolderListView& folders;
        PlayerPanel& player;
        QWidget& mainWindow;   // the windows are placed over it, and it comes to the front afterwards
    };

    FileCommands(const Controls& controls, const Parts& parts, QObject* parent = nullptr);

    // The windows of the commands, once they exist (the commands that need
    // one do nothing before).
    void setWindows(FrmDelete* del, MoveRenameDialog* dialog, FrmDirNew* dirNew);
    // The commands on several selected files: copy, move and delete hand
    // over to them when more than one file is selected.
    void setBatch(BatchCommands* batch) { m_batch = batch; }

    // ---- The commands (the menu items' handlers) ---------------------------
    void fileCopy();
    void fileDelete();
    void fileMove();
    void fileRename();
    void menDirNew_Click();
    void dirDel();

    // The player lets go of `path` before it is moved or deleted.
    void playerLetGo(const QString& path) { playerRelease(path); }

    // ---- What the windows hand back ----------------------------------------
    // The confirmed deletion of `path`.
    void deleteConfirmed(const QString& path);
    // The move or rename that the dialog's OK asks for.
    void moveRename(const files::MoveRequest& request);
    // Creating the sub-directory `name` of `folder`.
    void dirCreate(const QString& folder, const QString& name);

private:
    // The selected file's full path; empty when no file is selected (or a
    // job runs).
    QString selectedFile() const;
    void dialogOpen(files::DialogMode mode);
    // The player lets go of `path` (stopped and closed) when it holds it
    // or its temporary copy.
    void playerRelease(const QString& path);
    // After a file was written, moved or deleted: nothing is selected, the
    // lists are read again and `row` is selected (-1: none).
    void listsUpdate(int row);
    // The lists are read again, the selection stays where it is.
    void listsRefresh();
    // A failure, at the end of the information pane.
    void report(const QString& message);
    void mainToFront();

    Controls m_c;
    Parts m_p;
    QPointer<FrmDelete> m_delete;
    QPointer<MoveRenameDialog> m_dialog;
    QPointer<FrmDirNew> m_dirNew;
    BatchCommands* m_batch = nullptr;
};
