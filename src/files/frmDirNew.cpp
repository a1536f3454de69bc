#include "files/frmDirNew.h"

#include <QGridLayout>
#include <QHBoxLayout>

FrmDirNew::FrmDirNew(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmDirNew"));
    setWindowTitle(QStringLiteral("Create New Directory"));

    Label1 = new QLabel(QStringLiteral("New directory:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    lblExist = new QLabel(QStringLiteral("This directory name already exists!"), this);
    lblExist->setObjectName(QStringLiteral("lblExist"));
    lblExist->hide();
    cmdOk = new QPushButton(QStringLiteral("Create"), this);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    cmdOk->setDefault(true);
    cmdOk->setEnabled(false);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    connect(cmdCancel, &QPushButton::clicked, this, &QWidget::hide);

    auto* grid = new QGridLayout(this);
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(Text1, 0, 1);
    grid->addWidget(lblExist, 1, 0, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOk);
    buttons->addWidget(cmdCancel);
    grid->addLayout(buttons, 2, 0, 1, 2);
    setMinimumWidth(360);
}
