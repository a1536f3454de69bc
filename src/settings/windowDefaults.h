// Designed size of the main window and designed splitter value, in twips
// (the splitter in its own units, 0..2000). The settings store starts from
// them and the main window's layout (shell/mainLayout.h) is drawn around
// them; they live here so that the store needs nothing from the windows.
#pragma once

namespace windowdefaults {

inline constexpr int kMainWidth = 9600;
inline constexpr int kMainHeight = 7200;
inline constexpr int kMainSplit = 1200;

} // namespace windowdefaults
