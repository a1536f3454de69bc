// The main window: collection browser (drive, directory and file lists),
// selection summary and player panel, information pane below a movable
// split, the menu tree and the status bar.
//
// The window builds every control (shell/mainControls.h) and keeps them to
// itself. Which of its commands are on follows one state
// (shell/mainState.h, applied in updateState). Each area of the window
// lives in its subsystem's folder and gets the controls it drives when the
// window is built: the selection summary
// (smf/guiSelection.h), the information scanner (smf/guiInfoArea.h), the
// player panel (player/guiPlayerPanel.h), the viewer commands
// (viewer/guiViewCommands.h), the file commands (files/guiFileCommands.h),
// the karaoke window's commands (player/guiKaraokeCommands.h), the text
// code page menu (smf/guiTextDecoding.h), the conversion commands
// (convert/guiConvertCommands.h), the MIDI-to-text command
// (miditext/guiMidiTextCommand.h), the index command
// (index/guiIndexCommand.h) and the lists' pop-up menu
// (files/guiPopupMenu.h); the information pane's text is kept by
// smf/guiInfoPaneText.h and a job's progress shown by
// widgets/guiJobProgress.h. The areas reach the rest of the window through
// the interfaces of widgets/guiMainParts.h, which the window implements.
// frmMainAreas.cpp builds the areas and wires the window's handlers;
// frmMainSettings.cpp shows and stores the window's settings.
//
// The settings the window shows (directory, information lock, auto-play,
// display mode, splitter, window position and size, list colours and bold
// fonts) come from the program's AppSettings and are written back at once.
#pragma once

#include "widgets/guiMainParts.h"
#include "smf/guiSelection.h"
#include "shell/mainControls.h"
#include "shell/mainState.h"

#include <QHash>
#include <QList>
#include <QMainWindow>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class AppSettings;
class CatalogCommands;
class CodePageMenu;
class ConvertCommands;
class DirListBox;
class FileCommands;
class PleaseWaitWindow;
class FrmDelete;
class MoveRenameDialog;
class FrmDirNew;
class FrmKaraoke;
class FrmTxtView;
class IndexCommand;
class BatchCommands;
class BrowserKeys;
class BrowserWatch;
class InfoArea;
class InfoPaneText;
class JobProgress;
class KaraokeCommands;
class MidiTextCommand;
class PlayerPanel;
class PopupMenu;
class TextDecodingChoice;
class ViewCommands;

