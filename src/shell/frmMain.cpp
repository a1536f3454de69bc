#include "shell/frmMain.h"

#include "common/codePage.h"
#include "common/fileSystem.h"
#include "common/fsPath.h"
#include "files/guiFileCommands.h"
#include "miditext/guiMidiTextCommand.h"
#include "player/frmKaraoke.h"
#include "player/frmSaveAudio.h"
#include "player/guiKaraokeCommands.h"
#include "player/guiPlayerPanel.h"
#include "player/playerDevice.h"
#include "settings/appSettings.h"
#include "shell/frmPleaseWait.h"
#include "shell/mainLayout.h"
#include "shell/windowTitle.h"
#include "smf/fileSummary.h"
#include "smf/guiInfoPaneText.h"
#include "smf/guiTextDecoding.h"
#include "viewer/guiViewCommands.h"
#include "widgets/guiBrowser.h"
#include "widgets/guiBrowserWatch.h"
#include "widgets/guiElidedLabel.h"
#include "widgets/guiJobProgress.h"
#include "widgets/guiTwips.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QTextCursor>
#include <QTimer>

FrmMain::FrmMain(AppSettings& settings, QWidget* parent)
    : QMainWindow(parent), m_settings(settings)
{
    setObjectName(QStringLiteral("frmMain"));
    QFont small = font();
    small.setPointSizeF(8);
    setFont(small);

    m_textDecoding = new TextDecodingChoice(this);
    m_c.build(*this);
    // The copyright alert takes the room its text needs when it shows, and
    // gives it back when it hides.
    m_c.lblCopyright->installEventFilter(this);

    m_progress = std::make_unique<JobProgress>(m_c.lblFile, m_c.Progress1, m_c.StatusBar1,
                                               [this] { return m_state.jobRunning; });

    setMinimumSize(twips::sizeToPixels(mainlayout::kMinWidth, mainlayout::kMinHeight));
    resize(twips::sizeToPixels(mainlayout::kDesignWidth, mainlayout::kDesignHeight));
    m_c.area->installEventFilter(this);

    buildAreas();
    wireShellHandlers();
    updateState();

    // Load: start in the current directory, then what the settings say;
    // show the title.
    m_c.Dir1->setPath(fsys::currentDirectory());
    settingsLoad();
    connect(&m_settings, &AppSettings::loaded, this, &FrmMain::settingsLoad);
    connect(&m_settings, &AppSettings::changed, this, &FrmMain::settingsShow);
    captionSet();
}

FrmMain::~FrmMain() = default;

void FrmMain::setWindows(const Windows& windows)
{
    m_windows = windows;
    m_viewCommands->setViewer(windows.viewer);
    m_fileCommands->setWindows(windows.del, windows.moveRenameDialog, windows.dirNew);
    m_karaokeCommands->setWindow(windows.karaoke);
    m_midiText->setViewer(windows.viewer);
}

void FrmMain::setCloseGuard(std::function<bool()> guard)
{
    m_closeGuard = std::move(guard);
}

void FrmMain::showWindow(QWidget* w)
{
    if (!w)
        return;
    w->show();
    w->raise();
    w->activateWindow();
}

// ---- Layout -------------------------------------------------------------------

bool FrmMain::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == m_c.area && e->type() == QEvent::Resize)
        layoutControls();
    if (watched == m_c.lblCopyright && (e->type() == QEvent::Show || e->type() == QEvent::Hide))
        QTimer::singleShot(0, this, &FrmMain::layoutControls);
    return QMainWindow::eventFilter(watched, e);
}

void FrmMain::changeEvent(QEvent* e)
{
    QMainWindow::changeEvent(e);
    // The lists' palettes are set explicitly, so they would keep the old
    // theme's colours; the user's own colours stay as they are.
    if (e->type() == QEvent::PaletteChange || e->type() == QEvent::ApplicationPaletteChange)
        m_c.listColorsShow(m_settings.values().preferences);
}

void FrmMain::resizeEvent(QResizeEvent* e)
{
    QMainWindow::resizeEvent(e);
    layoutControls();
    if (isVisible())
        geometryStore();
}

