// dero1ze0 INPUT OUTPUT: a format 1 file becomes a format 0 file: all
// tracks merged by absolute time into one (events at equal times keep the
// order of their tracks), with one End of Track where the song ends.
#include "kvMidi.h"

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
    if (song.format != 1) {
        report.line("is a format " + std::to_string(song.format)
                    + " file; only format 1 files are converted to format 0");
        result.failed = true;
        return result;
    }
    kv::MidiSong out;
    out.format = 0;
    out.divisionHigh = song.divisionHigh;
    out.divisionLow = song.divisionLow;
    out.otherChunks = song.otherChunks;
    out.tracks.push_back(kv::mergeTracks(song));

    report.line("converted from format 1 to format 0: " + std::to_string(song.tracks.size())
                + " tracks merged into one");
    result.write = true;
    result.bytes = kv::writeSong(out);
    return result;
}

} // namespace

int main(int argc, char** argv)
{
    return kv::runTool(argc, argv, "dero1ze0", convert);
}
