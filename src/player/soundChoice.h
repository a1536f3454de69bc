// The sound the user chose (Options > Sound...), kept in "CVT Options.ini",
// section [Sound]:
//   SoundFont     the SoundFont file; empty: the default General MIDI one
//   AudioDriver   a FluidSynth audio driver; empty: automatic, "none": silent
//   MidiPort      an ALSA sequencer port "client:port"; empty: the built-in
//                 synthesizer
//   MidiPortName  that port's name as listed, to show it while it is away
// The SoundFont's path is stored as the file system's bytes, percent-encoded
// where they are not printable ASCII, so any file name survives the file's
// Windows-1252 text.
//
// The environment variables CORVATUNE_SOUNDFONT and CORVATUNE_AUDIO_DRIVER
// still override the stored choice for one run.
#pragma once

#include "settings/optionsFile.h"

#include <QString>

namespace player {

struct SoundChoice {
    QString soundFont;
    QString audioDriver;
    QString midiPort;
    QString midiPortName;
    bool operator==(const SoundChoice&) const = default;
};

SoundChoice soundChoiceFrom(const OptionsFile& options);
void setSoundChoice(OptionsFile& options, const SoundChoice& choice);

// The choice in the program folder's options file (the defaults when it is
// missing or unreadable), and storing one there, keeping the file's other
// lines: empty on success, otherwise what could not be read or written.
SoundChoice loadSoundChoice();
QString saveSoundChoice(const SoundChoice& choice);

// The choice in force for this run, which the synthesizer reads when it
// loads (from any thread).
void useSoundChoice(const SoundChoice& choice);
SoundChoice soundChoiceInUse();

// The audio driver to open: CORVATUNE_AUDIO_DRIVER when set, otherwise the
// choice in force; empty for FluidSynth's own default.
QString audioDriverInUse();

} // namespace player
