// Layout of the main window, as a pure function of its measures in twips.
//
// The window's upper part holds the browser lists and, right of the file
// list, the summary/player panel; a movable split line (the file caption)
// divides it from the information pane below. The split follows the
// splitter's value (0..2000, scaled to the height above the status bar) and
// stops where the controls above it or the buttons below it would no longer
// fit: never closer to the top than the summary/player panel needs, never
// closer to the status bar than 570 twips plus the room of the information
// pane's buttons. Everything here is in twips, measured in the window's
// client area below the menu bar.
#pragma once

#include "settings/windowDefaults.h"

#include <array>

namespace mainlayout {

// The window's smallest size: room for both panels with the split anywhere
// in its range, besides the menu and status bars.
inline constexpr int kMinWidth = 7575;
inline constexpr int kMinHeight = 6600;
inline constexpr int kSliderMax = 2000;

// Designed size of the window and designed splitter value.
inline constexpr int kDesignWidth = windowdefaults::kMainWidth;
inline constexpr int kDesignHeight = windowdefaults::kMainHeight;
inline constexpr int kDesignSplit = windowdefaults::kMainSplit;

struct Rect {
    double left = 0, top = 0, width = 0, height = 0;
    double right() const { return left + width; }
    double bottom() const { return top + height; }
};

// Designed positions and sizes of the controls that the layout does not
// change (or changes only in part).
struct Design {
    Rect drive1{30, 0, 2415, 315};
    Rect dir1{30, 345, 2415, 0};          // height follows the split
    Rect indexDirList{30, 345, 2415, 0};
    double file1Left = 2475, file1Top = 0;
    double summaryPanelWidth = 2895, summaryPanelTop = 0;
    double playerBoxHeight = 2400;         // the player, with rows for key and tempo, position and channels
    double infoButtonsWidth = 1335;
    double infoButtonsHeight = 1890;         // the information pane's buttons
    double infoPaneLeft = 30;
    double sliderWidth = 240;
    double lblFileLeft = 0, lblFileHeight = 255;
    double cmdFileHeight = 345;           // a tool button's height
    double countsHeight = 240;            // file/sub-directory counts between caption and pane
    double copyrightWidth = 1455;
};

struct Input {
    double windowWidth = 0;    // outer width of the window
    double windowHeight = 0;   // outer height of the window
    double clientWidth = 0;    // width of the area that holds the controls
    double statusBarTop = 0;   // top of the status bar in that area
    int sliderValue = 0;
    bool minimized = false;
    // Widths the copyright alert (0 while hidden) and the sub-directory count
    // need for their texts: the alert takes room from the count's label.
    double copyrightNeeded = 0;
    double dirCountNeeded = 0;
    Design design{};
};

struct Result {
    bool laidOut = false;      // false: minimised, nothing to do
    bool resize = false;       // the window is below its smallest size:
    double newWidth = 0;       //   make it this size (the layout runs again then)
    double newHeight = 0;
    int sliderValue = 0;       // splitter value after clamping
    double splitY = 0;         // the split line (top of lblFile)

    Rect slider, summaryPanel, file1, lblFile, progress1, dir1, indexDirList, playerBox;
    Rect drive1;   // as wide as the directory list
    std::array<Rect, 4> summaryLabels{};   // lblMidiFormat, lblTracks, lblTimeFormat, lblResolution (in Picture1)
    Rect infoButtons, infoPane;
    std::array<Rect, 4> cmdFile{};
    Rect cmdIndexCancel;
    Rect lblFileCount, lblDirCount, lblCopyright;
};

// Closest the split comes to the top, and to the status bar.
double topGap(const Design& d = {});
double bottomGap(const Design& d = {});

// Keeps the splitter value inside the range that puts the split at least
// topGap() below the top and bottomGap() above the status bar.
int clampSplit(int value, double statusBarTop, const Design& d = {});

Result compute(const Input& in);

} // namespace mainlayout
