// What the four conversion tools share: a song held as tracks of events at
// absolute times, read from and written to Standard MIDI File bytes, and
// the frame of a tool program (arguments, report lines, output file).
//
// Reading follows the program's own reading rules (smf/smfReader.h), so a
// converted file has the play length the program computes for the source.
// Writing gives every event its own status byte (no running status) and
// every track one End of Track, so that any reader takes the result alike.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kv {

struct MidiEvent {
    uint64_t tick = 0;        // absolute time in ticks
    uint8_t status = 0;       // 80h..EFh channel message, F0h/F7h system exclusive, FFh meta
    uint8_t metaType = 0;     // for status FFh
    std::string data;         // data bytes (channel data, system exclusive or meta payload)

    bool isMeta() const { return status == 0xFF; }
    bool isChannel() const { return status >= 0x80 && status < 0xF0; }
    int channel() const { return status & 0x0F; }
    bool isNoteOn() const { return (status & 0xF0) == 0x90 && data.size() == 2 && data[1] != 0; }
    bool isNoteOff() const
    {
        return data.size() == 2 && ((status & 0xF0) == 0x80 || ((status & 0xF0) == 0x90 && data[1] == 0));
    }
};

struct MidiTrack {
    std::vector<MidiEvent> events;   // in time order; End of Track not included
    uint64_t endTick = 0;            // where the track's End of Track stands
};

struct MidiSong {
    uint16_t format = 1;
    uint8_t divisionHigh = 0;
    uint8_t divisionLow = 96;
    std::vector<MidiTrack> tracks;
    std::vector<std::string> otherChunks;   // chunks other than MTrk, whole, kept as they were
};

// A tool's messages, each line ended by CR LF. Lines begin with the input's
// name followed by ": "; phrases are the input's name, a blank and the text
// ("temp1.mid is ok").
class Report {
public:
    explicit Report(std::string inputName) : m_name(std::move(inputName)) {}
    void line(std::string_view text) { m_text += m_name + ": " + std::string(text) + "\r\n"; }
    void phrase(std::string_view text) { m_text += m_name + " " + std::string(text) + "\r\n"; }
    const std::string& text() const { return m_text; }
private:
    std::string m_name;
    std::string m_text;
};

// Reads a well-formed file: "MThd" header (its declared length honoured),
// then the announced number of MTrk chunks; chunks of other kinds are kept
// aside. Events are read by the full grammar with running status carried
// over as the program's reader does. False with a reason (a sentence
// without the file name) when the file is not a readable MIDI file.
bool readSong(std::string_view file, MidiSong& song, std::string& error);

// The file bytes: header with the song's format, track count and division,
// the tracks, then the other chunks.
std::string writeSong(const MidiSong& song);

// Reads a tool's input; when it is not a readable MIDI file, reports why,
// followed by `nothingDone` ("nothing converted"), and returns false.
bool readInput(std::string_view input, MidiSong& song, Report& report, const char* nothingDone);

// True when the song has the format `wanted`; otherwise reports "is a
// format N file; only format <wanted> files are <conversion>".
bool formatIs(const MidiSong& song, uint16_t wanted, Report& report, const char* conversion);

// A song without tracks of `format`, with the division and the other
// chunks of `like`.
MidiSong songLike(const MidiSong& like, uint16_t format);

// All tracks as one, in time order: events at equal times keep the order
// of their tracks, then their order inside the track. The End of Track
// stands at the latest end of any track.
MidiTrack mergeTracks(const MidiSong& song);

// Variable-length quantity of any size.
std::string vlqBytes(uint64_t value);

// What a conversion makes of the input bytes: the output file's bytes, or
// no file (the report says why: nothing to do, or a failure).
struct ToolResult {
    bool write = false;
    bool failed = false;
    std::string bytes;

    static ToolResult failure() { return {false, true, {}}; }
    static ToolResult written(std::string bytes) { return {true, false, std::move(bytes)}; }
};
using Conversion = ToolResult (*)(std::string_view input, Report& report);

// The whole program: checks the two file names, reads the input, runs the
// conversion, prints the report on standard output and writes the output
// file. Exit status 0 when the conversion ran (with or without an output
// file: "is ok" writes none), 1 when it failed, 2 on wrong arguments.
int runTool(int argc, char** argv, const char* toolName, Conversion convert);

} // namespace kv
