#include "convert/frmToolSettings.h"

FrmToolSettings::FrmToolSettings(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmToolSettings"));
}
