// The player's time labels: elapsed, total and remaining time of the song
// in the sequencer, placed by the display mode ("P" elapsed in the large
// counter, "R" remaining there).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace player {

// "m:ss" of whole seconds; minutes are not split into hours (75:02).
std::string counterText(int64_t seconds);

inline constexpr const char* kNoTimeText = "-:--";
inline constexpr const char* kCounterErrorText = "error";

struct PlayTimeTexts {
    // lblCount; left as it is when the display mode is neither "P" nor "R"
    // (the elapsed time then goes to lblPlayRemain and the remaining time
    // replaces it there).
    std::optional<std::string> count;
    std::string duration;    // lblPlayDuration
    std::string remain;      // lblPlayRemain
};

// Texts for a song of `lengthMs` at `positionMs`. At the end of the song
// (position equal to length, also when nothing is loaded) every text is
// "-:--"; a device error puts "error" into the counter.
PlayTimeTexts playTimeTexts(int64_t lengthMs, int64_t positionMs, const std::string& displayMode,
                            bool deviceError);

// The device's error text without its first word (everything up to and
// including the first blank); the whole text when it has no blank.
std::string withoutFirstWord(const std::string& text);

// "P" becomes "R"; anything else becomes "P".
std::string toggledDisplayMode(const std::string& mode);

} // namespace player
