// corvatune: the GUI front. Start-up builds every window and shows the main
// window; closing the main window runs the shutdown (settings written, the
// player closed, the other windows unloaded) and ends the program.
#include <QApplication>

#include "shell/guiStartProgram.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    Program program;
    program.startUp();
    return app.exec();
}
