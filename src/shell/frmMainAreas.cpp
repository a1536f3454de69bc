// The main window's areas, built over its controls, and the wiring of the
// window's own handlers.
#include "shell/frmMain.h"

#include "catalog/guiCatalogCommands.h"
#include "common/fsPath.h"
#include "convert/guiConvertCommands.h"
#include "files/guiBatchCommands.h"
#include "files/guiFileCommands.h"
#include "files/guiPopupMenu.h"
#include "index/guiIndexCommand.h"
#include "miditext/guiMidiTextCommand.h"
#include "player/frmSound.h"
#include "player/guiKaraokeCommands.h"
#include "player/guiPlayerPanel.h"
#include "settings/appSettings.h"
#include "smf/guiInfoArea.h"
#include "smf/guiInfoPaneText.h"
#include "smf/guiTextDecoding.h"
#include "viewer/guiViewCommands.h"
#include "shell/guiBrowserKeys.h"
#include "widgets/guiBrowser.h"
#include "widgets/guiBrowserWatch.h"
#include "widgets/guiElidedLabel.h"
#include "widgets/guiJobProgress.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTimer>

// Builds each area over the controls it drives and hands it the window itself for the interfaces
// it needs. The order is required: m_textDecoding is dereferenced at once, so it must already be
// set, and later areas take references to areas made above them.
void FrmMain::buildAreas()
{
    m_infoText = new InfoPaneText(m_c.infoPane, *m_textDecoding, this);
    m_infoArea = new InfoArea({m_c.chkMoreInfo, m_c.cmdMoreInfo, m_c.cmdCopyText, m_c.lblCopyright, m_c.Timer2},
                              m_settings, m_selection, *this, *this, *this, this);
    m_player = new PlayerPanel({m_c.cmdPlay, m_c.cmdPause, m_c.cmdStop, m_c.cmdGMreset, m_c.chkAutoPlay, m_c.lblCount,
                                m_c.lblPlayDuration, m_c.lblPlayRemain, m_c.lblDisplayMode, m_c.playerPoll,
                                m_c.spnTranspose, m_c.spnTempo, m_c.chkKeyLock, m_c.sldPosition, m_c.cmdChannels},
                               m_settings, m_selection, *this, this);
    // The summary takes references to *m_infoArea and *m_player, so both must be built before this
    // line; moving it higher would dereference a null pointer.
    m_summary = new SelectionSummary({m_c.lblFileSize, m_c.lblFileDate, m_c.lblMidiTime, m_c.lblMidiFormat,
                                      m_c.lblTracks, m_c.lblTimeFormat, m_c.lblResolution},
                                     {*this, *this, m_selection, *this, *this, *m_infoArea, *m_player}, this);
    ViewCommands::Menu view;
    view.menIndexView = m_c.menIndexView;
    view.menMainIndexView = m_c.menMainIndexView;
    view.menMidiTextView = m_c.menMidiTextView;
    view.menErrorView = m_c.menErrorView;
    view.menCopyrightSignatures = m_c.menCopyrightSignatures;
    view.menErrorClear = m_c.menErrorClear;
    view.menAboutHelp = m_c.menAboutHelp;
    view.menAboutDevelopment = m_c.menAboutDevelopment;
    view.menAboutKVP = m_c.menAboutKVP;
    m_viewCommands = new ViewCommands(view, this);
    // The four cmdFile buttons go in as one group beside the menu items, and the player panel is
    // passed so the file commands can reach it.
    m_fileCommands = new FileCommands(
        {m_c.menFileCopy, m_c.menFileDelete, m_c.menFileMove, m_c.menFileRename, m_c.menDirNew, m_c.menDirDelete,
         {m_c.cmdFile[0], m_c.cmdFile[1], m_c.cmdFile[2], m_c.cmdFile[3]}},
        {m_settings, m_selection, *this, *this, *this, *this, *this, *m_player, *this}, this);
    m_karaokeCommands = new KaraokeCommands({m_c.menKaraoke, m_c.cmdKaraoke}, this);

    // The code page of MIDI texts: the pane and the alert show their texts again.
    m_codePageMenu = new CodePageMenu(m_c.menCodePage, *m_textDecoding, *this, this);
    // The decoding choice is given after construction, as a pointer, rather than through the
    // InfoArea constructor.
    m_infoArea->setTextDecoding(m_textDecoding);
    m_convertCommands = new ConvertCommands(
        {m_c.menConvertRepair, m_c.menConvertType, m_c.menConvertTrim, m_c.menConvertTracksToMidi},
        {m_settings, m_selection, *this, *this, *this, this}, this);

    m_midiText = new MidiTextCommand({m_c.menConvertMidiToText, m_c.lblFile}, {m_selection, *this, *this, *this}, this);
    // The index command shares playerPoll and Timer2 with the player panel and information area,
    // and the summary's labels with the selection summary, so these controls are driven by more
    // than one area.
    m_indexCommand = new IndexCommand(
        {m_c.menIndexCreate, m_c.Drive1, m_c.Dir1, m_c.indexDirList, m_c.File1, m_c.lblFileCount, m_c.lblDirCount,
         m_c.cmdIndexCancel, m_c.playerPoll, m_c.Timer2,
         {m_c.lblFileSize, m_c.lblFileDate, m_c.lblMidiTime, m_c.lblMidiFormat, m_c.lblTracks, m_c.lblTimeFormat,
          m_c.lblResolution}},
        {m_settings, *this, *this, *this, this}, this);
    // Both builders must follow the file, conversion and MIDI-to-text commands: severalFilesBuild
    // sets hooks on m_fileCommands, m_convertCommands and m_midiText.
    catalogCommandsBuild();
    severalFilesBuild();

    // The pop-up menu is built last: it copies the captions of the menu
    // items as they are now.
    PopupMenu::Items pop;
    pop.menFileMove = m_c.menFileMove;
    pop.menFileRename = m_c.menFileRename;
    pop.menFileCopy = m_c.menFileCopy;
    pop.menFileDelete = m_c.menFileDelete;
    pop.menSep1 = m_c.menSep1;
    pop.menDirNew = m_c.menDirNew;
    pop.menDirDelete = m_c.menDirDelete;
    pop.menConvertTracksToMidi = m_c.menConvertTracksToMidi;
    pop.menConvertMidiToText = m_c.menConvertMidiToText;
    pop.menConvertRepair = m_c.menConvertRepair;
    pop.menConvertType = m_c.menConvertType;
    pop.menConvertTrim = m_c.menConvertTrim;
    // menPop1 is passed by address, unlike the other menu items, which MainControls already holds
    // as pointers.
    m_popupMenu = new PopupMenu({m_c.menFilePop, &m_c.menPop1, m_c.File1, m_c.Dir1}, pop, *this, *this, this);
}

