// The about box: product name and version, what the program is for,
// credits, the freeware notice, contact text, and a button that starts the
// system's information tool.
#pragma once

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QStringList>

class FrmAbout : public QDialog {
    Q_OBJECT
public:
    explicit FrmAbout(QWidget* parent = nullptr);

    QLabel* lblProductName = nullptr;
    QLabel* lblVersion = nullptr;
    QLabel* lblDescription = nullptr;
    QLabel* lblCredits = nullptr;
    QLabel* lblDisclaimer = nullptr;     // freeware notice
    QLabel* lblContact = nullptr;
    QPushButton* cmdSysInfo = nullptr;   // "&System Info..."
    QPushButton* cmdOK = nullptr;

    // Starts the first system-information program found in PATH, detached
    // and without a shell. When there is none (or it cannot be started) a
    // note "System Information Is Unavailable At This Time" is shown and
    // false is returned.
    bool cmdSysInfo_Click();

    // The programs looked for, in order of preference. Replaceable for
    // tests; an empty list restores the usual one.
    static QStringList systemInfoPrograms();
    static void setSystemInfoPrograms(const QStringList& names);
};
