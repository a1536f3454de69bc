// The MIDI-text listing: a Standard MIDI File written out as readable text,
// the header first and then, track by track, every event with its absolute
// time in ticks and a description ("Note  C3 On , V = 100 on Ch.1").
//
// The listing is bytes: Windows-1252, CR LF line ends, with the texts of
// the MIDI file (names, lyrics) copied byte for byte.
#pragma once

#include "common/progress.h"

#include <string>
#include <string_view>

namespace miditext {

// What the information pane shows when the file is not a MIDI file.
inline constexpr std::string_view kNotMidiText = "This is NO midifile !";

struct Listing {
    std::string text;
    // The header chunk is missing or unusable ("Error in File Header !" or
    // "Wrong file type !" ends the listing).
    bool notMidi = false;
    // The file ends before all the tracks its header announces: what the
    // listing's last line says, in words; empty for a whole file.
    std::string endedEarly;
};

// Lists a whole file held in memory. `pathLine` is the listing's first
// line: the file's full path as file-system bytes. Progress: range = file
// size + 1; the value counts 8 bytes per chunk header and each event's
// bytes.
Listing midiTextListing(std::string_view file, std::string_view pathLine, Progress& progress);

} // namespace miditext