void FrmMain::layoutControls()
{
    // A hidden window has no real size yet: laying it out now would clamp
    // the splitter to a window that does not exist. Showing it lays it out.
    if (m_layingOut || !isVisible())
        return;
    m_layingOut = true;

    mainlayout::Input in;
    in.minimized = isMinimized();
    in.windowWidth = twips::fromPixelsX(width());
    in.windowHeight = twips::fromPixelsY(height());
    in.clientWidth = twips::fromPixelsX(m_c.area->width());
    in.statusBarTop = twips::fromPixelsY(m_c.area->height());
    in.sliderValue = m_c.Slider1->value();
    if (m_c.lblCopyright->isVisibleTo(this))
        in.copyrightNeeded = twips::fromPixelsX(m_c.lblCopyright->sizeHint().width());
    const QLabel* dirCount = m_c.lblDirCount;
    in.dirCountNeeded = twips::fromPixelsX(dirCount->fontMetrics().horizontalAdvance(dirCount->text()) + 4);
    const mainlayout::Result r = mainlayout::compute(in);

    if (r.resize) {
        resize(std::max(width(), twips::toPixelsX(r.newWidth)), std::max(height(), twips::toPixelsY(r.newHeight)));
    } else if (r.laidOut) {
        {
            const QSignalBlocker block(m_c.Slider1);
            m_c.Slider1->setValue(r.sliderValue);
        }
        splitStore();
        m_c.layOut(r);
    }
    m_layingOut = false;
}

// ---- Activation and closing ---------------------------------------------------

bool FrmMain::event(QEvent* e)
{
    const bool done = QMainWindow::event(e);
    if (e->type() == QEvent::WindowActivate)
        Form_Activate();
    return done;
}

void FrmMain::Form_Activate()
{
    // Keep the window on the screen.
    if (!(windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen))) {
        if (const QScreen* s = screen()) {
            const QRect sg = s->geometry();
            QRect fg = frameGeometry();
            if (fg.width() > sg.width()) {
                resize(width() - (fg.width() - sg.width()), height());
                move(sg.topLeft());
                fg = frameGeometry();
            }
            int left = fg.left() - sg.left();
            int top = fg.top() - sg.top();
            if (left + fg.width() > sg.width())
                left = sg.width() - fg.width();
            if (top + fg.height() > sg.height())
                top = sg.height() - fg.height();
            top = std::max(top, 0);
            left = std::max(left, 0);
            if (QPoint(left, top) + sg.topLeft() != fg.topLeft())
                move(QPoint(left, top) + sg.topLeft());
        }
    }

    // A dialog left open behind the main window closes when the user comes back.
    for (QWidget* w : m_windows.hiddenOnActivate)
        if (w)
            w->hide();

    m_c.Dir1->refresh();
}

void FrmMain::closeEvent(QCloseEvent* e)
{
    // A job that yields to the event queue (the index builder) is still on
    // the stack and works with the other windows: unloading them now would
    // pull them away under it. The job is asked to stop, and the window
    // closes as soon as the job hands the commands back (controlsOn).
    if (m_state.jobRunning) {
        m_closePending = true;
        m_progress->cancelRequested = true;
        e->ignore();
        return;
    }
    // The program's shutdown; it may keep the window open (the settings
    // could not be written, and the user is told so in the status bar).
    if (m_closeGuard && !m_closeGuard()) {
        e->ignore();
        return;
    }
    QMainWindow::closeEvent(e);
}

void FrmMain::menFileQuit_Click()
{
    close();
}

// ---- Browser ------------------------------------------------------------------

void FrmMain::Drive1_Change()
{
    const QString newDrive = m_c.Drive1->path();
    const QString oldDir = m_c.Dir1->path();
    const QString oldDrive = m_c.Drive1->driveOf(oldDir);
    // Go to the directory last visited on that drive, or its root.
    const QString target = m_driveDirs.value(newDrive, newDrive);
    if (m_c.Dir1->setPath(target) || (target != newDrive && m_c.Dir1->setPath(newDrive)))
        return;
    // Drive not ready: the old drive and directory stay.
    const QSignalBlocker block(m_c.Drive1);
    m_c.Drive1->setPath(oldDrive);
}

