// Which of the main window's own commands are on, decided in one place from
// what the window knows: whether a job runs, whether a file is selected and
// what its summary allows, whether the current folder is empty.
//
// The areas switch some of the same controls between jobs (the player its
// buttons, the information scanner "More info"); the window sets those only
// when a job starts or ends (see FrmMain::updateState).
#pragma once

#include <optional>

namespace smf {
struct FileSummary;
}

struct MainState {
    bool jobRunning = false;     // a long job runs: between controlsOff and controlsOn
    bool fileSelected = false;   // a file of the list is selected (the file commands)
    bool folderEmpty = false;    // the current folder holds no file and no folder at all

    // The conversions the selected file's summary allows; none while no
    // file is selected.
    struct Conversions {
        bool tools = false;          // MIDI to text, trim
        bool tracksToMidi = false;
        bool convertType = false;
    };
    std::optional<Conversions> conversions;
    // The information scan found the file damaged: only the repair is left.
    bool fileDamaged = false;

    // A new summary: its conversions, and the file not (yet) found damaged.
    void summaryShown(const smf::FileSummary& summary);
    // No file is selected: no file command and no conversion.
    void selectionCleared();
};

struct MainEnabled {
    bool menus = false;         // the menu bar's five menus
    bool jobControls = false;   // the player's and the information pane's buttons (set when a job starts or ends)
    bool fileCommands = false;  // cmdFile 0 to 3, menFileCopy, menFileDelete, menFileMove, menFileRename
    bool dirDelete = false;     // menDirDelete
    bool convertRepair = false;
    bool convertType = false;
    bool convertTrim = false;
    bool convertTracksToMidi = false;
    bool convertMidiToText = false;

    bool operator==(const MainEnabled&) const = default;
};

MainEnabled enabledControls(const MainState& state);
