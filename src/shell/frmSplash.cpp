#include "shell/frmSplash.h"

FrmSplash::FrmSplash(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("frmSplash"));
}
