#include "files/frmDialog.h"

FrmDialog::FrmDialog(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmDialog"));
}
