#include "files/frmDirNew.h"

FrmDirNew::FrmDirNew(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmDirNew"));
}
