/*
 * The please-wait window, a QWidget that may take a parent.
 */
#pragma once

#include <QWidget>

class FrmAction : public QWidget {
    Q_OBJECT
public:
    explicit FrmAction(QWidget* parent = nullptr);
};
