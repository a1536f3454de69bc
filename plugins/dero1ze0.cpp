// dero1ze0 INPUT OUTPUT: a format 1 file becomes a format 0 file: all
// tracks merged by absolute time into one (events at equal times keep the
// order of their tracks), with one End of Track where the song ends.
#include "kvMidi.h"

namespace {

kv::ToolResult convert(std::string_view input, kv::Report& report)
{
    kv::MidiSong song;
    if (!kv::readInput(input, song, report, "nothing converted")
        || !kv::formatIs(song, 1, report, "converted to format 0"))
        return kv::ToolResult::failure();

    kv::MidiSong out = kv::songLike(song, 0);
    out.tracks.push_back(kv::mergeTracks(song));
    report.line("converted from format 1 to format 0: " + std::to_string(song.tracks.size())
                + " tracks merged into one");
    return kv::ToolResult::written(kv::writeSong(out));
}

} // namespace

int main(int argc, char** argv)
{
    return kv::runTool(argc, argv, "dero1ze0", convert);
}
