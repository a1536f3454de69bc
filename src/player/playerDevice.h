// The program's one sequencer device (the main window's MMControl1). It
// lives from start-up to shutdown; the player and the selection summary
// reach it here.
#pragma once

#include "player/sequencer.h"

#include <memory>

namespace player {

// The device, created on first use.
SequencerDevice& device();

// Start-up: the device is prepared as a sequencer and its synthesizer
// starts loading in the background, so the window stays responsive and the
// first Play finds it loaded (or waits only for what is left).
void deviceStartUp();

// Closes and destroys the device: the sound stops at once and the
// synthesizer's threads end. A later device() makes a fresh one.
void deviceRelease();

// The clock that paces the devices made from now on (see SequencerDevice);
// none, as the program has it, plays on the audio output or in real time.
// Tests give one of their own to let time pass by hand.
void deviceUseClock(std::shared_ptr<PlayClock> clock);

} // namespace player
