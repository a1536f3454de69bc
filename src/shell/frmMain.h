// The main window: collection browser (drive, directory and file lists),
// selection summary and player panel, information pane below a movable
// split, the menu tree and the status bar.
//
// The window builds every control and keeps them to itself. Each area of
// the window lives in its subsystem's folder and gets the controls it
// drives when the window is built: the selection summary
// (smf/guiSelection.h), the information scanner (smf/guiInfoArea.h), the
// player panel (player/guiPlayerPanel.h), the viewer commands
// (viewer/guiViewCommands.h), the file commands (files/guiFileCommands.h),
// the karaoke window's commands (player/guiKaraokeCommands.h), the text
// code page menu (smf/guiTextDecoding.h), the conversion commands
// (convert/guiConvertCommands.h), the MIDI-to-text command
// (miditext/guiMidiTextCommand.h), the index command
// (index/guiIndexCommand.h) and the lists' pop-up menu
// (files/guiPopupMenu.h). The areas reach the rest of the window through
// the interfaces of widgets/guiMainParts.h, which the window implements.
//
// The settings the window shows (directory, information lock, auto-play,
// display mode, splitter, window position and size, list colours and bold
// fonts) come from the program's AppSettings and are written back at once.
#pragma once

#include "widgets/guiMainParts.h"
#include "smf/guiSelection.h"

