// corvatune: the GUI front. Start-up builds every window and shows the main
// window; the program ends when the main window is closed.
#include <QApplication>

#include "shell/frmMain.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    FrmMain w;
    w.show();
    return app.exec();
}
