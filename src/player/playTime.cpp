/*
 * Formats the player's time labels from millisecond counts cut to whole seconds. The display mode
 * decides whether elapsed or remaining time goes into the counter or into the second label.
 */
#include "player/playTime.h"

#include "common/numberText.h"

namespace player {

std::string counterText(int64_t seconds)
{
    const int64_t m = seconds / 60;
    const int64_t s = seconds - 60 * m;
    // Example: 4502 seconds gives m = 75 and s = 2, shown as "75:02"; seconds below 10 get a
    // leading zero.
    return bareNumberText(double(m)) + ":" + (s < 10 ? "0" : "") + bareNumberText(double(s));
}

PlayTimeTexts playTimeTexts(int64_t lengthMs, int64_t positionMs, const std::string& displayMode,
                            bool deviceError)
{
    const int64_t l = lengthMs / 1000;
    const int64_t p = positionMs / 1000;
    const int64_t r = l - p;
    // Remaining time is taken from the whole seconds: length 90500 ms at 30999 ms gives 90 - 30 =
    // 60. Equal values, 0 and 0 among them, turn every text into "-:--".
    const bool atEnd = positionMs == lengthMs;
    auto text = [atEnd](int64_t seconds) { return atEnd ? std::string(kNoTimeText) : counterText(seconds); };

    PlayTimeTexts out;
    out.duration = text(l);
    // Elapsed time, then remaining time, each into the counter when the
    // mode names it and into the second counter otherwise.
    if (displayMode == "P")
        out.count = text(p);
    else
        out.remain = text(p);
    if (displayMode == "R")
        out.count = text(r);
    else
        out.remain = text(r);
    if (deviceError)
        out.count = kCounterErrorText;
    return out;
}

std::string withoutFirstWord(const std::string& text)
{
    const size_t blank = text.find(' ');
    // Example: "Sequencer: No file is open." becomes "No file is open."
    return blank == std::string::npos ? text : text.substr(blank + 1);
}

std::string toggledDisplayMode(const std::string& mode)
{
    return mode == "P" ? "R" : "P";
}

} // namespace player
