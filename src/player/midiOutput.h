// Where the sequencer's events go: the built-in synthesizer or a MIDI port
// (player/alsaMidiOutput.h). The sequencer keeps the timing, tempo and key
// rules; an output only delivers complete MIDI messages as they fall due.
#pragma once

#include "player/keyTransposer.h"
#include "smf/playLength.h"

#include <string>
#include <string_view>

namespace player {

class MidiOutput {
public:
    virtual ~MidiOutput() = default;

    // One complete message: a channel message (status byte and its data
    // bytes, 80h..EFh) or a system exclusive message (F0h ... F7h).
    virtual void send(std::string_view message) = 0;

    // All Notes Off and Reset All Controllers on each of the 16 channels,
    // so that no note hangs on the receiver (stop, pause, another song,
    // a jump to another place of the song).
    virtual void silence();
};

// The messages that silence() sends, in order: for each channel 0..15 a
// Control Change 123 (All Notes Off) and a Control Change 121 (Reset All
// Controllers), both with value 0.
std::string silenceMessage(int channel, bool notesOff);

// Sends one event of a song. Note-ons are moved by `keys` (a note-off
// stops the key its note-on was sent as); data bytes are taken to 7 bits;
// meta events and events too short for their status are not sent.
void sendEvent(MidiOutput& out, KeyTransposer& keys, const smf::TimedEvent& ev);

} // namespace player
