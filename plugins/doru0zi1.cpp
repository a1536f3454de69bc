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
    kv::MidiSong song;
    if (!kv::readInput(input, song, report, "nothing converted")
        || !kv::formatIs(song, 0, report, "converted to format 1"))
        return kv::ToolResult::failure();

    // A format 0 file is one song even when it holds several tracks.
    const kv::MidiTrack all = kv::mergeTracks(song);
    kv::MidiTrack conductor;
    std::array<kv::MidiTrack, 16> channels;
    for (const kv::MidiEvent& e : all.events)
        (e.isChannel() ? channels[size_t(e.channel())] : conductor).events.push_back(e);

    kv::MidiSong out = kv::songLike(song, 1);
    out.tracks.push_back(std::move(conductor));
    for (kv::MidiTrack& t : channels)
        if (!t.events.empty())
            out.tracks.push_back(std::move(t));
    for (kv::MidiTrack& t : out.tracks)
        t.endTick = all.endTick;

    report.line("converted from format 0 to format 1: a conductor track and "
                + std::to_string(out.tracks.size() - 1) + " channel tracks");
    return kv::ToolResult::written(kv::writeSong(out));
}

} // namespace

int main(int argc, char** argv)
{
    return kv::runTool(argc, argv, "doru0zi1", convert);
}
