// What the synthesizer holds on one channel at this moment: for the
// channel strip (the instrument playing) and for tests and diagnostics.
#pragma once

#include <array>
#include <cstddef>

namespace player {

struct ChannelNow {
    int program = 0;
    int bank = 0;
    int pitchBend = 8192;
    int notesOn = 0;                    // keys held down (notes not yet released)
    std::array<int, 128> controllers{};
    int controller(int number) const { return controllers[size_t(number & 0x7F)]; }
};

} // namespace player
