#include "viewer/frmTxtView.h"

FrmTxtView::FrmTxtView(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("frmTxtView"));
}
