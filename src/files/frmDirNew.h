// Creation of a sub-directory in the main window's current directory.
//
// Controls (objectName): Label1 "New directory:", Text1 (the name, kept
// between uses), lblExist "This directory name already exists!" (shown
// only when it applies), cmdOk "Create", cmdCancel "Cancel".
#pragma once

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

class FrmDirNew : public QDialog {
    Q_OBJECT
public:
    explicit FrmDirNew(QWidget* parent = nullptr);

    QLabel* Label1 = nullptr;
    QLineEdit* Text1 = nullptr;
    QLabel* lblExist = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdCancel = nullptr;
};
