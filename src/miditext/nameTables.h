// The names the MIDI-text listing gives to numbers: programs, drum notes on
// channel 10, controllers, manufacturer IDs of system-exclusive and
// sequencer-specific data, and key signatures. The wordings are the
// listing's own (a few programs differ from the usual General MIDI names,
// "Close Hi-Hat", "Modulation MSB" without a comma) and must stay as they
// are: users compare listings made years apart.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace miditext {

// Index = program number, drum note, controller number (0 to 127).
using NameTable = std::array<std::string, 128>;
extern const NameTable ProgramNames;
// Notes 27 to 87 are named; the others read "Undefined rhythm sound (n)".
extern const NameTable DrumNames;
// Unnamed controllers read "Controller n"; 120 to 127 are the channel-mode
// messages, listed without a value.
extern const NameTable ControllerNames;

// The entry for any byte: a byte of 128 or more (a data byte in a damaged
// file) gets the table's own unnamed form, and a program its bare number.
const std::string& programName(uint8_t program);
const std::string& drumName(uint8_t note);
const std::string& controllerName(uint8_t controller);

// Manufacturer IDs as uppercase hexadecimal without leading zeros: one-byte
// IDs as one number ("41"), three-byte IDs as three numbers separated by
// blanks ("0 0 41").
struct ManufacturerName {
    std::string_view key;
    std::string_view name;
};
extern const std::span<const ManufacturerName> ManufacturerNames;

// Takes the manufacturer ID off the front of `data` and returns
// "Manufacturer ID: " + the maker's name (or the ID's key when unlisted).
// The universal and non-commercial IDs (7Dh to 7Fh) give an empty text and
// stay in the data. A three-byte ID cut short by the end of the data takes
// the bytes there are; empty data gives an empty text.
std::string manufacturerText(std::string_view& data);

// Appends "Key signature: " + key + " " + mode for the two data bytes of a
// Key Signature meta event (sharps or flats as a signed byte, then the
// mode: 0 Major, 1 Minor, any other value as its number); a minor key is
// named by its own tonic (three flats: C Minor). A count outside
// seven flats to seven sharps gives the key "Unknown". `data` must hold at
// least two bytes.
void keySignatureText(std::string_view data, std::string& line);

} // namespace miditext
