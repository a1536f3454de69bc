// Moving the selected file to another directory, or renaming it.
//
// Controls (objectName): Drive1, Dir1, File1 (the target's drive,
// directory and MIDI files), txtFile (the new name; read-only in move
// mode), chkExt "Change to *.KAR file" (switches ".mid" and ".kar"),
// chkFilter "Use file filter" (the setting DialogUseFileFilter), lblInfo
// (refusals, hidden when there are none), lblID (hidden mode marker "move"
// / "rename"), Label1 "Filename:", cmdOk "OK", cmdCancel "Cancel". Enter
// is OK, Escape is Cancel.
//
// The window checks the name that will really be written against the
// target folder on every change (name, folder, switch, filter) and offers
// OK only for a free name. OK checks once more and then hands the move or
// rename over (moveRequested); the window stays open when that check
// refuses. In move mode the target lists keep their folder from one move
// to the next; rename mode works in the selected file's own folder.
#pragma once

#include "files/moveRename.h"

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

class AppSettings;
class DriveListBox;
class DirListBox;
class FileListBox;

class MoveRenameDialog : public QDialog {
    Q_OBJECT
public:
    explicit MoveRenameDialog(AppSettings& settings, QWidget* parent = nullptr);

    // Prepares the window for moving or renaming `source` and shows it,
    // beside `anchor` (the main window) when one is given.
    void showFor(files::DialogMode mode, const QString& source, const QWidget* anchor = nullptr);
    // Where a window of size `ownFrame` goes beside `mainFrame` on `screen`:
    // right of it, else left of it, else at the screen's right edge; never
    // above or below the screen.
    static QPoint besideOf(const QRect& mainFrame, const QSize& ownFrame, const QRect& screen);
    // The mode, as the marker lblID says it.
    files::DialogMode mode() const;
    // What the controls say now.
    files::MoveRequest request() const;

    // ---- Handlers ------------------------------------------------------------
    void txtFile_Change();
    void chkFilter_Click();
    void Drive1_Change();
    void Dir1_Change();
    void Dir1_KeyPress(int keyAscii);
    void Dir1_MouseUp(Qt::MouseButton button);
    void cmdOk_Click();
    // Shows the refusal for the typed name, sets the file list's filter,
    // and offers OK only for a name that is free.
    void fileDuplicateCheck();

    DriveListBox* Drive1 = nullptr;
    DirListBox* Dir1 = nullptr;
    FileListBox* File1 = nullptr;
    QLineEdit* txtFile = nullptr;
    QCheckBox* chkExt = nullptr;
    QCheckBox* chkFilter = nullptr;      // DialogUseFileFilter in the settings
    QLabel* lblInfo = nullptr;
    QLabel* lblID = nullptr;
    QLabel* Label1 = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdCancel = nullptr;

signals:
    // OK, with a name that is free: the file is to be moved or renamed.
    void moveRequested(const files::MoveRequest& request);

private:
    void settingsShow();
    // Renaming to the very name the file has: nothing to do.
    bool nameUnchanged(const files::MoveRequest& request) const;

    AppSettings& m_settings;
    QString m_source;      // the file to move or rename
    bool m_showing = false;
};
