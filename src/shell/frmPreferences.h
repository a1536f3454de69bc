#pragma once

#include <QDialog>

class FrmPreferences : public QDialog {
    Q_OBJECT
public:
    explicit FrmPreferences(QWidget* parent = nullptr);
};
