// MIDI ports of the ALSA sequencer: the list of ports that take events,
// and an output (player/midiOutput.h) that sends the song to one of them
// through the ALSA library, so a hardware synthesizer or another program
// plays it.
//
// The ALSA sequencer is a kernel device (/dev/snd/seq). Where it is missing
// (a container, a machine without sound modules) there are no ports; the
// list says so, and opening an output fails with the same message.
#pragma once

#include "player/midiOutput.h"

#include <memory>
#include <string>
#include <vector>

struct _snd_seq;
struct snd_midi_event;

namespace player {

inline constexpr const char* kAlsaSequencerDevice = "/dev/snd/seq";

struct MidiPort {
    int client = 0;
    int port = 0;
    std::string clientName;
    std::string portName;
    // "128:0", the address the ALSA tools use too.
    std::string address() const;
    // "USB Synth: USB Synth MIDI 1", the name that stays when the client
    // number changes (the device was plugged in again).
    std::string name() const;
    // "USB Synth: USB Synth MIDI 1 (24:0)", for lists.
    std::string label() const;
};

struct MidiPortList {
    bool available = false;     // the sequencer could be opened
    std::string message;        // why not: "No MIDI ports (the ALSA sequencer is not available)"
    std::vector<MidiPort> ports;
};

// The address of the port chosen as `address` with the label `label`
// (MidiPort::label()): the listed port of that name, wherever it is now,
// else the port at that address; `address` itself when neither is listed.
std::string currentAddress(const MidiPortList& list, const std::string& address, const std::string& label);

// The ports other programs can write to (ours and the system's announce
// port left out). `device` is the sequencer's device file: tests name a
// missing one to see what a machine without it shows.
MidiPortList listMidiPorts(const std::string& device = kAlsaSequencerDevice);

class AlsaMidiOutput final : public MidiOutput {
public:
    // Opens a sequencer client with one port connected to `address`
    // ("client:port", as MidiPort::address()). Null with the reason in
    // `error` when the sequencer or the port is not there.
    static std::unique_ptr<AlsaMidiOutput> open(const std::string& address, std::string& error,
                                                const std::string& device = kAlsaSequencerDevice);
    ~AlsaMidiOutput() override;
    AlsaMidiOutput(const AlsaMidiOutput&) = delete;
    AlsaMidiOutput& operator=(const AlsaMidiOutput&) = delete;

    void send(std::string_view message) override;
    std::string address() const { return m_address; }

private:
    AlsaMidiOutput() = default;

    _snd_seq* m_seq = nullptr;
    snd_midi_event* m_encoder = nullptr;
    int m_port = -1;
    std::string m_address;
};

} // namespace player
