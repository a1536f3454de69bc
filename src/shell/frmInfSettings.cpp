#include "shell/frmInfSettings.h"

FrmInfSettings::FrmInfSettings(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmInfSettings"));
}
