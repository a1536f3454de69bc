#pragma once

#include <QWidget>

class FrmTxtView : public QWidget {
    Q_OBJECT
public:
    explicit FrmTxtView(QWidget* parent = nullptr);
};
