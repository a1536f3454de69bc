// The program's windows. Every window is created once at start-up and
// stays loaded (hidden when not in use) until the program ends, so each
// window reaches the others through this registry. A pointer is null
// before start-up and after the window has been unloaded.
#pragma once

class FrmMain;
class FrmSplash;
class FrmAbout;
class FrmDelete;
class FrmDialog;
class FrmDirNew;
class FrmIndexSettings;
class FrmInfSettings;
class FrmPreferences;
class FrmToolSettings;
class FrmTxtView;
class FrmAction;

struct Forms {
    FrmMain* main = nullptr;
    FrmSplash* splash = nullptr;        // only during start-up
    FrmAbout* about = nullptr;
    FrmDelete* del = nullptr;
    FrmDialog* dialog = nullptr;
    FrmDirNew* dirNew = nullptr;
    FrmIndexSettings* indexSettings = nullptr;
    FrmInfSettings* infSettings = nullptr;
    FrmPreferences* preferences = nullptr;
    FrmToolSettings* toolSettings = nullptr;
    FrmTxtView* txtView = nullptr;
    FrmAction* action = nullptr;        // the please-wait window, see formAction()
};

Forms& forms();

// The please-wait window, created (hidden) on first use.
FrmAction* formAction();
