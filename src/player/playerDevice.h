// The program's one sequencer device (the main window's MMControl1). It
// lives from start-up to shutdown; the player and the selection summary
// reach it here.
#pragma once

#include "player/sequencer.h"

namespace player {

// The device, created on first use.
SequencerDevice& device();

// Closes and destroys the device: the sound stops at once and the
// synthesizer's threads end. A later device() makes a fresh one.
void deviceRelease();

} // namespace player
