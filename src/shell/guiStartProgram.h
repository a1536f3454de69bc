// Start-up and shutdown of the program.
//
// startUp() shows the splash window, creates every window once (they stay
// loaded, hidden when not in use, until the end), reads the settings into
// their controls, opens the player's device, builds the viewer's font
// lists, shows the main window and closes the splash. programShutdown() is
// what closing the main window does: write the settings, close the
// player's device and unload every other window. The main window calls it
// from its close handler (close box and "E&xit Corvatune" alike).
#pragma once

#include <QStringList>

#include <functional>

class QComboBox;

// The program's entry: returns with the main window shown; the caller runs
// the event loop.
void startUp();

// The shutdown sequence; runs once per start-up (later calls do nothing).
// A failed settings write is reported on standard error; the old settings
// file is then kept as it was. The main window itself is left to its owner.
void programShutdown();

// True from startUp() until programShutdown().
bool programRunning();

// Ends the splash window and shows the about box (splash clicked, its
// 12-second timer, or the splash losing activation after start-up).
void endSplash();

// The viewer's font name list: the eight fixed names, or every installed
// font when "Load all fonts at startup" is checked (the last installed
// font whose upper-cased name contains "COURIER" without being exactly
// "COURIER" becomes the standard fixed font), sorted when "Sort font names
// at startup" is checked; the font the settings named stays selected.
void fontListsFill();

// Exchange sort of the viewer's font list (cmbFonts), in place: character
// by character by character code, so upper-case letters sort before lower
// case ones.
void fontSort();
// The same sort on any list.
void fontSort(QComboBox* box);

// The installed font names in the system's order. Replaceable, since the
// fonts of a test machine are not those of a user's; an empty function
// restores the system's list (QFontDatabase::families()).
using SystemFontList = std::function<QStringList()>;
void setSystemFontList(const SystemFontList& list);

// ---- For tests -----------------------------------------------------------------
//
// Runs the whole program without its event loop. Point CORVATUNE_HOME at a
// temporary program folder first (testsupport::TempHome), then:
//
//   testProgramStart();   // startUp(): settings read (or created), main window shown
//   ... inspect forms().main, forms().preferences ...
//   testProgramStop();    // closes the main window as the close box does
//                         // (settings written, windows unloaded), deletes it
//
// Nothing blocks: no dialog is run modally and no event loop is entered.
void testProgramStart();
void testProgramStop();
