// The main window: collection browser (drive, directory and file lists),
// selection summary and player panel, information pane below a movable
// split, the menu tree and the status bar. Controls are public members
// named as everywhere else in the program, so every area of the program
// can reach them; each area wires its own handlers in connect*Handlers().
#pragma once

#include <QAction>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QTimer>

#include <QHash>

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "shell/guiBrowser.h"
#include "common/progress.h"

class FrmMain : public QMainWindow {
    Q_OBJECT
public:
    explicit FrmMain(QWidget* parent = nullptr);
    ~FrmMain() override;

    // Handler wiring, one function per area; each is defined in the file
    // of its area and called once from the constructor.
    void connectInfoHandlers();    // frmMainInfo.cpp: information scanner, copyright alert
    void connectPlayerHandlers();  // frmMainPlayer.cpp: player buttons, Timer1, time labels
    void connectSelectHandlers();  // frmMainSelect.cpp: File1_Click, the selection summary
    void connectViewHandlers();    // frmMainView.cpp: viewer, preferences, error log menus

    // ---- Collection browser ------------------------------------------------
    DriveListBox* Drive1 = nullptr;
    DirListBox* Dir1 = nullptr;
    DirListBox* Dir3 = nullptr;          // hidden except while indexing
    FileListBox* File1 = nullptr;        // pattern "*.mid;*.kar"
    QLabel* lblFileCount = nullptr;      // "N files in directory"
    QLabel* lblDirCount = nullptr;       // "N sub-directories"
    std::array<QPushButton*, 5> cmdFile{}; // 0 move, 1 rename, 2 delete, 3 copy, 4 unused (hidden)
    CaptionLabel* lblFile = nullptr;     // full path of the selected file, or a job's progress text
    QProgressBar* Progress1 = nullptr;   // laid over lblFile, hidden when idle
    QSlider* Slider1 = nullptr;          // the splitter, 0..2000
    QPushButton* cmdIndexCancel = nullptr;
    StatusBarText* StatusBar1 = nullptr;

    // ---- Information pane --------------------------------------------------
    QPlainTextEdit* Text1 = nullptr;     // fill through infoClear/infoAppend
    QFrame* Picture2 = nullptr;
    QCheckBox* chkMoreInfo = nullptr;
    QPushButton* cmdMoreInfo = nullptr;
    QPushButton* cmdInfoSettings = nullptr;
    QPushButton* cmdCopyText = nullptr;
    QPushButton* cmdInfoFont = nullptr;
    QLabel* lblCopyright = nullptr;      // copyright alert, hidden until a signature is found

    // ---- Selection summary and player ------------------------------------
    QFrame* Picture1 = nullptr;
    QFrame* Picture3 = nullptr;          // inner panel of Picture1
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
    QLabel* lblPlayDuration = nullptr;   // "-:--"
    QLabel* lblPlayRemain = nullptr;     // "-:--"
    QLabel* lblDisplayMode = nullptr;    // "P" or "R"
    QLabel* lblCount = nullptr;          // the large counter, "-:--"
    QTimer* Timer1 = nullptr;            // 300 ms, running from the start: player poll
    QTimer* Timer2 = nullptr;            // 500 ms, off: copyright alert blink

    // ---- Menus -------------------------------------------------------------
    QMenu* menFile = nullptr;
    QAction* menFileCopy = nullptr;
    QAction* menFileDelete = nullptr;
    QAction* menFileMove = nullptr;
    QAction* menFileRename = nullptr;
    QAction* menSep10 = nullptr;
    QAction* menDirNew = nullptr;
    QAction* menDirDelete = nullptr;
    QAction* menSep1 = nullptr;
    QAction* menFileQuit = nullptr;

    QMenu* menView = nullptr;
    QAction* menToolbox = nullptr;       // no function, shown disabled
    QAction* menKaraoke = nullptr;       // no function, shown disabled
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
    QAction* menToolMedley = nullptr;    // no function, shown disabled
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

    QMenu* menAbout = nullptr;           // "&Help"
    QAction* menAboutHelp = nullptr;
    QAction* menAboutDevelopment = nullptr;
    QAction* menSep4 = nullptr;
    QAction* menHelpAbout = nullptr;
    QMenu* menAboutKV = nullptr;         // "&About KV PlugIns"
    std::array<QAction*, 5> menAboutKVP{}; // indexes 1 to 4; 0 is unused

    QMenu* menFilePop = nullptr;         // pop-up menu of the lists, not in the menu bar
    std::vector<QAction*> menPop1;       // its elements; element 0 is a hidden separator

    // ---- Window operations used across the program -------------------------
    // Caption: "Corvatune 2.0", or "Name - Corvatune 2.0" for the selected file.
    void captionSet();
    // Busy handling around long jobs: menus, player and info buttons off (on),
    // please-wait window frmAction shown (hidden). Not counted.
    void controlsOff();
    void controlsOn();
    // Swaps lblFile between its normal and its busy look.
    void fileLabelBlink();
    // Disables the conversions that need a well-formed file (not the repair).
    void toolsDisable();

    // Information pane. The pane keeps the report's bytes (system code page,
    // CR LF line ends) and shows them decoded.
    void infoClear();
    void infoAppend(std::string_view bytes);
    std::string infoBytes() const;

    // Progress of long jobs: Progress1's range and value (the job shows and
    // hides the bar), lblFile caption, status bar, event-loop yields.
    // cancelled() turns true when cmdIndexCancel is pressed; controlsOff()
    // clears it for the next job.
    Progress& progress();

    // Lays the controls out for the current window size and splitter value.
    void layoutControls();

    // ---- Handlers --------------------------------------------------------------
    void Form_Activate();
    void Drive1_Change();
    void Dir1_Change();
    void Dir1_KeyPress(int keyAscii);
    void Dir1_MouseUp(Qt::MouseButton button);
    void Dir3_Change();
    void File1_PathChange();
    void File1_Click();          // selection summary (frmMainSelect.cpp)
    void cmdMoreInfo_Click();    // information scanner (frmMainInfo.cpp)
    void Timer2_Timer();         // copyright alert blink (frmMainInfo.cpp)
    // Information scanner run on `path` into Text1 (frmMainInfo.cpp).
    void infoScan(const QString& path);
    void chkMoreInfo_Click();
    void cmdCopyText_Click();
    void cmdInfoFont_Click();
    void cmdInfoSettings_Click();
    void menFileQuit_Click();

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void buildBrowser(QWidget* area);
    void buildSummaryPanel(QWidget* area);
    void buildInfoPanel(QWidget* area);
    void buildMenus();
    void wireShellHandlers();
    void countsShow(const DirListBox* dirs);
    bool singleClickOpens() const;
    bool displayRefresh() const;
    void infoResyncFromPane();

    class MainProgress;
    std::unique_ptr<MainProgress> m_progress;
    QWidget* m_area = nullptr;           // central widget holding every control
    std::string m_infoBytes;             // what the pane shows, as bytes
    bool m_infoWriting = false;          // the pane is being changed through infoAppend/infoClear
    bool m_layingOut = false;
    QHash<QString, QString> m_driveDirs; // last directory visited per drive
    bool m_busy = false;                 // between controlsOff and controlsOn: a job runs
    bool m_closePending = false;         // the window was closed during a job
};
