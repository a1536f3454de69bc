#include "files/frmMoveRename.h"

#include "common/fileNames.h"
#include "common/fileSystem.h"

#include <QDir>
#include "common/fsPath.h"
#include "settings/appSettings.h"
#include "widgets/guiBrowser.h"
#include "widgets/guiSettingControls.h"
#include "common/fileSystem.h"

#include <QDir>

#include <QGridLayout>
#include <QPalette>
#include <QScreen>
#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>

using files::DialogMode;

MoveRenameDialog::MoveRenameDialog(AppSettings& settings, QWidget* parent)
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
    lblInfo->setTextFormat(Qt::PlainText);
    lblInfo->setWordWrap(true);
    {
        QPalette p = lblInfo->palette();
        p.setColor(QPalette::WindowText, Qt::red);
        lblInfo->setPalette(p);
    }
    lblInfo->hide();
    lblID = new QLabel(QStringLiteral("Move"), this);
    lblID->setObjectName(QStringLiteral("lblID"));
    lblID->hide();
    cmdOk = new QPushButton(QStringLiteral("OK"), this);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    cmdOk->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));

    // The folder lists on the left (move mode only), the file list beside
    // them; in rename mode the file list takes their place.
    auto* lists = new QHBoxLayout;
    auto* folders = new QVBoxLayout;
    folders->addWidget(Drive1);
    folders->addWidget(Dir1, 1);
    lists->addLayout(folders, 1);
    lists->addWidget(File1, 1);
    auto* name = new QHBoxLayout;
    name->addWidget(Label1);
    name->addWidget(txtFile, 1);
    auto* switches = new QHBoxLayout;
    switches->addWidget(chkExt);
    switches->addWidget(chkFilter);
    switches->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(lblID);
    buttons->addStretch();
    buttons->addWidget(cmdOk);
    buttons->addWidget(cmdCancel);
    auto* box = new QVBoxLayout(this);
    box->addLayout(lists, 1);
    box->addLayout(name);
    box->addLayout(switches);
    box->addWidget(lblInfo);
    box->addLayout(buttons);
    setMinimumSize(480, 320);

    connect(Drive1, &DriveListBox::pathChanged, this, &MoveRenameDialog::Drive1_Change);
    connect(Dir1, &DirListBox::pathChanged, this, &MoveRenameDialog::Dir1_Change);
    connect(Dir1, &DirListBox::keyPressed, this, &MoveRenameDialog::Dir1_KeyPress);
    connect(Dir1, &DirListBox::mouseUp, this, [this](Qt::MouseButton b, const QPoint&) { Dir1_MouseUp(b); });
    connect(Dir1, &DirListBox::dblClick, this, [this] { Dir1->openHighlighted(); });
    connect(txtFile, &QLineEdit::textChanged, this, &MoveRenameDialog::txtFile_Change);
    connect(chkExt, &QCheckBox::toggled, this, &MoveRenameDialog::fileDuplicateCheck);
    connect(chkFilter, &QCheckBox::toggled, this, &MoveRenameDialog::chkFilter_Click);
    connect(cmdOk, &QPushButton::clicked, this, &MoveRenameDialog::cmdOk_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);

    connect(&m_settings, &AppSettings::changed, this, &MoveRenameDialog::settingsShow);
    connect(&m_settings, &AppSettings::loaded, this, &MoveRenameDialog::settingsShow);
    settingsShow();
}

void MoveRenameDialog::settingsShow()
{
    const SettingsShowing showing(m_showing);
    checkStateShow(chkFilter, m_settings.values().main.dialogUseFileFilter);
}

// ---- Showing ------------------------------------------------------------------

QPoint MoveRenameDialog::besideOf(const QRect& mainFrame, const QSize& ownFrame, const QRect& screen)
{
    const int right = mainFrame.right() + 1;
    const int left = mainFrame.left() - ownFrame.width();
    if (!screen.isValid())
        return {right, mainFrame.top()};
    int x = right;
    if (right + ownFrame.width() > screen.right() + 1)
        x = left >= screen.left() ? left : screen.right() + 1 - ownFrame.width();   // no room either side: at the edge
    const int y = std::clamp(mainFrame.top(), screen.top(), std::max(screen.top(), screen.bottom() + 1 - ownFrame.height()));
    return {std::max(x, screen.left()), y};
}

