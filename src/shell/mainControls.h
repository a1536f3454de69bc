// Every control of the main window: built once with their objectNames,
// texts and tips in their design places, then laid out as the window's size
// and split ask. The window (shell/frmMain.h) wires them to its handlers and
// hands them to the areas that drive them.
#pragma once

#include "settings/iniFile.h"

#include <array>
#include <vector>

namespace mainlayout {
struct Result;
}

class CaptionLabel;
class DirListBox;
class DriveListBox;
class ElidedLabel;
class FileListBox;
class QAction;
class QCheckBox;
class QFrame;
class QLabel;
class QMainWindow;
class QMenu;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QSlider;
class QSpinBox;
class QTimer;
class QWidget;
class StatusBarText;

struct MainControls {
    // Builds every control into `window`: its central widget, status bar
    // and menu bar, and the lists' pop-up menu.
    void build(QMainWindow& window);
    // Puts the controls where the layout says.
    void layOut(const mainlayout::Result& r);
    // The lists' bold fonts and colours as the preferences ask.
    void preferencesShow(const SettingsStore::Preferences& p);
    // The list colours (colorsUser), or the system's window colours when the
    // preferences ask for them (colorsWindows).
    void listColorsShow(const SettingsStore::Preferences& p);

    QWidget* area = nullptr;               // central widget holding every control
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

private:
    void buildMenus(QMainWindow& window);
    void buildBrowser(QWidget& window);
    void buildSummaryPanel(QWidget& window);
    void buildInfoPanel();
};
