#include "shell/frmMain.h"

void FrmMain::connectPlayerHandlers()
{
}