void MoveRenameDialog::showFor(DialogMode mode, const QString& source, const QWidget* anchor)
{
    m_source = source;
    const bool moving = mode == DialogMode::Move;
    lblID->setText(moving ? QStringLiteral("move") : QStringLiteral("rename"));

    // Beside the main window, so the list the file is chosen from stays in
    // sight: right of it, or left of it when the screen has no room there.
    if (anchor)
        move(besideOf(anchor->frameGeometry(), frameGeometry().size(),
                      anchor->screen() ? anchor->screen()->availableGeometry() : QRect()));
    cmdOk->setEnabled(true);
    lblInfo->hide();

    const QString fileName = fsys::fileNameOf(source);
    chkExt->setText(files::extSwitchCaption(files::extOf(fileName)));
    txtFile->setReadOnly(moving);
    // A read-only field shows it: the window's colour behind the text, as
    // a label would have, instead of the white of a field to type in.
    QPalette look = txtFile->parentWidget()->palette();
    if (moving)
        look.setColor(QPalette::Base, look.color(QPalette::Window));
    txtFile->setPalette(look);
    Drive1->setVisible(moving);
    Dir1->setVisible(moving);

    // Move: the target is where the last move went. Rename: the file's own
    // folder, in the file list only, so the move target stays as it was.
    // Both lists are read again.
    if (moving)
        Dir1->refresh();
    const QString before = File1->path();
    File1->setPath(moving ? Dir1->path() : fsys::folderOf(source));
    if (File1->path() == before)
        File1->refresh();

    setWindowTitle(files::dialogCaption(mode, fileName));
    {
        const QSignalBlocker block(txtFile);
        txtFile->setText(fileName);
    }
    fileDuplicateCheck();

    show();
    raise();
    activateWindow();
    if (moving) {
        Dir1->setFocus(Qt::OtherFocusReason);
    } else {
        // As file managers do: the name before its extension is selected.
        txtFile->setFocus(Qt::OtherFocusReason);
        const QString stem = files::stemOf(fileName);
        txtFile->setSelection(0, int(stem.isEmpty() ? fileName.size() : stem.size()));
    }
}

DialogMode MoveRenameDialog::mode() const
{
    return lblID->text().toUpper() == QLatin1String("RENAME") ? DialogMode::Rename : DialogMode::Move;
}

files::MoveRequest MoveRenameDialog::request() const
{
    files::MoveRequest r;
    r.mode = mode();
    r.source = m_source;
    r.folder = File1->path();
    r.typed = txtFile->text();
    r.switchExt = chkExt->isChecked();
    return r;
}

bool MoveRenameDialog::nameUnchanged(const files::MoveRequest& r) const
{
    return r.mode == DialogMode::Rename && QDir::cleanPath(r.folder) == QDir::cleanPath(fsys::folderOf(r.source))
        && files::targetName(r) == fsys::fileNameOf(r.source);
}

// ---- Handlers ----------------------------------------------------------------

void MoveRenameDialog::txtFile_Change()
{
    // Characters a file name cannot hold become "_" as they are typed; the
    // caret stays where it was (the cleaning keeps the length).
    const QString cleaned = fileNameCheck(txtFile->text());
    if (cleaned != txtFile->text()) {
        const int caret = txtFile->cursorPosition();
        const QSignalBlocker block(txtFile);
        txtFile->setText(cleaned);
        txtFile->setCursorPosition(caret);
    }
    fileDuplicateCheck();
}

void MoveRenameDialog::chkFilter_Click()
{
    if (!m_showing)
        m_settings.change([this](SettingsStore& s) { s.main.dialogUseFileFilter = checkStateOf(chkFilter); });
    fileDuplicateCheck();
}

void MoveRenameDialog::Drive1_Change()
{
    // A drive that cannot be read keeps the old drive and folder.
    const QString old = Dir1->path();
    if (Dir1->setPath(Drive1->path()))
        return;
    const QSignalBlocker block(Drive1);
    Drive1->setPath(old);
}

void MoveRenameDialog::Dir1_Change()
{
    File1->setPath(Dir1->path());
    {
        const QSignalBlocker block(Drive1);   // the folder is already there
        Drive1->setPath(Dir1->path());
    }
    fileDuplicateCheck();
}

void MoveRenameDialog::Dir1_KeyPress(int keyAscii)
{
    if (keyAscii == 13)
        Dir1->openHighlighted();
}

void MoveRenameDialog::Dir1_MouseUp(Qt::MouseButton)
{
    if (m_settings.values().preferences.singleClick == 1)
        Dir1->openHighlighted();
}

void MoveRenameDialog::fileDuplicateCheck()
{
    if (m_source.isEmpty())
        return;
    const files::MoveRequest r = request();
    const files::DuplicateCheck check = nameUnchanged(r) ? files::DuplicateCheck{QString(), true}
                                                         : files::fileDuplicateCheck(r);
    lblInfo->setText(check.message);
    lblInfo->setVisible(!check.message.isEmpty());
    File1->setPattern(files::fileFilterPattern(r, chkFilter->isChecked()));
    cmdOk->setEnabled(check.okEnabled);
}

void MoveRenameDialog::cmdOk_Click()
{
    // The folder may have changed since the name was checked: once more,
    // and the window stays open with the refusal.
    fileDuplicateCheck();
    if (!cmdOk->isEnabled())
        return;
    const files::MoveRequest r = request();
    hide();
    if (!nameUnchanged(r))
        emit moveRequested(r);
}
