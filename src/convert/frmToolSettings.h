#pragma once

#include <QDialog>

class FrmToolSettings : public QDialog {
    Q_OBJECT
public:
    explicit FrmToolSettings(QWidget* parent = nullptr);
};
