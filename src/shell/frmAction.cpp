#include "shell/frmAction.h"

FrmAction::FrmAction(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("frmAction"));
}
