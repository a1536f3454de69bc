// Creation of a sub-directory in the main window's current directory.
//
// Controls (objectName): Label1 "New directory:", Text1 (the name, kept
// between uses), lblExist "This directory name already exists!" (shown
// only when it applies), cmdOk "Create" (offered only for a new, non-blank
// name), cmdCancel "Cancel" (Escape too).
//
// Characters a folder name cannot hold become "_" as they are typed, and
// doubled underscores are collapsed, the caret staying where it was.
#pragma once

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

class FrmDirNew : public QDialog {
    Q_OBJECT
public:
    explicit FrmDirNew(QWidget* parent = nullptr);

    // Shows the window for a new sub-directory of `folder`, over `anchor`
    // (the main window's folder list) when one is given.
    void showFor(const QString& folder, const QWidget* anchor = nullptr);
    QString folder() const { return m_folder; }

    // ---- Handlers ------------------------------------------------------------
    void Text1_Change();
    // Compares the typed name with the folder's sub-directories: shows
    // lblExist or offers Create.
    void dirCheck();
    void cmdOk_Click();

    QLabel* Label1 = nullptr;
    QLineEdit* nameEdit = nullptr;   // objectName Text1
    QLabel* lblExist = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdCancel = nullptr;

signals:
    // The name was checked (the information pane is emptied then).
    void nameChecked();
    // Create, with a name that is new: the folder `name` is to be made in
    // `folder`.
    void createRequested(const QString& folder, const QString& name);

private:
    QString m_folder;
};