class FrmMain : public QMainWindow,
                public InfoPane,
                public StatusLine,
                public BusyGuard,
                public MainCommands,
                public FileListView,
                public FolderListView,
                private SelectionHost {
    Q_OBJECT
public:
    explicit FrmMain(AppSettings& settings, QWidget* parent = nullptr);
    ~FrmMain() override;

    // The program's other windows that the main window opens from its
    // commands, and those it hides when it is activated (a dialog left open
    // behind it closes when the user comes back). Null entries are skipped.
    struct Windows {
        QWidget* about = nullptr;
        QWidget* indexSettings = nullptr;
        QWidget* infSettings = nullptr;
        QWidget* preferences = nullptr;
        QWidget* toolSettings = nullptr;
        FrmTxtView* viewer = nullptr;
        FrmDelete* del = nullptr;        // the file and directory commands' windows
        MoveRenameDialog* moveRenameDialog = nullptr;
        FrmDirNew* dirNew = nullptr;
        FrmKaraoke* karaoke = nullptr;
        QList<QWidget*> hiddenOnActivate;
    };
    void setWindows(const Windows& windows);

    // Asked before the window closes (close box or "E&xit Corvatune"); a
    // false answer keeps the window open. The program's shutdown runs here.
    void setCloseGuard(std::function<bool()> guard);

    // The parts of the window, for the areas and commands built on it.
    FileSelection& selection() { return m_selection; }
    InfoArea& infoArea() { return *m_infoArea; }
    PlayerPanel& playerPanel() { return *m_player; }
    // How texts inside MIDI files are shown (the Options menu's code page).
    TextDecodingChoice& textDecoding() { return *m_textDecoding; }

    // ---- InfoPane ------------------------------------------------------------
    void infoClear() override;
    void infoAppend(std::string_view bytes) override;
    std::string infoBytes() const override;
    // ---- StatusLine ----------------------------------------------------------
    void statusShow(const QString& text) override;
    // ---- BusyGuard -----------------------------------------------------------
    void controlsOff() override;
    void controlsOn() override;
    void fileLabelBlink() override;
    bool isBusy() const override { return m_state.jobRunning; }
    Progress& progress() override;
    void progressBarShow(bool shown) override;
    // ---- MainCommands --------------------------------------------------------
    void fileCommandsEnable(bool enabled) override;
    void convertCommandsShow(const smf::FileSummary& summary) override;
    void convertCommandsOff() override;
    void toolsDisable() override;
    // ---- FileListView --------------------------------------------------------
    QString fileListFolder() const override;
    int fileCount() const override;
    int fileListIndex() const override;
    void fileListSelect(int row) override;
    int fileListRow(const QString& fileName) const override;
    void fileListRefresh() override;
    // ---- FolderListView ------------------------------------------------------
    QString dirListFolder() const override;
    int dirCount() const override;
    bool dirListOpen(const QString& path) override;
    void dirListRefresh() override;

    // Selects a file in the browser: its drive, its folder, then the file
    // itself. False when the folder cannot be opened or the file is not there.
    bool browserSelect(const QString& path);
    CatalogCommands& catalogCommands() { return *m_catalogCommands; }

    // Caption: "Corvatune 2.0", or "Name - Corvatune 2.0" for the selected file.
    void captionSet() override;

    // ---- Handlers --------------------------------------------------------------
    void Form_Activate();
    void Drive1_Change();
    void Dir1_Change();
    void Dir1_KeyPress(int keyAscii);
    void Dir1_MouseUp(Qt::MouseButton button);
    void indexDirList_Change();
    void File1_PathChange();
    void File1_Click();
    void cmdCopyText_Click();
    void cmdInfoFont_Click();
    void cmdInfoSettings_Click();
    void menFileQuit_Click();
    void menSaveAudio_Click();

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void moveEvent(QMoveEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    // A new desktop theme: list colours chosen as system colours follow it.
    void changeEvent(QEvent* e) override;

private:
    // The catalogue's search panel and commands (catalog/guiCatalogCommands.h).
    void catalogCommandsBuild();
    // The commands on several files, the watcher of the lists and the keys.
    void severalFilesBuild();
    // SelectionHost
    bool indexRunning() const override;
    void fileCountShow(bool loading) override;
    QString fileListFileName() const override;

    // frmMainAreas.cpp
    void buildAreas();
    void wireShellHandlers();
    void layoutControls();
    // A selected file that is gone: the pane says so and the summary is
    // cleared (the watcher already dropped its row).
    void selectedFileVanished();
    void countsShow(const DirListBox* dirs);
    // Switches the commands as m_state says (shell/mainState.h): those whose
    // decision changed, and the controls the areas share when a job starts
    // or ends (Set).
    enum class JobControls { Keep, Set };
    void updateState(JobControls jobControls = JobControls::Keep);
    void showWindow(QWidget* w);

    // The settings (frmMainSettings.cpp): all of them when they were
    // (re)loaded, the ones that other windows change while the program runs
    // otherwise.
    void settingsLoad();
    void settingsShow();
    void geometryStore();
    void dirStore();
    void splitStore();

    AppSettings& m_settings;
    FileSelection m_selection;
    std::unique_ptr<JobProgress> m_progress;
    std::unique_ptr<PleaseWaitWindow> m_pleaseWaitWindow;   // the please-wait window, made on first use
    Windows m_windows;
    std::function<bool()> m_closeGuard;

    MainControls m_c;                      // every control of the window

    // ---- Areas -----------------------------------------------------------------
    InfoPaneText* m_infoText = nullptr;    // the pane's report bytes
    InfoArea* m_infoArea = nullptr;
    PlayerPanel* m_player = nullptr;
    SelectionSummary* m_summary = nullptr;
    ViewCommands* m_viewCommands = nullptr;
    FileCommands* m_fileCommands = nullptr;
    KaraokeCommands* m_karaokeCommands = nullptr;
    TextDecodingChoice* m_textDecoding = nullptr;
    CodePageMenu* m_codePageMenu = nullptr;
    ConvertCommands* m_convertCommands = nullptr;
    PopupMenu* m_popupMenu = nullptr;
    MidiTextCommand* m_midiText = nullptr;
    IndexCommand* m_indexCommand = nullptr;
    CatalogCommands* m_catalogCommands = nullptr;
    BatchCommands* m_batch = nullptr;      // the commands on several selected files
    BrowserWatch* m_watch = nullptr;       // the lists follow outside changes
    BrowserKeys* m_browserKeys = nullptr;  // F5, Alt+Up and Backspace

    bool m_layingOut = false;
    bool m_showing = false;                // the settings are being shown in the controls
    MainState m_state;                     // what decides which commands are on
    std::optional<MainEnabled> m_shown;    // what updateState last decided
    QHash<QString, QString> m_driveDirs;   // last directory visited per drive
    bool m_closePending = false;           // the window was closed during a job
};
