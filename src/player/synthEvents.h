// What the player and the audio file renderer share, so that a song saved
// as audio sounds as it plays: the synthesizer's settings and the way a
// song's events reach FluidSynth (keys through the transposition).
#pragma once

#include "player/keyTransposer.h"
#include "smf/playLength.h"

struct _fluid_hashtable_t;
struct _fluid_synth_t;

#include <string>

namespace player {

// FluidSynth reports problems through a global log function; its messages
// would only clutter the terminal (a machine without a sound card makes it
// complain at every start). After quietFluidLog() the last message is
// kept instead, and takeFluidLog() hands it over for our own messages.
void quietFluidLog();
std::string takeFluidLog();

// The player's sample rate and gain; reverb and chorus stay at FluidSynth's
// defaults (on).
void applySynthSettings(_fluid_hashtable_t* settings);

// Sends one event of a song to the synthesizer. Note-ons are moved by
// `keys` (a note-off stops the key its note-on was sent as); meta events
// are ignored.
void sendToSynth(_fluid_synth_t* synth, KeyTransposer& keys, const smf::TimedEvent& ev);

} // namespace player