void FrmMain::Dir1_Change()
{
    const QString dir = m_c.Dir1->path();
    m_driveDirs.insert(m_c.Drive1->driveOf(dir), dir);
    if (!m_showing)
        dirStore();
    m_c.File1->setPath(dir);

    // No file is selected now.
    m_state.selectionCleared();
    updateState();
}

void FrmMain::Dir1_KeyPress(int keyAscii)
{
    if (keyAscii == 13)
        m_c.Dir1->openHighlighted();
}

// (The right button opens the lists' pop-up menu: files/guiPopupMenu.h.)
void FrmMain::Dir1_MouseUp(Qt::MouseButton button)
{
    if (button == Qt::LeftButton && m_settings.values().preferences.singleClick == 1)
        m_c.Dir1->openHighlighted();
}

void FrmMain::File1_PathChange()
{
    // Only an empty directory can be deleted. Files that the list does not
    // show (other types, hidden ones) count too.
    const bool listsEmpty = m_c.File1->entryCount() == 0 && m_c.Dir1->entryCount() == 0;
    const bool dirEmpty = listsEmpty
        && fsys::directoryEmpty(m_c.File1->path());
    m_state.folderEmpty = dirEmpty;
    updateState();
    m_c.File1->setPattern(QStringLiteral("*.mid;*.midi;*.kar;*.rmi"));
    if (!m_c.Dir1->isHidden() || m_settings.values().index.displayRefresh == 1)
        countsShow(m_c.indexDirList->isHidden() ? m_c.Dir1 : m_c.indexDirList);
}

void FrmMain::indexDirList_Change()
{
    m_c.File1->setPath(m_c.indexDirList->path());
    if (m_settings.values().index.displayRefresh == 1)
        countsShow(m_c.indexDirList);
}

void FrmMain::countsShow(const DirListBox* dirs)
{
    m_c.lblFileCount->setText(QString::number(m_c.File1->entryCount()) + tr(" files in directory"));
    m_c.lblDirCount->setText(QString::number(dirs->entryCount()) + tr(" sub-directories"));
}

void FrmMain::File1_Click()
{
    // A file deleted outside before the watcher said so: the list drops
    // it and says so, instead of reading a file that is not there.
    const QString name = m_c.File1->fileName();
    if (!name.isEmpty() && !fsys::fileInfo(fsys::joinPath(m_c.File1->path(), name)).exists) {
        m_watch->syncFolder(m_c.File1->path());
        return;
    }
    m_summary->File1_Click();
}

void FrmMain::selectedFileVanished()
{
    infoClear();
    infoAppend(toCp1252(tr("The file no longer exists")) + "\r\n");
    fileCommandsEnable(false);
    convertCommandsOff();
    m_selection.select(QString());
    if (!m_c.Dir1->isHidden())
        countsShow(m_c.Dir1);
}

// ---- SelectionHost -----------------------------------------------------------------

bool FrmMain::indexRunning() const
{
    return m_c.cmdIndexCancel->isVisible();
}

void FrmMain::fileCountShow(bool loading)
{
    if (loading) {
        m_c.lblFileCount->setText(QStringLiteral("Loading file..."));
        m_c.lblFileCount->repaint();
    } else {
        m_c.lblFileCount->setText(QString::number(m_c.File1->entryCount()) + QStringLiteral(" files in directory"));
    }
}

