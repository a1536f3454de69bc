/*
 * Builds the delete confirmation and passes the answer out by signals. The caller sets the file
 * with setPath before showing the window. "&Delete!" hides the window and emits confirmed with
 * that stored path. "&Forget it..." and Escape go through reject, which hides it and emits
 * forgotten. Cancel is made the default and focused on every showing.
 */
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
    // Plain text, so a path is never read as markup.
    Label1->setTextFormat(Qt::PlainText);
    Label1->setWordWrap(true);
    QFont bold = Label1->font();
    bold.setBold(true);
    Label1->setFont(bold);
    lblTrash = new QLabel(this);
    lblTrash->setObjectName(QStringLiteral("lblTrash"));
    lblTrash->setWordWrap(true);
    cmdOk = new QPushButton(QStringLiteral("&Delete!"), this);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    // A button that had the focus would become the default of the next
    // showing: Return must never delete.
    cmdOk->setAutoDefault(false);
    cmdCancel = new QPushButton(QStringLiteral("&Forget it..."), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setDefault(true);

    auto* box = new QVBoxLayout(this);
    box->addWidget(Label2);
    box->addWidget(Label1);
    box->addWidget(lblTrash);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOk);
    buttons->addWidget(cmdCancel);
    box->addLayout(buttons);
    setMinimumWidth(400);

    // Hidden before confirmed is emitted, so the receiver deletes with the window already gone;
    // the path is the one from the last setPath.
    connect(cmdOk, &QPushButton::clicked, this, [this] {
        hide();
        emit confirmed(m_path);
    });
    connect(cmdCancel, &QPushButton::clicked, this, &FrmDelete::reject);
}

void FrmDelete::setPath(const QString& path, bool toTrash)
{
    m_path = path;
    Label1->setText(fsys::displayPath(path));
    lblTrash->setText(toTrash ? QStringLiteral("It will be moved to the trash.")
                              : QStringLiteral("There is no trash here: the file will be deleted for good!"));
}

void FrmDelete::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Repeated on each showing because a button focused during the last one may have become the
    // default; with the focus on Cancel, Space also only cancels.
    cmdCancel->setDefault(true);
    cmdCancel->setFocus(Qt::OtherFocusReason);
}

void FrmDelete::reject()
{
    QDialog::reject();
    emit forgotten();
}
