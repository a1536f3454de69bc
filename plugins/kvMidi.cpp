/*
 * Reads a Standard MIDI File into a MidiSong whose events carry absolute ticks, writes such a song
 * back as file bytes, and runs the command-line tools built on them. runTool reads the input,
 * passes its bytes to the tool's conversion, writes the output atomically only when the result
 * asks for it, and prints the report either way. readSong carries one running status through all
 * tracks and keeps chunks of other types, which writeSong appends after the tracks. writeSong
 * rebuilds delta times from the absolute ticks and gives every track a new End of Track.
 */
#include "kvMidi.h"

#include "common/fileSystem.h"
#include "common/fsPath.h"
#include "smf/smfReader.h"

#include <algorithm>
#include <cstdio>

namespace kv {

namespace {

// Ticks beyond this cannot be timed by the program's reader; a file that
// needs them is not a song.
constexpr double kMaxTick = 4503599627370496.0;   // 2^52

std::string be32Bytes(uint32_t v)
{
    // Big-endian; each char keeps the low eight bits of its shift, so 6 becomes 00 00 00 06.
    return {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
}

std::string be16Bytes(uint16_t v)
{
    return {char(v >> 8), char(v)};
}

int channelDataBytes(uint8_t status)
{
    const uint8_t kind = status & 0xF0;
    // Program change (Cn) and channel pressure (Dn) take one data byte; every other channel
    // message takes two.
    return kind == 0xC0 || kind == 0xD0 ? 1 : 2;
}

// Steps over the chunks of other types at the reader's position, keeping
// each whole for the song that is written.
void keepForeignChunks(smf::SmfReader& reader, MidiSong& song)
{
    std::vector<std::string_view> chunks;
    reader.skipForeignChunks(&chunks);
    song.otherChunks.insert(song.otherChunks.end(), chunks.begin(), chunks.end());
}

// Ticks are summed in a double, so a long run of large deltas cannot wrap around. Below 2^52 a
// double holds every integer exactly, so the tick cast to uint64_t is exact.
bool readTrack(std::string_view data, uint8_t& runningStatus, MidiTrack& track, int number, std::string& error)
{
    smf::EventReader reader(data, runningStatus);
    smf::Event ev;
    double tick = 0;
    while (reader.next(ev)) {
        tick += ev.delta;
        if (tick >= kMaxTick) {
            error = "the times in track " + std::to_string(number) + " are out of range";
            return false;
        }
        if (ev.isEndOfTrack() || ev.status < 0x80)
            continue;   // End of Track is written anew; a data byte without any status is nothing
        MidiEvent out;
        out.tick = uint64_t(tick);
        out.status = ev.status;
        out.metaType = ev.metaType;
        out.data.assign(ev.data);
        // A channel message cut off by the end of the track cannot be kept:
        // written whole it would swallow the End of Track that follows it.
        if (out.isChannel() && int(out.data.size()) < channelDataBytes(out.status))
            continue;
        track.events.push_back(std::move(out));
    }
    // The End of Track's own delta is included, so silence after the last event survives a
    // rewrite.
    track.endTick = uint64_t(tick);
    return true;
}

} // namespace

std::string vlqBytes(uint64_t value)
{
    // Seven bits per byte, most significant group first, with 0x80 on every byte but the last. For
    // example, 200 = 1*128 + 72 gives 0x81 0x48, and 0 gives a single 0x00.
    std::string out(1, char(value & 0x7F));
    while (value >>= 7)
        out.insert(out.begin(), char(0x80 | (value & 0x7F)));
    return out;
}

bool readSong(std::string_view file, MidiSong& song, std::string& error)
{
    song = MidiSong{};
    smf::SmfReader reader(file);
    smf::SmfHeader header;
    std::string_view tag;
    const bool headerRead = reader.readHeader(header, tag);
    // A missing MThd tag, or fewer than the 14 header bytes consumed, means the input is not MIDI
    // at all. An MThd header that readHeader still rejects is reported as damaged instead.
    if (tag != "MThd" || reader.position() < 14) {
        error = "is not a Standard MIDI File (it does not begin with an MThd header)";
        return false;
    }
    if (!headerRead) {
        error = "has a damaged header (declared length " + std::to_string(header.headerLength) + ")";
        return false;
    }
    song.format = header.format;
    song.divisionHigh = header.divisionHigh;
    song.divisionLow = header.divisionLow;

    uint8_t runningStatus = 0;   // carried from track to track, as the program reads
    // Exactly the announced number of tracks is read; MTrk chunks beyond that count are neither
    // read nor kept.
    while (song.tracks.size() < header.trackCount) {
        const int number = int(song.tracks.size()) + 1;
        // Chunks of other types are kept.
        keepForeignChunks(reader, song);
        // Fewer than 8 bytes cannot hold a chunk tag and its length.
        if (reader.remaining() < 8) {
            error = "ends before track " + std::to_string(number) + " (the header announces "
                + std::to_string(header.trackCount) + " tracks)";
            return false;
        }
        smf::TrackChunk chunk;
        switch (reader.readTrack(chunk, tag)) {
        case smf::SmfReader::ChunkStatus::Ok:
            break;
        case smf::SmfReader::ChunkStatus::BadTag:
            error = "has a damaged chunk header before track " + std::to_string(number);
            return false;
        case smf::SmfReader::ChunkStatus::Truncated:
            error = "ends inside track " + std::to_string(number) + " (shorter than its declared length)";
            return false;
        }
        MidiTrack track;
        if (!readTrack(chunk.data, runningStatus, track, number, error))
            return false;
        song.tracks.push_back(std::move(track));
    }
    // Chunks of other kinds after the last track are kept; stray bytes are not.
    keepForeignChunks(reader, song);
    return true;
}

std::string writeSong(const MidiSong& song)
{
    // The header always declares length 6, so extra header bytes in the source are dropped. The
    // track count comes from the tracks vector, cut to 16 bits.
    std::string out = "MThd" + be32Bytes(6) + be16Bytes(song.format) + be16Bytes(uint16_t(song.tracks.size()))
        + char(song.divisionHigh) + char(song.divisionLow);
    for (const MidiTrack& track : song.tracks) {
        std::vector<const MidiEvent*> events;
        events.reserve(track.events.size());
        for (const MidiEvent& e : track.events)
            events.push_back(&e);
        // A stable sort by tick keeps the given order at equal ticks and makes every delta
        // non-negative.
        std::stable_sort(events.begin(), events.end(),
                         [](const MidiEvent* a, const MidiEvent* b) { return a->tick < b->tick; });
        std::string body;
        uint64_t last = 0;
        for (const MidiEvent* e : events) {
            body += vlqBytes(e->tick - last);
            last = e->tick;
            // The status is written on every event: the output never relies on running status.
            body += char(e->status);
            if (e->isMeta()) {
                body += char(e->metaType);
                body += vlqBytes(e->data.size());
            } else if (e->status == 0xF0 || e->status == 0xF7) {
                body += vlqBytes(e->data.size());
            }
            body += e->data;
        }
        // The End of Track lands at endTick, or right after the last event when an event lies
        // later than endTick.
        body += vlqBytes(std::max(track.endTick, last) - last);
        body += "\xFF\x2F";
        body += '\0';
        out += "MTrk" + be32Bytes(uint32_t(body.size())) + body;
    }
    for (const std::string& chunk : song.otherChunks)
        out += chunk;
    return out;
}

bool readInput(std::string_view input, MidiSong& song, Report& report, const char* nothingDone)
{
    std::string error;
    if (readSong(input, song, error))
        return true;
    // readSong's reason, then the tool's own phrase, such as "; nothing converted".
    report.line(error + "; " + nothingDone + " (zaruvoz can repair it)");
    return false;
}

bool formatIs(const MidiSong& song, uint16_t wanted, Report& report, const char* conversion)
{
    if (song.format == wanted)
        return true;
    report.line("is a format " + std::to_string(song.format) + " file; only format " + std::to_string(wanted)
                + " files are " + conversion);
    return false;
}

// Copies the division and the foreign chunks but no tracks.
MidiSong songLike(const MidiSong& like, uint16_t format)
{
    MidiSong song;
    song.format = format;
    song.divisionHigh = like.divisionHigh;
    song.divisionLow = like.divisionLow;
    song.otherChunks = like.otherChunks;
    return song;
}

MidiTrack mergeTracks(const MidiSong& song)
{
    MidiTrack merged;
    for (const MidiTrack& track : song.tracks) {
        merged.events.insert(merged.events.end(), track.events.begin(), track.events.end());
        // The merged track ends where the longest track ends.
        merged.endTick = std::max(merged.endTick, track.endTick);
    }
    // Equal times keep track order, then their order inside the track.
    std::stable_sort(merged.events.begin(), merged.events.end(),
                     [](const MidiEvent& a, const MidiEvent& b) { return a.tick < b.tick; });
    return merged;
}

int runTool(int argc, char** argv, const char* toolName, Conversion convert)
{
    if (argc != 3) {
        std::fprintf(stderr, "Usage: %s INPUT OUTPUT\n", toolName);
        // Exit code 2 means wrong usage, 1 a failed read, conversion or write, and 0 success.
        return 2;
    }
    const std::string inputName = argv[1];
    Report report(inputName);
    ToolResult result;
    const fsys::ReadResult input = fsys::readFile(fsys::fromNativePath(inputName));
    if (!input.ok()) {
        report.line("cannot be read: " + input.message.toStdString());
        result.failed = true;
    } else {
        result = convert(input.bytes, report);
    }
    if (result.write) {
        const QString failure = fsys::writeFileAtomic(fsys::fromNativePath(argv[2]), result.bytes);
        if (!failure.isEmpty()) {
            report.line(failure.toStdString());
            result.failed = true;
        }
    }
    // The report goes to stdout even when the tool fails.
    std::fwrite(report.text().data(), 1, report.text().size(), stdout);
    return result.failed ? 1 : 0;
}

} // namespace kv
