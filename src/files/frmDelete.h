// Confirmation before a file is deleted.
//
// Controls (objectName): Label2 "You are about to delete the file:",
// Label1 (the full path), cmdOk "&Delete!", cmdCancel "&Forget it...".
#pragma once

#include <QDialog>
#include <QLabel>
#include <QPushButton>

class FrmDelete : public QDialog {
    Q_OBJECT
public:
    explicit FrmDelete(QWidget* parent = nullptr);

    QLabel* Label2 = nullptr;
    QLabel* Label1 = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdCancel = nullptr;
};
