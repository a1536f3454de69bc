// The player's operations on the main window (module midiSub): each works
// on the main window's controls and the program's sequencer device.
#pragma once

class FrmMain;

namespace midiSub {

// Plays the file named by the caption of lblFile, from its start.
void playFile(FrmMain& w);
// Stops playing, releases the file and stops the time display's timer.
void stopPlay(FrmMain& w);
// Fallback after a failed Open: the device gets a copy of its file named
// "temp.mid" in the program folder; when that copy failed to open as well,
// the device's message goes to the information pane.
void openTempCopy(FrmMain& w);
// Refreshes the counter, length and second counter from the device.
void playTimeShow(FrmMain& w);
// Swaps the display mode "P" (elapsed time in the counter) and "R" (remaining).
void displayModeToggle(FrmMain& w);
// Plays the GM reset file beside the program.
void gmReset(FrmMain& w);

} // namespace midiSub
