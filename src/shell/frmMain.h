#pragma once

#include <QMainWindow>

class FrmMain : public QMainWindow {
    Q_OBJECT
public:
    explicit FrmMain(QWidget* parent = nullptr);

    // Handler wiring, one function per area; each is defined in the file
    // of its area and called once from the constructor.
    void connectInfoHandlers();    // frmMainInfo.cpp: information scanner, copyright alert
    void connectPlayerHandlers();  // frmMainPlayer.cpp: player buttons, Timer1, time labels
    void connectSelectHandlers();  // frmMainSelect.cpp: File1_Click, the selection summary
    void connectViewHandlers();    // frmMainView.cpp: viewer, preferences, error log menus
};
