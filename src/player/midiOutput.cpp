/*
 * Turns song events into complete MIDI messages for a MidiOutput. Data bytes are cut to 7 bits,
 * and note keys pass through KeyTransposer so that note-offs and key pressure reach the key
 * actually sounding. System exclusive bodies are framed with F0h and F7h. The default silence()
 * sends the pair of Control Changes built by silenceMessage for each channel.
 */
#include "player/midiOutput.h"

#include <optional>

namespace player {

namespace {

char dataByte(std::string_view data, size_t i)
{
    // Clearing the top bit keeps a data byte from ever being read as a status byte by the
    // receiver.
    return char(uint8_t(data[i]) & 0x7F);
}

std::string message(uint8_t status, char a)
{
    return std::string{char(status), a};
}

std::string message(uint8_t status, char a, char b)
{
    return std::string{char(status), a, b};
}

} // namespace

std::string silenceMessage(int channel, bool notesOff)
{
    // Example: channel 3 with notesOff gives B3h 7Bh 00h; masking the channel keeps the status
    // within B0h..BFh.
    return message(uint8_t(0xB0 | (channel & 0x0F)), char(notesOff ? 123 : 121), 0);
}

void MidiOutput::silence()
{
    for (int ch = 0; ch < 16; ++ch) {
        send(silenceMessage(ch, true));
        send(silenceMessage(ch, false));
    }
}

void sendEvent(MidiOutput& out, KeyTransposer& keys, const smf::TimedEvent& ev)
{
    const int ch = ev.status & 0x0F;
    const uint8_t noteOff = uint8_t(0x80 | ch);
    const std::string_view d = ev.data;
    switch (ev.status & 0xF0) {
    // Keys go through the transposition; a note-off stops the key its
    // note-on was sent as.
    case 0x80:
        if (d.size() >= 1)
            out.send(message(noteOff, char(keys.noteOff(ch, uint8_t(dataByte(d, 0)))), d.size() >= 2 ? dataByte(d, 1) : 0));
        break;
    case 0x90:
        if (d.size() >= 2) {
            const uint8_t key = uint8_t(dataByte(d, 0));
            // A note-on with velocity 0 is a note-off. It goes through noteOff so that the
            // transposer forgets the note and the stopped key is the one that was sent.
            if (dataByte(d, 1) == 0) {
                out.send(message(noteOff, char(keys.noteOff(ch, key)), 0));
            } else {
                std::optional<uint8_t> release;
                const uint8_t sent = keys.noteOn(ch, key, &release);
                if (release)
                    out.send(message(noteOff, char(*release), 0));
                out.send(message(ev.status, char(sent), dataByte(d, 1)));
            }
        }
        break;
    case 0xA0:
        if (d.size() >= 2)
            out.send(message(ev.status, char(keys.soundingKey(ch, uint8_t(dataByte(d, 0)))), dataByte(d, 1)));
        break;
    case 0xB0:
    case 0xE0:
        if (d.size() >= 2)
            out.send(message(ev.status, dataByte(d, 0), dataByte(d, 1)));
        break;
    case 0xC0:
    case 0xD0:
        if (d.size() >= 1)
            out.send(message(ev.status, dataByte(d, 0)));
        break;
    case 0xF0:
        // A system exclusive message as a whole: F0h, its body, F7h (a
        // file's F7h escapes are not complete messages and are left out).
        if (ev.status == 0xF0) {
            std::string_view body = d;
            // The trailing F7h is dropped before framing so it is not doubled. Example: body 7Eh
            // 7Fh 09h 01h F7h is sent as F0h 7Eh 7Fh 09h 01h F7h, and an empty body sends nothing.
            if (!body.empty() && uint8_t(body.back()) == 0xF7)
                body.remove_suffix(1);
            if (!body.empty())
                out.send(std::string(1, char(0xF0)) + std::string(body) + char(0xF7));
        }
        break;
    }
}

} // namespace player
