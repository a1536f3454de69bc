// Which of the main window's commands are on, as a function of the window's
// state: one row per situation a user meets.
#include "shell/mainState.h"
#include "smf/fileSummary.h"

#include <gtest/gtest.h>

namespace {

// Only the three enable flags are set; every other field keeps its default.
smf::FileSummary summary(bool tools, bool tracksToMidi, bool convertType)
{
    smf::FileSummary s;
    s.toolsEnabled = tools;
    s.tracksToMidiEnabled = tracksToMidi;
    s.convertTypeEnabled = convertType;
    return s;
}

// Marks a file as selected and then feeds its summary, as the window does once a file's header has
// been read.
MainState selected(const smf::FileSummary& s)
{
    MainState state;
    state.fileSelected = true;
    state.summaryShown(s);
    return state;
}

} // namespace

TEST(MainState, EachSituationSwitchesItsCommands)
{
    // Fields of MainEnabled: menus, jobControls, fileCommands, dirDelete,
    // convertRepair, convertType, convertTrim, convertTracksToMidi, convertMidiToText.
    MainState job = selected(summary(true, true, true));
    // The same sound-file state with a job running: the expected row switches the menus and job
    // controls off and leaves every file and convert command on.
    job.jobRunning = true;
    MainState damaged = selected(summary(true, true, true));
    damaged.fileDamaged = true;
    MainState emptyFolder;
    emptyFolder.folderEmpty = true;
    // Both states are copied from the damaged one, so each shows how a single later event changes
    // it.
    MainState cleared = damaged;
    cleared.selectionCleared();
    MainState reshown = damaged;
    // The row for this state matches the "type 0 file" row, so a new summary drops the damage flag
    // that the earlier scan set.
    reshown.summaryShown(summary(true, false, true));

    // Each row gives the nine flags in the order listed in the comment above.
    const struct {
        const char* name;
        MainState state;
        MainEnabled enabled;
    } cases[] = {
        {"nothing selected", MainState{}, {true, true, false, false, false, false, false, false, false}},
        {"empty folder", emptyFolder, {true, true, false, true, false, false, false, false, false}},
        {"sound file", selected(summary(true, true, true)), {true, true, true, false, true, true, true, true, true}},
        {"type 0 file", selected(summary(true, false, true)), {true, true, true, false, true, true, true, false, true}},
        {"unreadable header", selected(summary(false, false, false)),
         {true, true, true, false, true, false, false, false, false}},
        {"scan found damage", damaged, {true, true, true, false, true, false, false, false, false}},
        {"next summary forgets the damage", reshown, {true, true, true, false, true, true, true, false, true}},
        {"directory changed", cleared, {true, true, false, false, false, false, false, false, false}},
        {"job running", job, {false, false, true, false, true, true, true, true, true}},
    };
    // Each flag is compared on its own and tagged with the situation's name, so a failure shows
    // both the situation and the command.
    for (const auto& c : cases) {
        const MainEnabled e = enabledControls(c.state);
        EXPECT_EQ(e.menus, c.enabled.menus) << c.name;
        EXPECT_EQ(e.jobControls, c.enabled.jobControls) << c.name;
        EXPECT_EQ(e.fileCommands, c.enabled.fileCommands) << c.name;
        EXPECT_EQ(e.dirDelete, c.enabled.dirDelete) << c.name;
        EXPECT_EQ(e.convertRepair, c.enabled.convertRepair) << c.name;
        EXPECT_EQ(e.convertType, c.enabled.convertType) << c.name;
        EXPECT_EQ(e.convertTrim, c.enabled.convertTrim) << c.name;
        EXPECT_EQ(e.convertTracksToMidi, c.enabled.convertTracksToMidi) << c.name;
        EXPECT_EQ(e.convertMidiToText, c.enabled.convertMidiToText) << c.name;
    }
}
