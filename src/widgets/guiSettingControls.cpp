/*
 * Copies a setting into a control only where the control differs, so showing the same value again
 * leaves the control as it is, and reads a check box back as 0, 1 or 2.
 */
#include "widgets/guiSettingControls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

void checkStateShow(QCheckBox* box, int state)
{
    // Any nonzero value other than 2 counts as on: 5 shows Checked.
    const Qt::CheckState s = state == 2 ? Qt::PartiallyChecked : (state != 0 ? Qt::Checked : Qt::Unchecked);
    if (box->checkState() != s)
        box->setCheckState(s);
}

int checkStateOf(const QCheckBox* box)
{
    switch (box->checkState()) {
    case Qt::PartiallyChecked: return 2;
    case Qt::Checked: return 1;
    default: return 0;
    }
}

void textShow(QLineEdit* edit, const QString& text)
{
    if (edit->text() != text)
        edit->setText(text);
}

void comboTextShow(QComboBox* box, const QString& text)
{
    if (box->currentText() == text)
        return;
    // Exact and case-sensitive: "song" does not pick an entry "Song".
    const int row = box->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (row >= 0)
        box->setCurrentIndex(row);
    // Set even after a match, so an editable box ends with exactly this text.
    if (box->isEditable())
        box->setEditText(text); // a text that is not in the list still shows
}

void boldShow(QWidget* w, bool bold)
{
    if (w->font().bold() == bold)
        return;
    // A copy of the current font, so only its weight changes.
    QFont f = w->font();
    f.setBold(bold);
    w->setFont(f);
}
