/*
 * Builds the about dialog: labels for the product title, version, description, credits, freeware
 * notice and contact text stacked vertically, with OK and System Info buttons right-aligned
 * beneath. OK only hides the dialog, so the same instance can be shown again. System Info tries a
 * list of system-information programs in order and starts the first one found in PATH detached.
 * When none starts, it shows a note that does not block. The program list can be replaced through
 * a function-local static that every dialog shares.
 */
#include "shell/frmAbout.h"

#include "common/appInfo.h"

#include <QHBoxLayout>
#include <QMessageBox>
#include <QProcess>
#include <QStandardPaths>
#include <QVBoxLayout>


namespace {

// Shared by all dialogs for the program's lifetime; empty means the built-in list is used.
QStringList& programsOverride()
{
    static QStringList names;
    return names;
}

QLabel* aboutLabel(QWidget* parent, const char* name, const QString& text)
{
    // Each label is a child of parent, so the dialog deletes it; word wrap lets the long texts fit
    // the minimum width.
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setWordWrap(true);
    return l;
}

} // namespace

FrmAbout::FrmAbout(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("About ") + appinfo::productTitle());

    lblProductName = aboutLabel(this, "lblProductName", appinfo::productTitle());
    QFont big = lblProductName->font();
    // Twice the inherited point size and bold, e.g. 9 pt becomes 18 pt.
    big.setPointSize(big.pointSize() * 2);
    big.setBold(true);
    lblProductName->setFont(big);
    lblVersion = aboutLabel(this, "lblVersion", QStringLiteral("Version ") + appinfo::versionText());
    lblDescription = aboutLabel(this, "lblDescription",
                                QStringLiteral("Several utilities for MIDI and Karaoke file collection maintainance"));
    lblCredits = aboutLabel(this, "lblCredits",
                            QStringLiteral("Program design and code: the Corvatune developers.\n"
                                           "Conversion plug-ins: Kesto Varns.\n"
                                           "Playback through FluidSynth; built with Qt."));
    lblDisclaimer = aboutLabel(this, "lblDisclaimer",
                               QStringLiteral("This program is freeware. You may use it and give it away freely, "
                                              "as long as it is not sold and its files are passed on unchanged. "
                                              "It comes without any warranty: use it at your own risk."));
    lblContact = aboutLabel(this, "lblContact",
                            QStringLiteral("Questions, ideas and bug reports are welcome: see "
                                           "\"How to use Corvatune?\" in the Help menu."));

    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    cmdSysInfo = new QPushButton(QStringLiteral("&System Info..."), this);
    cmdSysInfo->setObjectName(QStringLiteral("cmdSysInfo"));
    // OK hides instead of closing, so the dialog and its labels stay for the next time it is
    // shown.
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::hide);
    connect(cmdSysInfo, &QPushButton::clicked, this, [this] { cmdSysInfo_Click(); });

    auto* box = new QVBoxLayout(this);
    for (QLabel* l : {lblProductName, lblVersion, lblDescription, lblCredits, lblDisclaimer, lblContact})
        box->addWidget(l);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdSysInfo);
    box->addLayout(buttons);
    setMinimumWidth(420);
}

QStringList FrmAbout::systemInfoPrograms()
{
    // A non-empty override replaces the whole list; setSystemInfoPrograms with an empty list
    // brings back the built-in one.
    if (!programsOverride().isEmpty())
        return programsOverride();
    // The order of preference; the first program found and started wins.
    return {QStringLiteral("hardinfo2"), QStringLiteral("hardinfo"), QStringLiteral("kinfocenter"),
            QStringLiteral("gnome-system-monitor"), QStringLiteral("mate-system-monitor"),
            QStringLiteral("xfce4-taskmanager"), QStringLiteral("lshw-gtk")};
}

void FrmAbout::setSystemInfoPrograms(const QStringList& names)
{
    programsOverride() = names;
}

bool FrmAbout::cmdSysInfo_Click()
{
    for (const QString& name : systemInfoPrograms()) {
        const QString path = QStandardPaths::findExecutable(name);
        // findExecutable searches PATH and gives an empty path when nothing is found; a program
        // that is found but fails to start lets the loop try the next name.
        if (!path.isEmpty() && QProcess::startDetached(path, {}))
            return true;
    }
    // Parented to the dialog and deleted when it closes, so repeated clicks do not pile up notes.
    auto* note = new QMessageBox(QMessageBox::Information, windowTitle(),
                                 QStringLiteral("System Information Is Unavailable At This Time"), QMessageBox::Ok, this);
    note->setObjectName(QStringLiteral("msgSysInfo"));
    note->setAttribute(Qt::WA_DeleteOnClose);
    note->open(); // does not block: the program goes on while it is shown
    return false;
}
