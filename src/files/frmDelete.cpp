#include "files/frmDelete.h"

#include "common/fsPath.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

FrmDelete::FrmDelete(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmDelete"));
    setWindowTitle(QStringLiteral("Think before you answer!!!"));

    Label2 = new QLabel(QStringLiteral("You are about to delete the file:"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setTextFormat(Qt::PlainText);
    Label1->setWordWrap(true);
    QFont bold = Label1->font();
    bold.setBold(true);
    Label1->setFont(bold);
    cmdOk = new QPushButton(QStringLiteral("&Delete!"), this);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    cmdCancel = new QPushButton(QStringLiteral("&Forget it..."), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setDefault(true);

    auto* box = new QVBoxLayout(this);
    box->addWidget(Label2);
    box->addWidget(Label1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOk);
    buttons->addWidget(cmdCancel);
    box->addLayout(buttons);
    setMinimumWidth(400);

    connect(cmdOk, &QPushButton::clicked, this, [this] {
        hide();
        emit confirmed(m_path);
    });
    connect(cmdCancel, &QPushButton::clicked, this, &FrmDelete::reject);
}

void FrmDelete::setPath(const QString& path)
{
    m_path = path;
    Label1->setText(fsys::displayPath(path));
}

void FrmDelete::reject()
{
    QDialog::reject();
    emit forgotten();
}
