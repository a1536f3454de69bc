/*
 * Builds the move/rename window: drive, folder and *.mid file lists that start at the process's
 * current directory, the name field, two switches, and hidden info and mode labels, laid out in a
 * grid. The "Use file filter" box is kept in step with the dialogUseFileFilter setting both ways:
 * a toggle by the user writes the setting, and each change or load of the settings redraws the box
 * through settingsShow. m_showing keeps that redraw from being written back. Cancel only hides the
 * window.
 */
#include "files/frmDialog.h"

#include "shell/appSettings.h"
#include "shell/guiBrowser.h"
#include "shell/guiSettingControls.h"
#include "common/fileSystem.h"

#include <QGridLayout>
#include <QHBoxLayout>

FrmDialog::FrmDialog(AppSettings& settings, QWidget* parent)
    : QDialog(parent), m_settings(settings)
{
    setObjectName(QStringLiteral("frmDialog"));
    setWindowTitle(QStringLiteral("Move MIDI File : "));

    Drive1 = new DriveListBox(this);
    Drive1->setObjectName(QStringLiteral("Drive1"));
    Dir1 = new DirListBox(this);
    Dir1->setObjectName(QStringLiteral("Dir1"));
    File1 = new FileListBox(this);
    File1->setObjectName(QStringLiteral("File1"));
    File1->setPattern(QStringLiteral("*.mid"));
    // On first use the lists show the process's current directory.
    const QString here = fsys::currentDirectory();
    Drive1->setPath(here);
    Dir1->setPath(here);
    File1->setPath(here);

    Label1 = new QLabel(QStringLiteral("Filename:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    txtFile = new QLineEdit(this);
    txtFile->setObjectName(QStringLiteral("txtFile"));
    chkExt = new QCheckBox(QStringLiteral("Change to *.KAR file"), this);
    chkExt->setObjectName(QStringLiteral("chkExt"));
    chkFilter = new QCheckBox(QStringLiteral("Use file filter"), this);
    chkFilter->setObjectName(QStringLiteral("chkFilter"));
    lblInfo = new QLabel(this);
    lblInfo->setObjectName(QStringLiteral("lblInfo"));
    lblInfo->setWordWrap(true);
    lblInfo->hide();
    lblID = new QLabel(QStringLiteral("Move"), this);
    lblID->setObjectName(QStringLiteral("lblID"));
    lblID->hide();
    cmdOk = new QPushButton(QStringLiteral("OK"), this);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    cmdOk->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    connect(cmdCancel, &QPushButton::clicked, this, &QWidget::hide);

    auto* grid = new QGridLayout(this);
    grid->addWidget(Drive1, 0, 0);
    grid->addWidget(Dir1, 1, 0);
    // The file list spans the drive and folder rows in the second column.
    grid->addWidget(File1, 0, 1, 2, 1);
    grid->addWidget(Label1, 2, 0);
    grid->addWidget(txtFile, 2, 1);
    grid->addWidget(chkExt, 3, 0);
    grid->addWidget(chkFilter, 3, 1);
    grid->addWidget(lblInfo, 4, 0, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOk);
    buttons->addWidget(cmdCancel);
    grid->addLayout(buttons, 5, 0, 1, 2);
    grid->addWidget(lblID, 6, 0);
    setMinimumSize(480, 320);

    // stateChanged also fires when settingsShow sets the box; the setting is written only while
    // m_showing is false.
    connect(chkFilter, &QCheckBox::stateChanged, this, [this] {
        if (!m_showing)
            m_settings.change([this](SettingsStore& s) { s.main.dialogUseFileFilter = checkStateOf(chkFilter); });
    });
    connect(&m_settings, &AppSettings::changed, this, &FrmDialog::settingsShow);
    connect(&m_settings, &AppSettings::loaded, this, &FrmDialog::settingsShow);
    // Called once here, so the box shows the stored setting before any settings signal arrives.
    settingsShow();
}

void FrmDialog::settingsShow()
{
    // m_showing is handed to SettingsShowing for this scope, and the stateChanged handler checks
    // it.
    const SettingsShowing showing(m_showing);
    checkStateShow(chkFilter, m_settings.values().main.dialogUseFileFilter);
}