// Must run after buildAreas, because the file list's double-click is connected straight to
// m_infoArea.
void FrmMain::wireShellHandlers()
{
    connect(m_c.Drive1, &DriveListBox::pathChanged, this, &FrmMain::Drive1_Change);
    connect(m_c.Dir1, &DirListBox::pathChanged, this, &FrmMain::Dir1_Change);
    connect(m_c.Dir1, &DirListBox::keyPressed, this, &FrmMain::Dir1_KeyPress);
    // The mouse position is dropped; Dir1_MouseUp only looks at the button.
    connect(m_c.Dir1, &DirListBox::mouseUp, this, [this](Qt::MouseButton b, const QPoint&) { Dir1_MouseUp(b); });
    connect(m_c.Dir1, &DirListBox::dblClick, this, [this] { m_c.Dir1->openHighlighted(); });
    connect(m_c.indexDirList, &DirListBox::pathChanged, this, &FrmMain::indexDirList_Change);
    connect(m_c.File1, &FileListBox::pathChanged, this, &FrmMain::File1_PathChange);
    connect(m_c.File1, &FileListBox::clicked, this, &FrmMain::File1_Click);
    // Double-clicking a file does what the More Info button does.
    connect(m_c.File1, &FileListBox::dblClick, m_infoArea, &InfoArea::cmdMoreInfo_Click);

    connect(m_c.cmdCopyText, &QPushButton::clicked, this, &FrmMain::cmdCopyText_Click);
    connect(m_c.cmdInfoFont, &QPushButton::clicked, this, &FrmMain::cmdInfoFont_Click);
    connect(m_c.cmdInfoSettings, &QPushButton::clicked, this, &FrmMain::cmdInfoSettings_Click);

    // The file caption shows the selected file, as does the status bar.
    connect(&m_selection, &FileSelection::selectionChanged, this, [this](const QString& path) {
        // The label and the status bar both get the display form of the path, so an empty path
        // clears both.
        m_c.lblFile->setText(fsys::displayPath(path));
        statusShow(fsys::displayPath(path));
        if (path.isEmpty())
            captionSet();   // the file was moved or deleted: the title alone
    });

    // Each move of the splitter lays the controls out again and writes the new split to the
    // settings at once.
    connect(m_c.Slider1, &QSlider::valueChanged, this, [this] {
        layoutControls();
        splitStore();
    });
    // Cancel only raises a flag on the shared progress; the running job has to check
    // cancelRequested and stop itself.
    connect(m_c.cmdIndexCancel, &QPushButton::clicked, this, [this] { m_progress->cancelRequested = true; });

    connect(m_c.menFileQuit, &QAction::triggered, this, &FrmMain::menFileQuit_Click);
    connect(m_c.menSaveAudio, &QAction::triggered, this, &FrmMain::menSaveAudio_Click);
    // The window pointers are read when the menu item fires, not when it is wired, so setWindows
    // may come after this function.
    connect(m_c.menHelpAbout, &QAction::triggered, this, [this] { showWindow(m_windows.about); });
    connect(m_c.menIndexSettings, &QAction::triggered, this, [this] { showWindow(m_windows.indexSettings); });
    connect(m_c.menToolsSettings, &QAction::triggered, this, [this] { showWindow(m_windows.toolSettings); });
    connect(m_c.menProgramPreferences, &QAction::triggered, this, [this] { showWindow(m_windows.preferences); });
    // The sound options window is made once and kept: it finishes taking a
    // SoundFont that loads in the background also after it was closed.
    connect(m_c.menSound, &QAction::triggered, this, [this] {
        // An existing sound window is found again only if it carries the object name frmSound;
        // otherwise each click would make another one.
        auto* sound = findChild<FrmSound*>(QStringLiteral("frmSound"), Qt::FindDirectChildrenOnly);
        if (!sound)
            sound = new FrmSound(this);
        // Showing, raising and activating it brings an already open window to the front.
        sound->show();
        sound->raise();
        sound->activateWindow();
    });
}

