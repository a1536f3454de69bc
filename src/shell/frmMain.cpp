#include "shell/frmMain.h"

FrmMain::FrmMain(QWidget* parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmMain"));
    connectInfoHandlers();
    connectPlayerHandlers();
    connectSelectHandlers();
    connectViewHandlers();
}
