#include "smf/riffMidi.h"

#include <algorithm>
#include <cstdint>

namespace smf {

namespace {

// RIFF numbers are little-endian, unlike those of a Standard MIDI File.
uint32_t le32(std::string_view b)
{
    return uint32_t(uint8_t(b[0])) | uint32_t(uint8_t(b[1])) << 8 | uint32_t(uint8_t(b[2])) << 16
        | uint32_t(uint8_t(b[3])) << 24;
}

} // namespace

bool looksLikeRiffMidi(std::string_view head)
{
    return head.size() >= 12 && head.substr(0, 4) == "RIFF" && head.substr(8, 4) == "RMID";
}

RiffMidi findRiffMidiData(std::string_view file)
{
    RiffMidi found;
    if (!looksLikeRiffMidi(file))
        return found;
    found.wrapping = RiffWrapping::NoData;
    // The chunks of the form follow its type; each is a tag, a length and
    // the data, padded to an even size. The form's own length is not
    // trusted: writers get it wrong, and the file's end is the real limit.
    size_t pos = 12;
    while (file.size() - pos >= 8) {
        const std::string_view tag = file.substr(pos, 4);
        const uint64_t length = le32(file.substr(pos + 4, 4));
        const size_t start = pos + 8;
        const size_t available = file.size() - start;
        if (tag == "data") {
            // Data that is no Standard MIDI File is left in its wrapper,
            // for the readers to report as the damage it is.
            if (file.substr(start, 4) != "MThd")
                return RiffMidi{};
            found.offset = start;
            found.length = size_t(std::min<uint64_t>(length, available));
            found.wrapping = length > available ? RiffWrapping::CutShort : RiffWrapping::Whole;
            return found;
        }
        if (length + (length & 1) >= available)
            break;
        pos = start + size_t(length + (length & 1));
    }
    return found;
}

RiffWrapping unwrapRiffMidi(std::string& bytes)
{
    const RiffMidi found = findRiffMidiData(bytes);
    if (found.wrapping == RiffWrapping::None)
        return found.wrapping;
    // In place: no second copy of a large song.
    bytes.erase(0, found.offset);
    bytes.resize(found.length);
    return found.wrapping;
}

std::string riffWrappingText(RiffWrapping wrapping)
{
    switch (wrapping) {
    case RiffWrapping::None:
        return {};
    case RiffWrapping::Whole:
        return "RIFF-wrapped MIDI file (RMID): the Standard MIDI File of its data chunk is read.";
    case RiffWrapping::CutShort:
        return "RIFF-wrapped MIDI file (RMID): its data chunk is cut short; the part the file holds is read.";
    case RiffWrapping::NoData:
        return "RIFF-wrapped MIDI file (RMID) without a data chunk: it holds no Standard MIDI File.";
    }
    return {};
}

} // namespace smf
