#include "shell/frmAbout.h"

FrmAbout::FrmAbout(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAbout"));
}
