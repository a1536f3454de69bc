#include "files/frmDelete.h"

FrmDelete::FrmDelete(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmDelete"));
}
