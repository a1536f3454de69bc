#include "shell/frmPreferences.h"

FrmPreferences::FrmPreferences(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmPreferences"));
}
