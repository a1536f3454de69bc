// doru0zi1 INPUT OUTPUT: a format 0 file becomes a format 1 file with a
// conductor track (tempo, time and key signatures, every other meta event
// and system exclusive message) followed by one track per channel used,
// in channel order. Every event keeps its absolute time and, within its new
// track, its order; every track ends where the song ends, so the play
// length stays the same.
#include "kvMidi.h"

#include <array>

namespace {

kv::ToolResult convert(std::string_view input, kv::Report& report)
{
    kv::ToolResult result;
    kv::MidiSong song;
    std::string error;
    if (!kv::readSong(input, song, error)) {
        report.line(error + "; nothing converted (zaruvoz can repair it)");
        result.failed = true;
        return result;
    }
    if (song.format != 0) {
        report.line("is a format " + std::to_string(song.format)
                    + " file; only format 0 files are converted to format 1");
        result.failed = true;
        return result;
    }
    // A format 0 file is one song even when it holds several tracks.
    const kv::MidiTrack all = kv::mergeTracks(song);
    kv::MidiTrack conductor;
    std::array<kv::MidiTrack, 16> channels;
    for (const kv::MidiEvent& e : all.events)
        (e.isChannel() ? channels[size_t(e.channel())] : conductor).events.push_back(e);

    kv::MidiSong out;
    out.format = 1;
    out.divisionHigh = song.divisionHigh;
    out.divisionLow = song.divisionLow;
    out.otherChunks = song.otherChunks;
    out.tracks.push_back(std::move(conductor));
    for (kv::MidiTrack& t : channels)
        if (!t.events.empty())
            out.tracks.push_back(std::move(t));
    for (kv::MidiTrack& t : out.tracks)
        t.endTick = all.endTick;

    report.line("converted from format 0 to format 1: a conductor track and "
                + std::to_string(out.tracks.size() - 1) + " channel tracks");
    result.write = true;
    result.bytes = kv::writeSong(out);
    return result;
}

} // namespace

int main(int argc, char** argv)
{
    return kv::runTool(argc, argv, "doru0zi1", convert);
}
