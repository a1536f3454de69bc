// The program's one sequencer device. It
// lives from start-up to shutdown; the player and the selection summary
// reach it here.
#pragma once

#include "player/sequencer.h"

#include <memory>

namespace player {

// The device, created on first use.
SequencerDevice& device();

// Start-up: the device is prepared as a sequencer with the stored sound
// options (player/soundSetup.h), and its synthesizer
// starts loading in the background, so the window stays responsive and the
// first Play finds it loaded (or waits only for what is left).
void deviceStartUp();

// Closes and destroys the device: the sound stops at once and the
// synthesizer's threads end. A later device() makes a fresh one.
void deviceRelease();

// The clock that paces the device (see SequencerDevice); none, as the
// program has it, plays on the audio output or in real time. Tests give
// one of their own to let time pass by hand. A device that exists is
// released first, so the next device() is made with this clock.
void deviceUseClock(std::shared_ptr<PlayClock> clock);

} // namespace player