void FrmMain::severalFilesBuild()
{
    // Several selected files: copy, move, delete and the conversions as one job.
    m_batch = new BatchCommands({m_settings, *m_c.File1, *this, *this, *this, *this, *this,
                                 [this](const QString& path) { m_fileCommands->playerLetGo(path); },
                                 m_c.cmdIndexCancel},
                                this);
    m_batch->setObjectName(QStringLiteral("batchCommands"));
    m_fileCommands->setBatch(m_batch);
    // Conversions on several files go to the batch job, keyed by the same conversion code the
    // single-file command uses.
    m_convertCommands->severalFiles = [this](const QString& code) { return m_batch->convertSelected(code); };
    m_midiText->severalFiles = [this] { return m_batch->midiTextSelected(); };
    // After a batch job, a file still selected keeps everything as it is. With no row left (for
    // example after all selected files were deleted), the commands go off and the selection is
    // emptied, which in turn clears the file label and resets the caption.
    connect(m_batch, &BatchCommands::jobDone, this, [this] {
        // The pane keeps the job's summary: only the labels and commands follow.
        if (m_c.File1->listIndex() >= 0)
            return;
        fileCommandsEnable(false);
        convertCommandsOff();
        m_selection.select(QString());
    });

    // The lists follow changes made outside the program.
    m_watch = new BrowserWatch(m_c.Drive1, m_c.Dir1, m_c.File1, this);
    m_watch->setObjectName(QStringLiteral("browserWatch"));
    // While a job runs (m_state.jobRunning), the watcher holds back, so the lists do not change
    // under the job.
    m_watch->paused = [this] { return isBusy(); };
    connect(m_watch, &BrowserWatch::folderSynced, this, [this] {
        // The counts are refreshed only while Dir1 is shown.
        if (!m_c.Dir1->isHidden())
            countsShow(m_c.Dir1);
    });
    connect(m_watch, &BrowserWatch::selectedFileVanished, this, &FrmMain::selectedFileVanished);

    // The keys of the browser and the player.
    m_browserKeys = new BrowserKeys(*m_c.menView, *this, *this, this);
    // The file list's play keys go straight to the player panel.
    connect(m_c.File1, &FileListBox::playKey, m_player, &PlayerPanel::playKey);
}

// Gives the catalogue its ways into the browser, progress and status as lambdas over this window,
// so they always act on the window's current state.
void FrmMain::catalogCommandsBuild()
{
    CatalogCommands::Hooks h;
    h.select = [this](const QString& path) { return browserSelect(path); };
    h.currentFolder = [this] { return m_c.Dir1->path(); };
    // The file plays only when the browser could actually select it; a missing folder or file
    // plays nothing.
    h.play = [this](const QString& path) {
        if (browserSelect(path))
            m_player->playFile();
    };
    // Read on each call, so a change to the delete-alert preference applies at once; only the
    // value 1 asks for confirmation.
    h.confirmDeletes = [this] { return m_settings.values().preferences.deleteAlert == 1; };
    h.progress = [this]() -> Progress& { return progress(); };
    // True shows the progress bar and turns the controls off; false hides the bar and turns them
    // back on.
    h.busy = [this](bool busy) {
        progressBarShow(busy);
        busy ? controlsOff() : controlsOn();
    };
    h.status = [this](const QString& text) { statusShow(text); };
    // The hooks are moved into CatalogCommands, so h must not be used after this line.
    m_catalogCommands = new CatalogCommands(*this, *m_c.menTools, std::move(h));
}
