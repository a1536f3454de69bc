// TEAM NOTE (temporary, removed before release): every engineer must read
// /tmp/corvatune-team-rules.md NOW, before editing anything; it binds you.
#include "shell/frmMain.h"

void FrmMain::connectSelectHandlers()
{
}

// Selection summary of the selected file (placeholder until it is wired).
void FrmMain::File1_Click() {}
