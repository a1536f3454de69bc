// The conversion tools on any bytes: the shared reader and writer, and each
// tool's conversion as its program runs it. What a tool writes reads back
// alike through the shared reader, is framed as the program's own reader
// expects (header, the announced MTrk chunks, each ended by one End of
// Track) and plays when the source plays; the format conversions keep the
// play length, the trim never lengthens a song, and a repaired file is
// "ok" when it is checked again. Every report line names the input.
//
// Each tool keeps its conversion beside its main(); the target takes the
// conversions as they are by including the tools' sources, each in a
// namespace of its own and with its main() renamed. The headers the tools
// include are included first, here, so that none of them ends up inside
// one of those namespaces.
#include "fuzzSupport.h"

#include "../plugins/kvMidi.h"
#include "smf/playLength.h"
#include "smf/smfReader.h"

#include <algorithm>
#include <array>
#include <string>

#define main toolMain
namespace doru0zi1 {
#include "../plugins/doru0zi1.cpp"
}
namespace dero1ze0 {
#include "../plugins/dero1ze0.cpp"
}
namespace dedurara {
#include "../plugins/dedurara.cpp"
}
namespace zaruvoz {
#include "../plugins/zaruvoz.cpp"
}
#undef main

namespace {

constexpr std::string_view kInput = "in.mid";

// Every report line is the input's name and a text, ended by CR LF.
void checkReport(const kv::Report& report)
{
    std::string_view text = report.text();
    FUZZ_CHECK(!text.empty() && text.ends_with("\r\n"));
    while (!text.empty()) {
        const size_t end = text.find("\r\n");
        FUZZ_CHECK(end != std::string_view::npos);
        FUZZ_CHECK(text.starts_with(std::string(kInput) + ": ") || text.starts_with(std::string(kInput) + " "));
        text.remove_prefix(end + 2);
    }
}

kv::ToolResult run(kv::Conversion convert, std::string_view input, kv::Report& report)
{
    const kv::ToolResult result = convert(input, report);
    checkReport(report);
    FUZZ_CHECK(!(result.write && result.failed));
    FUZZ_CHECK(result.write || result.bytes.empty());
    return result;
}

// A song as the shared writer gives it reads back to the same bytes, and
// the program's own reader takes its frame: a six-byte header, then the
// announced number of MTrk chunks, each whole.
void checkWritten(std::string_view bytes)
{
    kv::MidiSong song;
    std::string error;
    FUZZ_CHECK(kv::readSong(bytes, song, error));
    FUZZ_CHECK(kv::writeSong(song) == bytes);

    smf::SmfReader reader(bytes);
    smf::SmfHeader header;
    std::string_view tag;
    FUZZ_CHECK(reader.readHeader(header, tag) && tag == "MThd" && header.headerLength == 6);
    FUZZ_CHECK(header.trackCount == song.tracks.size());
    for (int t = 0; t < header.trackCount; ++t) {
        smf::TrackChunk chunk;
        FUZZ_CHECK(reader.readTrack(chunk, tag) == smf::SmfReader::ChunkStatus::Ok);
        // Every event on its own status and one End of Track, at the end.
        uint8_t running = 0;
        smf::EventReader events(chunk.data, running);
        smf::Event ev;
        bool ended = false;
        while (events.next(ev))
            ended = ev.isEndOfTrack();
        FUZZ_CHECK(ended && events.position() == chunk.data.size());
    }
}

// A length the timing reader cannot give for a well-formed file: times
// beyond what it counts.
bool tooLong(const smf::SongTiming& timing)
{
    return timing.error.find("too long") != std::string::npos || timing.error.find("out of range") != std::string::npos;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view input = fuzzsupport::bytesOf(data, size);
    const smf::SongTiming timing = smf::readSongTiming(input);

    // The shared reader and writer: what they write reads back alike and
    // plays as long as the input.
    kv::MidiSong song;
    std::string error;
    const bool readable = kv::readSong(input, song, error);
    FUZZ_CHECK(readable == error.empty());
    if (readable) {
        const std::string written = kv::writeSong(song);
        checkWritten(written);
        if (timing.ok) {
            const smf::SongTiming again = smf::readSongTiming(written);
            FUZZ_CHECK(again.ok && again.lengthUs == timing.lengthUs);
        }
    }

    // The format conversions keep the play length.
    for (const kv::Conversion convert : {kv::Conversion(doru0zi1::convert), kv::Conversion(dero1ze0::convert)}) {
        kv::Report report{std::string(kInput)};
        const kv::ToolResult result = run(convert, input, report);
        FUZZ_CHECK(!result.write || readable);
        if (!result.write)
            continue;
        checkWritten(result.bytes);
        if (timing.ok) {
            const smf::SongTiming converted = smf::readSongTiming(result.bytes);
            FUZZ_CHECK(converted.ok && converted.lengthUs == timing.lengthUs);
        }
    }

    // The trim: the song starts with its first note and is no longer.
    {
        kv::Report report{std::string(kInput)};
        const kv::ToolResult result = run(dedurara::convert, input, report);
        FUZZ_CHECK(!result.write || readable);
        if (result.write) {
            checkWritten(result.bytes);
            kv::MidiSong trimmed;
            FUZZ_CHECK(kv::readSong(result.bytes, trimmed, error));
            const kv::MidiTrack all = kv::mergeTracks(trimmed);
            const auto firstNote = std::find_if(all.events.begin(), all.events.end(),
                                                [](const kv::MidiEvent& e) { return e.isNoteOn(); });
            FUZZ_CHECK(firstNote != all.events.end() && firstNote->tick == 0);
            if (timing.ok) {
                const smf::SongTiming after = smf::readSongTiming(result.bytes);
                FUZZ_CHECK(after.ok && after.lengthUs <= timing.lengthUs);
            }
        }
    }

    // The repair: its file is one the timing reader takes (or a format 2
    // file, which it reads but does not play) and needs no repair again.
    {
        kv::Report report{std::string(kInput)};
        const kv::ToolResult result = run(zaruvoz::repair, input, report);
        const bool ok = report.text() == std::string(kInput) + " is ok\r\n";
        // What the repair calls ok, the other tools can read.
        FUZZ_CHECK(!ok || readable);
        if (result.write) {
            checkWritten(result.bytes);
            const smf::SongTiming repaired = smf::readSongTiming(result.bytes);
            FUZZ_CHECK(repaired.ok || repaired.header.format == 2 || tooLong(repaired));
            kv::Report again{std::string(kInput)};
            const kv::ToolResult second = run(zaruvoz::repair, result.bytes, again);
            FUZZ_CHECK(again.text() == std::string(kInput) + " is ok\r\n" && !second.write);
        }
    }
    return 0;
}
