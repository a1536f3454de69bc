// corvatune: the GUI front. Start-up builds every window and shows the main
// window; the program ends when the main window is closed, which writes
// the settings and unloads the other windows.
#include <QApplication>

#include "shell/frmForms.h"
#include "shell/frmMain.h"
#include "shell/guiStartProgram.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    startUp();
    const int status = app.exec();
    programShutdown(); // already done when the main window was closed
    delete forms().main;
    forms().main = nullptr;
    return status;
}
