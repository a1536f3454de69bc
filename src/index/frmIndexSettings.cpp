#include "index/frmIndexSettings.h"

FrmIndexSettings::FrmIndexSettings(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmIndexSettings"));
}
