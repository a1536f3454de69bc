#pragma once

#include <QDialog>

class FrmDirNew : public QDialog {
    Q_OBJECT
public:
    explicit FrmDirNew(QWidget* parent = nullptr);
};
