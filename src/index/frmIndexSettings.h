#pragma once

#include <QDialog>

class FrmIndexSettings : public QDialog {
    Q_OBJECT
public:
    explicit FrmIndexSettings(QWidget* parent = nullptr);
};
