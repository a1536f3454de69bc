// The playing tempo a singer can choose, in percent of the song's own: the
// device and the synthesizer engine clamp to the same range.
#pragma once

namespace player {

inline constexpr int kSlowestTempoPercent = 50;
inline constexpr int kFastestTempoPercent = 200;

} // namespace player
