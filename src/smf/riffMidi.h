// RIFF MIDI files (".rmi"): a Standard MIDI File carried in the "data"
// chunk of a RIFF form of type "RMID", often beside INFO chunks of names
// and copyright. The file loaders take the Standard MIDI File out of its
// wrapper, so every reader sees the song as in a ".mid" file.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace smf {

enum class RiffWrapping {
    None,       // not a RIFF MIDI file (a Standard MIDI File, anything else, or
                // a RIFF MIDI form whose data chunk holds no "MThd" header)
    Whole,      // the data chunk lies whole in the file
    CutShort,   // the file ends inside the data chunk: what it holds is taken
    NoData,     // a RIFF MIDI form without a data chunk
};

struct RiffMidi {
    RiffWrapping wrapping = RiffWrapping::None;
    size_t offset = 0;     // where the Standard MIDI File begins in the file
    size_t length = 0;     // its bytes (those the file holds)
};

// True when `head` begins a RIFF form of type "RMID" (12 bytes are enough).
bool looksLikeRiffMidi(std::string_view head);

// Finds the Standard MIDI File in a RIFF MIDI file. A RIFF form of another
// type (a WAVE file, say) is no RIFF MIDI file: wrapping None.
RiffMidi findRiffMidiData(std::string_view file);

// Replaces a RIFF MIDI file's bytes by the Standard MIDI File inside; other
// files are left as they are. Returns the wrapping found.
RiffWrapping unwrapRiffMidi(std::string& bytes);

// A sentence for reports: what the wrapping means for the song read;
// empty for None.
std::string riffWrappingText(RiffWrapping wrapping);

} // namespace smf
