#include "shell/frmMain.h"

void FrmMain::connectViewHandlers()
{
}
