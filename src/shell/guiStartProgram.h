// Start-up and shutdown of the program (module startProgram).
//
// Program owns what lives from start-up to exit: the settings (AppSettings)
// and every window, each created once and hidden when not in use.
// startUp() shows the splash window, creates the windows, reads the
// settings file, starts the player's synthesizer loading in the
// background, builds the viewer's font lists, shows the main window and
// closes the splash. shutDown() is what closing the main window does:
// write the settings file, close the player's device and unload every
// other window. The windows know nothing of Program; it hands each the
// settings and the windows it works with.
#pragma once

#include "settings/iniFile.h"

#include <memory>

class AppSettings;
class FrmAbout;
class FrmDelete;
class FrmDialog;
class FrmDirNew;
class FrmIndexSettings;
class FrmInfSettings;
class FrmKaraoke;
class FrmMain;
class FrmPreferences;
class FrmSplash;
class FrmToolSettings;
class FrmTxtView;

// The program's windows; a pointer is null before start-up and after the
// window has been unloaded.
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
    FrmKaraoke* karaoke = nullptr;
};

class Program {
public:
    Program();
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // The program's entry: returns with the main window shown; the caller
    // runs the event loop.
    void startUp();

    // The shutdown sequence, run when the main window closes (close box and
    // "E&xit Corvatune" alike) and once more when the event loop has ended
    // (then it does nothing). When the settings file or the edited
    // signature keys cannot be written, the first attempt does nothing else
    // and returns false: the main window stays open and its status bar says
    // what was not saved; the next attempt goes through (`force` makes the
    // first one go through too). The main window itself is left to
    // Program's destructor.
    bool shutDown(bool force = false);

    // True from startUp() until shutDown() went through.
    bool running() const { return m_running; }

    // Ends a splash window that asked for its end (clicked, its 12-second
    // timer, or its loss of activation) and shows the about box; during
    // start-up the splash stays until start-up closes it.
    void endSplash(FrmSplash* splash);

    AppSettings& settings() { return *m_settings; }
    const Forms& forms() const { return m_forms; }
    // How the settings file's reading at start-up went.
    const SettingsReadResult& settingsReadResult() const { return m_readResult; }
    // Replaces the test that a stored directory can be used (tests).
    void setDirCheck(const DirExistsCheck& check) { m_dirCheck = check; }

private:
    ScreenTwips screen() const;

    std::unique_ptr<AppSettings> m_settings;
    Forms m_forms;
    bool m_startingUp = false;
    bool m_running = false;
    bool m_saveFailedOnce = false;
    SettingsReadResult m_readResult;
    DirExistsCheck m_dirCheck = browsableDir;
};

// ---- For tests -----------------------------------------------------------------
//
// Runs the whole program without its event loop. Point CORVATUNE_HOME at a
// temporary program folder first (testsupport::TempHome), then:
//
//   testProgramStart();   // startUp(): settings read (or created), main window shown
//   ... inspect forms().main, forms().preferences ...
//   testProgramStop();    // closes the main window as the close box does
//                         // (settings written, windows unloaded), deletes it
//
// Nothing blocks: no dialog is run modally and no event loop is entered.
void testProgramStart();
void testProgramStop();
// The program that testProgramStart() started (until testProgramStop()),
// and its windows (none when no program runs).
Program& testProgram();
const Forms& forms();
bool programRunning();
