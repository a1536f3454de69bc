/*
 * Builds the replace question as a modal message box and turns the clicked button into a
 * ReplaceChoice; replaceAsker() wraps it as a callback that keeps the parent.
 */
#include "widgets/guiReplaceAsk.h"

#include "common/fsPath.h"

#include <QMessageBox>
#include <QPushButton>

ReplaceChoice replaceAsk(QWidget* parent, const QString& path, ReplaceReason reason)
{
    QMessageBox box(parent);
    box.setObjectName(QStringLiteral("msgReplace"));
    box.setIcon(QMessageBox::Warning);
    box.setWindowTitle(QStringLiteral("The file exists"));
    // Plain text, so a path with markup characters shows as it is.
    box.setTextFormat(Qt::PlainText);
    box.setText(reason == ReplaceReason::WriteProtected
                    ? QStringLiteral("The file is write-protected:\n%1\n\nReplace it all the same?")
                          .arg(fsys::displayPath(path))
                    : QStringLiteral("A file with this name already exists:\n%1\n\nReplace it?")
                          .arg(fsys::displayPath(path)));
    // Object names let each button be found with findChild.
    QPushButton* replace = box.addButton(QStringLiteral("&Replace"), QMessageBox::DestructiveRole);
    replace->setObjectName(QStringLiteral("cmdReplace"));
    QPushButton* keepBoth = box.addButton(QStringLiteral("&Keep both"), QMessageBox::AcceptRole);
    keepBoth->setObjectName(QStringLiteral("cmdKeepBoth"));
    QPushButton* cancel = box.addButton(QStringLiteral("Cancel"), QMessageBox::RejectRole);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    // Return and Escape both pick Cancel, so a stray key press never replaces a file.
    box.setDefaultButton(cancel);
    box.setEscapeButton(cancel);
    box.exec();
    // Compared by pointer; any other outcome, including no clicked button, counts as Cancel.
    if (box.clickedButton() == replace)
        return ReplaceChoice::Replace;
    if (box.clickedButton() == keepBoth)
        return ReplaceChoice::KeepBoth;
    return ReplaceChoice::Cancel;
}

AskReplace replaceAsker(QWidget* parent)
{
    // The parent is captured as a raw pointer, so the callback must not run after that widget is
    // gone.
    return [parent](const QString& path, ReplaceReason reason) { return replaceAsk(parent, path, reason); };
}
