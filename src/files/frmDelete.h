#pragma once

#include <QDialog>

class FrmDelete : public QDialog {
    Q_OBJECT
public:
    explicit FrmDelete(QWidget* parent = nullptr);
};
