// Showing settings in controls and reading them back, the same way in
// every window: a check box holds a state 0 (off), 1 (on) or 2 (greyed); a
// text box or an editable list holds a text. Each "show" changes a control
// only where it differs, so showing the settings again is harmless.
#pragma once

#include <QString>

class QCheckBox;
class QComboBox;
class QLineEdit;

void checkStateShow(QCheckBox* box, int state);
int checkStateOf(const QCheckBox* box);

void textShow(QLineEdit* edit, const QString& text);
// Selects the list entry of that text; an editable list shows a text that
// is not among its entries as its text.
void comboTextShow(QComboBox* box, const QString& text);

// Makes a widget's font bold or normal.
class QWidget;
void boldShow(QWidget* w, bool bold);

// Set while a window shows the settings in its controls: the controls'
// change handlers then run their side effects but do not write the value
// back (it came from the settings).
class SettingsShowing {
public:
    explicit SettingsShowing(bool& flag) : m_flag(flag), m_old(flag) { m_flag = true; }
    ~SettingsShowing() { m_flag = m_old; }
    SettingsShowing(const SettingsShowing&) = delete;
    SettingsShowing& operator=(const SettingsShowing&) = delete;

private:
    bool& m_flag;
    bool m_old;
};
