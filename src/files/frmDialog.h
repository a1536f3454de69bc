#pragma once

#include <QDialog>

class FrmDialog : public QDialog {
    Q_OBJECT
public:
    explicit FrmDialog(QWidget* parent = nullptr);
};