void FrmMain::menSaveAudio_Click()
{
    const QString name = fileListFileName();
    if (name.isEmpty()) {
        QMessageBox::information(this, tr("Save as audio"), tr("Select a MIDI file in the file list first."));
        return;
    }
    // The dialog lives until it is closed; a second one for another song may run beside it.
    auto* dialog = new FrmSaveAudio(fsys::joinPath(fileListFolder(), name), m_c.spnTranspose->value(),
                                    m_c.spnTempo->value(), this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->show();
}

QString FrmMain::fileListFileName() const
{
    return m_c.File1->fileName();
}

// ---- FileListView ----------------------------------------------------------------

QString FrmMain::fileListFolder() const
{
    return m_c.File1->path();
}

int FrmMain::fileCount() const
{
    return m_c.File1->entryCount();
}

int FrmMain::fileListIndex() const
{
    return m_c.File1->listIndex();
}

void FrmMain::fileListSelect(int row)
{
    m_c.File1->setListIndex(row);
}

int FrmMain::fileListRow(const QString& fileName) const
{
    return m_c.File1->rowOf(fileName);
}

void FrmMain::fileListRefresh()
{
    m_c.File1->refresh();
    // The count always matches what is listed (a conversion adds a file).
    if (!m_c.Dir1->isHidden())
        countsShow(m_c.Dir1);
}

// ---- FolderListView --------------------------------------------------------------

QString FrmMain::dirListFolder() const
{
    return m_c.Dir1->path();
}

int FrmMain::dirCount() const
{
    return m_c.Dir1->entryCount();
}

bool FrmMain::browserSelect(const QString& path)
{
    const QString folder = fsys::folderOf(path), name = fsys::fileNameOf(path);
    if (!fsys::fileInfo(path).isFile || !m_c.Dir1->setPath(folder))
        return false;
    m_c.File1->refresh();   // the folder may have been shown already, before the file came or went
    {
        const QSignalBlocker block(m_c.Drive1);   // the directory is already there
        m_c.Drive1->setPath(folder);
    }
    for (int row = 0; row < m_c.File1->count(); ++row) {
        if (m_c.File1->item(row)->data(Qt::UserRole).toString() == name) {
            m_c.File1->setListIndex(row);
            m_c.File1->setFocus();
            return true;
        }
    }
    return false;
}

bool FrmMain::dirListOpen(const QString& path)
{
    if (!m_c.Dir1->setPath(path))
        return false;
    const QSignalBlocker block(m_c.Drive1); // the directory is already there
    m_c.Drive1->setPath(path);
    return true;
}

void FrmMain::dirListRefresh()
{
    m_c.Dir1->refresh();
    File1_PathChange();   // the counts, and whether the folder can be deleted
}

// ---- Information pane ---------------------------------------------------------

void FrmMain::cmdCopyText_Click()
{
    const QTextCursor c = m_c.infoPane->textCursor();
    QString text = c.hasSelection() ? c.selectedText() : m_c.infoPane->toPlainText();
    text.replace(QChar::ParagraphSeparator, '\n');
    text.replace(QChar::LineSeparator, '\n');
    QGuiApplication::clipboard()->setText(text);
}

void FrmMain::cmdInfoFont_Click()
{
    // The pane's bold font is a setting (InfoBold): the pane and the
    // preferences follow it.
    m_settings.change([](SettingsStore& s) { s.preferences.infoBold = !s.preferences.infoBold; });
}

void FrmMain::cmdInfoSettings_Click()
{
    showWindow(m_windows.infSettings);
}

// The pane's text is kept by InfoPaneText; the window passes it on to the areas.
void FrmMain::infoClear()
{
    m_infoText->infoClear();
}

void FrmMain::infoAppend(std::string_view bytes)
{
    m_infoText->infoAppend(bytes);
}

std::string FrmMain::infoBytes() const
{
    return m_infoText->infoBytes();
}

void FrmMain::statusShow(const QString& text)
{
    m_c.StatusBar1->setText(text);
}

// ---- Window caption, busy handling, commands -----------------------------------

void FrmMain::captionSet()
{
    setWindowTitle(mainCaption(fsys::displayPath(m_c.File1->fileName())));
}

void FrmMain::controlsOff()
{
    m_progress->cancelRequested = false;
    m_state.jobRunning = true;
    updateState(JobControls::Set);
    repaint();
    if (!m_pleaseWaitWindow)
        m_pleaseWaitWindow = std::make_unique<PleaseWaitWindow>(this);
    m_pleaseWaitWindow->show();
    m_pleaseWaitWindow->repaint();
}

void FrmMain::controlsOn()
{
    m_progress->show();   // the job's last report
    m_state.jobRunning = false;
    updateState(JobControls::Set);
    repaint();
    if (m_pleaseWaitWindow)
        m_pleaseWaitWindow->hide();
    if (m_closePending) {
        // Closed while the job ran: close now that it is over (after the
        // job's handler has returned).
        m_closePending = false;
        QTimer::singleShot(0, this, &QWidget::close);
    }
}

void FrmMain::fileLabelBlink()
{
    const bool opaque = !m_c.lblFile->autoFillBackground();
    m_c.lblFile->setAutoFillBackground(opaque);
    QPalette p = m_c.lblFile->palette();
    p.setColor(QPalette::WindowText, opaque ? QColor(Qt::white) : palette().color(QPalette::WindowText));
    m_c.lblFile->setPalette(p);
    m_c.lblFile->repaint();
}

Progress& FrmMain::progress()
{
    return *m_progress;
}

void FrmMain::progressBarShow(bool shown)
{
    if (shown)
        m_c.Progress1->setValue(0);
    m_c.Progress1->setVisible(shown);
}

void FrmMain::fileCommandsEnable(bool enabled)
{
    m_state.fileSelected = enabled;
    updateState();
}

void FrmMain::convertCommandsShow(const smf::FileSummary& s)
{
    m_c.menConvertType->setText(QString::fromStdString(s.convertTypeCaption));
    m_state.summaryShown(s);
    updateState();
}

void FrmMain::convertCommandsOff()
{
    m_state.conversions.reset();
    updateState();
}

void FrmMain::toolsDisable()
{
    m_state.fileDamaged = true;
    updateState();
}

// Every command the window itself switches follows the state here. A
// control is written when its decision changes, so one that something else
// switched meanwhile keeps that until its own rule changes. The controls the
// areas also switch between jobs (the player's buttons, "More info") are set
// only when a job starts or ends; after a job Play stays off while the
// player cannot play (its panel decides, and says why).
void FrmMain::updateState(JobControls jobControls)
{
    const MainEnabled e = enabledControls(m_state);
    if (jobControls == JobControls::Set) {
        for (QMenu* m : {m_c.menFile, m_c.menView, m_c.menTools, m_c.menOptions, m_c.menAbout})
            m->menuAction()->setEnabled(e.menus);
        for (QWidget* c : std::initializer_list<QWidget*>{
                 m_c.cmdPlay, m_c.cmdStop, m_c.cmdPause, m_c.cmdGMreset, m_c.chkAutoPlay, m_c.cmdMoreInfo,
                 m_c.cmdInfoSettings, m_c.cmdInfoFont, m_c.chkMoreInfo, m_c.spnTranspose, m_c.spnTempo, m_c.chkKeyLock,
                 m_c.cmdChannels})
            c->setEnabled(e.jobControls);
        // The position slider is on only while the player holds a song.
        m_c.sldPosition->setEnabled(e.jobControls && player::device().isOpen());
        if (e.jobControls)
            m_player->playableShow();
    }
    auto changed = [&](bool MainEnabled::*rule) { return !m_shown || (*m_shown).*rule != e.*rule; };
    if (changed(&MainEnabled::fileCommands)) {
        for (size_t i = 0; i < 4; ++i)
            m_c.cmdFile[i]->setEnabled(e.fileCommands);
        for (QAction* a : {m_c.menFileCopy, m_c.menFileDelete, m_c.menFileMove, m_c.menFileRename})
            a->setEnabled(e.fileCommands);
    }
    const std::pair<bool MainEnabled::*, QAction*> actions[] = {
        {&MainEnabled::dirDelete, m_c.menDirDelete},
        {&MainEnabled::convertRepair, m_c.menConvertRepair},
        {&MainEnabled::convertType, m_c.menConvertType},
        {&MainEnabled::convertTrim, m_c.menConvertTrim},
        {&MainEnabled::convertTracksToMidi, m_c.menConvertTracksToMidi},
        {&MainEnabled::convertMidiToText, m_c.menConvertMidiToText},
    };
    for (const auto& [rule, action] : actions)
        if (changed(rule))
            action->setEnabled(e.*rule);
    m_shown = e;
}
