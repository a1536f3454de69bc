#include "shell/frmMain.h"

void FrmMain::connectSelectHandlers()
{
}
