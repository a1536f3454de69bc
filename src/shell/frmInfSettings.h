#pragma once

#include <QDialog>

class FrmInfSettings : public QDialog {
    Q_OBJECT
public:
    explicit FrmInfSettings(QWidget* parent = nullptr);
};
