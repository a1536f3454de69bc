// Puts the sound options (player/soundChoice.h) into effect on the
// program's sequencer device (player/playerDevice.h).
#pragma once

#include "player/alsaMidiOutput.h"
#include "player/soundChoice.h"

#include <QString>

namespace player {

// Makes `choice` the one in force. A new SoundFont or audio output loads a
// new synthesizer in the background while the song plays on; a MIDI port
// is opened and takes the song's events from here on, the built-in
// synthesizer when none is chosen. Empty on success; otherwise why the port
// cannot be used, and the built-in synthesizer plays. `sequencerDevice` is
// the ALSA sequencer's device file (tests name a missing one).
QString applySoundChoice(const SoundChoice& choice, const std::string& sequencerDevice = kAlsaSequencerDevice);

} // namespace player
