/*
 * Builds the new-directory window. showFor keeps the target folder, places the window and checks
 * the name left from the last use. Each edit is cleaned with files::dirNameClean and checked with
 * files::dirCheck. Create checks once more and emits createRequested with the trimmed name,
 * leaving the creation to the receiver.
 */
#include "files/frmDirNew.h"

#include "files/folderOperations.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QSignalBlocker>

FrmDirNew::FrmDirNew(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmDirNew"));
    setWindowTitle(QStringLiteral("Create New Directory"));

    Label1 = new QLabel(QStringLiteral("New directory:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    nameEdit = new QLineEdit(this);
    nameEdit->setObjectName(QStringLiteral("Text1"));
    lblExist = new QLabel(QStringLiteral("This directory name already exists!"), this);
    lblExist->setObjectName(QStringLiteral("lblExist"));
    lblExist->hide();
    cmdOk = new QPushButton(QStringLiteral("Create"), this);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    cmdOk->setDefault(true);
    // Off until dirCheck has seen a new, non-blank name.
    cmdOk->setEnabled(false);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));

    auto* grid = new QGridLayout(this);
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(nameEdit, 0, 1);
    grid->addWidget(lblExist, 1, 0, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOk);
    buttons->addWidget(cmdCancel);
    grid->addLayout(buttons, 2, 0, 1, 2);
    setMinimumWidth(360);

    connect(nameEdit, &QLineEdit::textChanged, this, &FrmDirNew::Text1_Change);
    connect(cmdOk, &QPushButton::clicked, this, &FrmDirNew::cmdOk_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void FrmDirNew::showFor(const QString& folder, const QWidget* anchor)
{
    m_folder = folder;
    if (anchor)
        move(anchor->mapToGlobal(QPoint(0, 0)));
    dirCheck();
    show();
    raise();
    activateWindow();
    nameEdit->setFocus(Qt::OtherFocusReason);
    nameEdit->selectAll();
}

void FrmDirNew::Text1_Change()
{
    const files::CleanedName cleaned = files::dirNameClean(nameEdit->text(), nameEdit->cursorPosition());
    if (cleaned.text != nameEdit->text()) {
        // Blocked so that setting the cleaned text does not run this handler again.
        const QSignalBlocker block(nameEdit);
        nameEdit->setText(cleaned.text);
    }
    dirCheck();
    // Set after setText, which puts the caret at the end; cleaned.caret has already moved back for
    // each underscore removed before it.
    nameEdit->setCursorPosition(cleaned.caret);
}

void FrmDirNew::dirCheck()
{
    emit nameChecked();
    const files::DirCheck check = files::dirCheck(m_folder, nameEdit->text());
    lblExist->setVisible(check.exists);
    cmdOk->setEnabled(check.createEnabled);
    (check.exists ? cmdCancel : cmdOk)->setDefault(true);
}

void FrmDirNew::cmdOk_Click()
{
    // The folder may have changed since the name was checked.
    dirCheck();
    if (!cmdOk->isEnabled())
        return;
    hide();
    // Hidden before the signal; the name is trimmed the same way dirCheck trimmed it for the
    // comparison.
    emit createRequested(m_folder, nameEdit->text().trimmed());
}
