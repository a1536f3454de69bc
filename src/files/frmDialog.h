// Moving the selected file to another directory, or renaming it.
//
// Controls (objectName): Drive1, Dir1, File1 (the target's drive,
// directory and MIDI files), txtFile (the new name), chkExt "Change to
// *.KAR file", chkFilter "Use file filter", lblInfo (refusals, hidden when
// there are none), lblID (hidden mode marker "Move" / "Rename"), Label1
// "Filename:", cmdOk "OK", cmdCancel "Cancel". "Use file filter" is the
// setting DialogUseFileFilter of the program's AppSettings.
#pragma once

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

class AppSettings;
class DriveListBox;
class DirListBox;
class FileListBox;

class FrmDialog : public QDialog {
    Q_OBJECT
public:
    explicit FrmDialog(AppSettings& settings, QWidget* parent = nullptr);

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

private:
    void settingsShow();

    AppSettings& m_settings;
    bool m_showing = false;
};
