#include "shell/frmMain.h"

void FrmMain::connectInfoHandlers()
{
}
