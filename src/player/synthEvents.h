// What the player and the audio file renderer share, so that a song saved
// as audio sounds as it plays: the synthesizer's settings and the way a
// song's events reach FluidSynth (keys through the transposition).
#pragma once

#include "player/keyTransposer.h"
#include "player/midiOutput.h"
#include "smf/playLength.h"

struct _fluid_hashtable_t;
struct _fluid_synth_t;

#include <string>
#include <vector>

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

// The audio drivers this FluidSynth offers ("alsa", "pulseaudio", ...),
// sorted; its "file" driver (which writes a file) left out.
std::vector<std::string> audioDriverNames();

// True when `path` is a file FluidSynth takes as a SoundFont (its header
// says so; the file is not loaded).
bool isSoundFontFile(const std::string& path);

// The synthesizer as an output: each message becomes the FluidSynth call
// that plays it.
class SynthOutput final : public MidiOutput {
public:
    explicit SynthOutput(_fluid_synth_t* synth);
    void send(std::string_view message) override;

private:
    _fluid_synth_t* m_synth;
};

// Sends one event of a song to the synthesizer, by sendEvent's rules
// (the key change applied, meta events left out).
void sendToSynth(_fluid_synth_t* synth, KeyTransposer& keys, const smf::TimedEvent& ev);

} // namespace player