#include <QHash>
#include <QList>
#include <QMainWindow>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class AppSettings;
class CaptionLabel;
class CatalogCommands;
class CodePageMenu;
class ConvertCommands;
class DirListBox;
class DriveListBox;
class ElidedLabel;
class FileCommands;
class FileListBox;
class PleaseWaitWindow;
class FrmDelete;
class MoveRenameDialog;
class FrmDirNew;
class FrmKaraoke;
class FrmTxtView;
class IndexCommand;
class InfoArea;
class KaraokeCommands;
class MidiTextCommand;
class PlayerPanel;
class PopupMenu;
class QAction;
class QCheckBox;
class QFrame;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QSlider;
class QSpinBox;
class QTimer;
class StatusBarText;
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
    bool isBusy() const override { return m_busy; }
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
    // SelectionHost
    bool indexRunning() const override;
    void fileCountShow(bool loading) override;
    QString fileListFileName() const override;

    void buildBrowser(QWidget* area);
    void buildSummaryPanel(QWidget* area);
    void buildInfoPanel(QWidget* area);
    void buildMenus();
    void buildAreas();
    void wireShellHandlers();
    void layoutControls();
    void countsShow(const DirListBox* dirs);
    void infoResyncFromPane();
    void infoRedecode();
    void showWindow(QWidget* w);

    // The settings: all of them when they were (re)loaded, the ones that
    // other windows change while the program runs otherwise.
    void settingsLoad();
    void settingsShow();
    void listColorsShow();
    void geometryStore();
    void dirStore();
    void splitStore();

    class MainProgress;
    AppSettings& m_settings;
    FileSelection m_selection;
    std::unique_ptr<MainProgress> m_progress;
    std::unique_ptr<PleaseWaitWindow> m_pleaseWaitWindow;   // the please-wait window, made on first use
    Windows m_windows;
    std::function<bool()> m_closeGuard;

    // ---- Controls ------------------------------------------------------------
    QWidget* m_area = nullptr;             // central widget holding every control
    DriveListBox* Drive1 = nullptr;
    DirListBox* Dir1 = nullptr;
    DirListBox* indexDirList = nullptr;    // "Dir3": in Dir1's place while indexing
    FileListBox* File1 = nullptr;          // pattern "*.mid;*.midi;*.kar;*.rmi"
    QLabel* lblFileCount = nullptr;        // "N files in directory"
    QLabel* lblDirCount = nullptr;         // "N sub-directories"
    std::array<QPushButton*, 5> cmdFile{}; // 0 move, 1 rename, 2 delete, 3 copy, 4 unused (hidden)
    CaptionLabel* lblFile = nullptr;       // full path of the selected file, or a job's progress text
    QProgressBar* Progress1 = nullptr;     // laid over lblFile, hidden when idle
    QSlider* Slider1 = nullptr;            // the splitter, 0..2000
    QPushButton* cmdIndexCancel = nullptr;
    StatusBarText* StatusBar1 = nullptr;

    QPlainTextEdit* infoPane = nullptr;    // "Text1": the information pane
    QFrame* infoButtons = nullptr;         // "Picture2": the information pane's buttons
    QCheckBox* chkMoreInfo = nullptr;
    QPushButton* cmdMoreInfo = nullptr;
    QPushButton* cmdInfoSettings = nullptr;
    QPushButton* cmdCopyText = nullptr;
    QPushButton* cmdInfoFont = nullptr;
    ElidedLabel* lblCopyright = nullptr;        // copyright alert, hidden until a signature is found

    QFrame* summaryPanel = nullptr;        // "Picture1": the file summary and the player
    QFrame* playerBox = nullptr;           // "Picture3": the player, inside summaryPanel
    QLabel* lblMidiFormat = nullptr;
    QLabel* lblTracks = nullptr;
    QLabel* lblTimeFormat = nullptr;
    QLabel* lblResolution = nullptr;
    QLabel* lblFileSize = nullptr;
    QLabel* lblFileDate = nullptr;
    QLabel* lblMidiTime = nullptr;
    QPushButton* cmdPlay = nullptr;
    QPushButton* cmdPause = nullptr;
    QPushButton* cmdStop = nullptr;
    QPushButton* cmdGMreset = nullptr;
    QCheckBox* chkAutoPlay = nullptr;
    QCheckBox* chkKeyLock = nullptr;       // keep key and tempo for the next song
    QPushButton* cmdKaraoke = nullptr;     // opens the karaoke window
    QLabel* lblTranspose = nullptr;
    QSpinBox* spnTranspose = nullptr;      // key for singers
    QLabel* lblTempo = nullptr;
    QSpinBox* spnTempo = nullptr;          // tempo for singers
    QSlider* sldPosition = nullptr;        // where the playing song is; moving it jumps there
    QPushButton* cmdChannels = nullptr;    // the channel strip (mute, solo)
    QLabel* lblPlayDuration = nullptr;
    QLabel* lblPlayRemain = nullptr;
    QLabel* lblDisplayMode = nullptr;
    QLabel* lblCount = nullptr;
    QTimer* playerPoll = nullptr;          // "Timer1", 300 ms: the player's time labels
    QTimer* Timer2 = nullptr;              // 500 ms, off: copyright alert blink

    QMenu* menFile = nullptr;
    QAction* menFileCopy = nullptr;
    QAction* menFileDelete = nullptr;
    QAction* menFileMove = nullptr;
    QAction* menFileRename = nullptr;
    QAction* menSaveAudio = nullptr;       // "Save as audio…" of the selected song
    QAction* menSep10 = nullptr;
    QAction* menDirNew = nullptr;
    QAction* menDirDelete = nullptr;
    QAction* menSep1 = nullptr;
    QAction* menFileQuit = nullptr;
    QMenu* menView = nullptr;
    QAction* menToolbox = nullptr;         // no function, shown disabled
    QAction* menKaraoke = nullptr;
    QAction* menSep6 = nullptr;
    QAction* menIndexView = nullptr;
    QAction* menSep9 = nullptr;
    QAction* menMainIndexView = nullptr;
    QAction* menMidiTextView = nullptr;
    QAction* menErrorView = nullptr;
    QMenu* menTools = nullptr;
    QAction* menIndexCreate = nullptr;
    QAction* menIndexSettings = nullptr;
    QAction* menSep5 = nullptr;
    QAction* menToolMedley = nullptr;      // no function, shown disabled
    QAction* menConvertTracksToMidi = nullptr;
    QAction* menConvertMidiToText = nullptr;
    QAction* menSep8 = nullptr;
    QAction* menConvertRepair = nullptr;
    QAction* menConvertType = nullptr;
    QAction* menConvertTrim = nullptr;
    QAction* menSep7 = nullptr;
    QAction* menToolsSettings = nullptr;
    QMenu* menOptions = nullptr;
    QAction* menCopyrightSignatures = nullptr;
    QAction* menSep2 = nullptr;
    QAction* menErrorClear = nullptr;
    QAction* menSep3 = nullptr;
    QAction* menProgramPreferences = nullptr;
    QMenu* menCodePage = nullptr;          // "Text code page" sub-menu
    QMenu* menAbout = nullptr;             // "&Help"
    QAction* menAboutHelp = nullptr;
    QAction* menAboutDevelopment = nullptr;
    QAction* menSep4 = nullptr;
    QAction* menHelpAbout = nullptr;
    QMenu* menAboutKV = nullptr;           // "&About KV PlugIns"
    std::array<QAction*, 5> menAboutKVP{}; // indexes 1 to 4; 0 is unused
    QMenu* menFilePop = nullptr;           // pop-up menu of the lists, not in the menu bar
    std::vector<QAction*> menPop1;         // its elements; element 0 is a hidden separator

    // ---- Areas -----------------------------------------------------------------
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

    std::string m_infoBytes;               // what the pane shows, as bytes
    int m_infoPage = -1;                   // the code page the pane shows them in
    bool m_infoWriting = false;            // the pane is being changed through infoAppend/infoClear
    bool m_layingOut = false;
    bool m_showing = false;                // the settings are being shown in the controls
    QHash<QString, QString> m_driveDirs;   // last directory visited per drive
    bool m_busy = false;                   // between controlsOff and controlsOn: a job runs
    bool m_closePending = false;           // the window was closed during a job
};
