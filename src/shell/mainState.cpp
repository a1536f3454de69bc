#include "shell/mainState.h"

#include "smf/fileSummary.h"

void MainState::summaryShown(const smf::FileSummary& summary)
{
    conversions = Conversions{summary.toolsEnabled, summary.tracksToMidiEnabled, summary.convertTypeEnabled};
    fileDamaged = false;
}

void MainState::selectionCleared()
{
    fileSelected = false;
    conversions.reset();
}

MainEnabled enabledControls(const MainState& s)
{
    MainEnabled e;
    // A job keeps the menus and the buttons that would start another one.
    e.menus = !s.jobRunning;
    e.jobControls = !s.jobRunning;
    e.fileCommands = s.fileSelected;
    // Only an empty folder can be deleted.
    e.dirDelete = s.folderEmpty;
    // The repair is offered for any selected file, damaged or not; the
    // other conversions need a file that reads well and a summary that
    // allows them.
    if (s.conversions) {
        const bool sound = !s.fileDamaged;
        e.convertRepair = true;
        e.convertMidiToText = sound && s.conversions->tools;
        e.convertTrim = sound && s.conversions->tools;
        e.convertTracksToMidi = sound && s.conversions->tracksToMidi;
        e.convertType = sound && s.conversions->convertType;
    }
    return e;
}
