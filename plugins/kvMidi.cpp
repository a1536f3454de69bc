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
    return {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
}

std::string be16Bytes(uint16_t v)
{
    return {char(v >> 8), char(v)};
}

int channelDataBytes(uint8_t status)
{
    const uint8_t kind = status & 0xF0;
    return kind == 0xC0 || kind == 0xD0 ? 1 : 2;
}

bool printableTag(std::string_view tag)
{
    return tag.size() == 4 && std::all_of(tag.begin(), tag.end(), [](char c) { return c >= 0x20 && c < 0x7F; });
}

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
    track.endTick = uint64_t(tick);
    return true;
}

} // namespace

std::string vlqBytes(uint64_t value)
{
    std::string out(1, char(value & 0x7F));
    while (value >>= 7)
        out.insert(out.begin(), char(0x80 | (value & 0x7F)));
    return out;
}

bool readSong(std::string_view file, MidiSong& song, std::string& error)
{
    song = MidiSong{};
    if (file.size() < 14 || file.substr(0, 4) != "MThd") {
        error = "is not a Standard MIDI File (it does not begin with an MThd header)";
        return false;
    }
    const uint32_t headerLength = smf::be32(file.substr(4, 4));
    if (headerLength < 6 || headerLength > file.size() - 8) {
        error = "has a damaged header (declared length " + std::to_string(headerLength) + ")";
        return false;
    }
    song.format = smf::be16(file.substr(8, 2));
    const uint16_t trackCount = smf::be16(file.substr(10, 2));
    song.divisionHigh = uint8_t(file[12]);
    song.divisionLow = uint8_t(file[13]);

    size_t pos = 8 + size_t(headerLength);
    uint8_t runningStatus = 0;   // carried from track to track, as the program reads
    while (song.tracks.size() < trackCount) {
        const int number = int(song.tracks.size()) + 1;
        if (file.size() - pos < 8) {
            error = "ends before track " + std::to_string(number) + " (the header announces "
                + std::to_string(trackCount) + " tracks)";
            return false;
        }
        const std::string_view tag = file.substr(pos, 4);
        const uint32_t length = smf::be32(file.substr(pos + 4, 4));
        if (length > file.size() - pos - 8) {
            error = "ends inside track " + std::to_string(number) + " (shorter than its declared length)";
            return false;
        }
        const std::string_view chunk = file.substr(pos, 8 + size_t(length));
        pos += chunk.size();
        if (tag != "MTrk") {
            if (!printableTag(tag)) {
                error = "has a damaged chunk header before track " + std::to_string(number);
                return false;
            }
            song.otherChunks.emplace_back(chunk);
            continue;
        }
        MidiTrack track;
        if (!readTrack(chunk.substr(8), runningStatus, track, number, error))
            return false;
        song.tracks.push_back(std::move(track));
    }
    // Chunks of other kinds after the last track are kept; stray bytes are not.
    while (file.size() - pos >= 8 && printableTag(file.substr(pos, 4))) {
        const uint32_t length = smf::be32(file.substr(pos + 4, 4));
        if (length > file.size() - pos - 8)
            break;
        song.otherChunks.emplace_back(file.substr(pos, 8 + size_t(length)));
        pos += 8 + size_t(length);
    }
    return true;
}

std::string writeSong(const MidiSong& song)
{
    std::string out = "MThd" + be32Bytes(6) + be16Bytes(song.format) + be16Bytes(uint16_t(song.tracks.size()))
        + char(song.divisionHigh) + char(song.divisionLow);
    for (const MidiTrack& track : song.tracks) {
        std::vector<const MidiEvent*> events;
        events.reserve(track.events.size());
        for (const MidiEvent& e : track.events)
            events.push_back(&e);
        std::stable_sort(events.begin(), events.end(),
                         [](const MidiEvent* a, const MidiEvent* b) { return a->tick < b->tick; });
        std::string body;
        uint64_t last = 0;
        for (const MidiEvent* e : events) {
            body += vlqBytes(e->tick - last);
            last = e->tick;
            body += char(e->status);
            if (e->isMeta()) {
                body += char(e->metaType);
                body += vlqBytes(e->data.size());
            } else if (e->status == 0xF0 || e->status == 0xF7) {
                body += vlqBytes(e->data.size());
            }
            body += e->data;
        }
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
    std::fwrite(report.text().data(), 1, report.text().size(), stdout);
    return result.failed ? 1 : 0;
}

} // namespace kv
