#include "miditext/midiTextListing.h"

#include "common/numberText.h"
#include "miditext/nameTables.h"
#include "smf/smfReader.h"

#include <charconv>
#include <cmath>
#include <cstdint>

namespace miditext {

namespace {

constexpr std::string_view kCrLf = "\r\n";
constexpr std::string_view kUnidentifiedEvent = "??? Un-identified MIDI event ???";
constexpr std::string_view kKaraokeIdentifier = "@KMIDI KARAOKE";
// Note names by pitch class, two characters each; naturals carry a leading blank.
constexpr std::string_view kNoteNames = " CC# DD# E FF# GG# AA# B";

void putNumber(std::string& out, int64_t value)
{
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof buf, value);
    out.append(buf, r.ptr);
}

void putByte(std::string& out, std::string_view data, size_t index)
{
    putNumber(out, uint8_t(data[index]));
}

void putHexByte(std::string& out, uint8_t b)
{
    static constexpr std::string_view digits = "0123456789ABCDEF";
    out += digits[b >> 4];
    out += digits[b & 15];
}

// The time column: the tick count right-aligned in nine characters and
// " | ", so that "|" stands under the column header's. A longer count
// widens its own line only. Counts beyond 64 bits (only a damaged file's
// overlong delta times reach them) are written in exponent form, with the
// digits that identify the value: in full they would run to hundreds of
// digits on every later line of the track.
void putTime(std::string& out, double ticks)
{
    char buf[64];
    const auto r = ticks < 9e18 ? std::to_chars(buf, buf + sizeof buf, uint64_t(ticks))
                                : std::to_chars(buf, buf + sizeof buf, ticks, std::chars_format::scientific);
    const size_t n = size_t(r.ptr - buf);
    if (n < 9)
        out.append(9 - n, ' ');
    out.append(buf, n);
    out += " | ";
}

// What one run carries from event to event and track to track.
struct RunState {
    int track = 0;          // 1-based number of the track being listed
    bool karaoke = false;   // switched on by "@KMIDI KARAOKE" for the rest of the file
};

// ---- Channel messages --------------------------------------------------------

void putChannel(std::string& out, int channel)
{
    out += " on Ch.";
    putNumber(out, channel);
}

void putNote(std::string& out, uint8_t note)
{
    out.append(kNoteNames.substr(size_t(note % 12) * 2, 2));
    putNumber(out, note / 12 - 2);
}

void putController(std::string& out, uint8_t controller, uint8_t value, int channel)
{
    if (controller == 10) {
        out += "Pan = ";
        if (value == 64) {
            out += "Centered";
        } else if (value < 64) {
            out += "Left:";
            putNumber(out, 64 - value);
        } else {
            out += "Right:";
            putNumber(out, value - 64);
        }
    } else if (controller >= 120 && controller < 128) {
        out += ControllerNames[controller];   // channel mode: no value
    } else {
        out += controllerName(controller);
        out += " = ";
        putNumber(out, value);
    }
    putChannel(out, channel);
}

void channelMessageText(std::string& out, uint8_t status, std::string_view data)
{
    const uint8_t kind = status & 0xF0;
    const size_t needed = (kind == 0xC0 || kind == 0xD0) ? 1 : 2;
    if (data.size() < needed) {   // cut off by the end of the track data
        out += kUnidentifiedEvent;
        return;
    }
    const int channel = (status & 0x0F) + 1;
    const uint8_t d1 = uint8_t(data[0]);
    const uint8_t d2 = needed == 2 ? uint8_t(data[1]) : 0;
    switch (kind) {
    case 0x80:
        if (channel == 10) {
            out += drumName(d1);
            out += "Off, V = ";
            putNumber(out, d2);
        } else {
            out += "Note ";
            putNote(out, d1);
            out += " Off";
        }
        break;
    case 0x90:
        if (channel == 10) {
            out += drumName(d1);
        } else {
            out += "Note ";
            putNote(out, d1);
            out += ' ';
        }
        out += "On , V = ";
        putNumber(out, d2);
        break;
    case 0xA0:
        out += "Polyphonic Aftertouch for Note ";
        putNumber(out, d1);
        out += " = ";
        putNumber(out, d2);
        break;
    case 0xB0:
        putController(out, d1, d2, channel);
        return;
    case 0xC0:
        out += "Program Change = ";
        out += programName(d1);
        break;
    case 0xD0:
        out += "Channel Aftertouch = ";
        putNumber(out, d1);
        break;
    case 0xE0:
        out += "Pitch Change = ";
        putNumber(out, d2 * 128 + d1 - 8192);
        break;
    }
    putChannel(out, channel);
}

// ---- System exclusive ------------------------------------------------------------

void sysexText(std::string& out, bool special, std::string_view data)
{
    out += special ? "Special System Exclusive data : " : "System Exclusive data : ";
    out += manufacturerText(data);
    out += " (";
    putNumber(out, int64_t(data.size()));
    if (special) {
        out += " data bytes)";
        return;
    }
    out += " data bytes:";
    const size_t shown = std::min<size_t>(data.size(), 16);
    for (size_t i = 0; i < shown; ++i) {
        out += ' ';
        putHexByte(out, uint8_t(data[i]));
    }
    if (data.size() > 16)
        out += "...";
    out += ')';
}

// ---- Meta events ----------------------------------------------------------------

// Set Tempo: beats per minute truncated to one decimal, shortest form
// ("120", "117.6"). A tempo of 0 microseconds is listed as 0 BPM.
void tempoText(std::string& out, std::string_view data)
{
    const uint32_t us = uint32_t(uint8_t(data[0])) << 16 | uint32_t(uint8_t(data[1])) << 8
        | uint32_t(uint8_t(data[2]));
    const uint32_t tenths = us == 0 ? 0 : 600000000u / us;
    out += "Set tempo: ";
    putNumber(out, tenths / 10);
    if (tenths % 10) {
        out += '.';
        putNumber(out, tenths % 10);
    }
    out += " BPM";
}

// Lyric: line-break characters (10 to 13) become " - ".
void lyricText(std::string& out, std::string_view data)
{
    out += "Lyric: ";
    for (char c : data) {
        if (c >= 10 && c <= 13)
            out += " - ";
        else
            out += c;
    }
}

// Text event: plain, or after the karaoke identifier a karaoke field
// ("@" and a letter) or a lyric syllable.
void karaokeText(std::string& out, std::string_view text, RunState& run)
{
    if (text.substr(0, kKaraokeIdentifier.size()) == kKaraokeIdentifier)
        run.karaoke = true;
    if (!run.karaoke) {
        out += "Text event: ";
        out += text;
        return;
    }
    if (text.empty() || text[0] != '@') {
        out += "Karaoke Lyric: ";
        out += text;
        return;
    }
    const std::string_view rest = text.size() > 2 ? text.substr(2) : std::string_view();
    const char code = text.size() > 1 ? text[1] : '\0';
    switch (code) {
    case 'I': out += "Karaoke Info: "; break;
    case 'L': out += "Karaoke Language: "; break;
    case 'T': out += "Karaoke Title: "; break;
    case 'W': out += "Karaoke Warning: "; break;
    case 'K': out += "Karaoke Identifier: "; break;
    case 'V': out += "Karaoke Format Version: "; break;
    default:
        out += "Karaoke ";
        if (text.size() > 1)
            out += code;
        out += "(?): ";
        break;
    }
    out += rest;
}

void sequencerSpecificText(std::string& out, std::string_view data)
{
    out += "Sequencer-Specific: ";
    const std::string maker = manufacturerText(data);
    if (maker == "Manufacturer ID: Microsoft" && data.empty()) {
        out += "Windows MPC MIDI compatible";
        return;
    }
    out += maker;
    out += " (";
    putNumber(out, int64_t(data.size()));
    out += " data bytes)";
}

void unidentifiedMetaText(std::string& out, uint8_t type, std::string_view data)
{
    out += "Un-identified Meta Event (No.";
    putNumber(out, type);
    out += ", ";
    putNumber(out, int64_t(data.size()));
    out += " data bytes)";
}

// Data bytes a meta type's fields need; a shorter event (damaged file) is
// listed as unidentified with its byte count rather than read past its end.
size_t metaFieldBytes(uint8_t type)
{
    switch (type) {
    case smf::kSequenceNumber: return 2;
    case smf::kChannelPrefix: case smf::kMidiPort: return 1;
    case smf::kTempo: return 3;
    case smf::kSmpteOffset: return 5;
    case smf::kTimeSignature: return 4;
    case smf::kKeySignature: return 2;
    default: return 0;
    }
}

void metaText(std::string& out, uint8_t type, std::string_view data, RunState& run)
{
    if (data.size() < metaFieldBytes(type)) {
        unidentifiedMetaText(out, type, data);
        return;
    }
    switch (type) {
    case smf::kSequenceNumber:
        out += "Sequence number: ";
        putNumber(out, uint8_t(data[0]) * 256 + uint8_t(data[1]));
        break;
    case smf::kText:
        karaokeText(out, data, run);
        break;
    case smf::kCopyright:
        out += "Copyright notice: ";
        out += data;
        break;
    case smf::kTrackName:
        out += run.track == 1 ? "Arrangement name: " : "Track name: ";
        out += data;
        break;
    case smf::kInstrument:
        out += "Instrument name: ";
        out += data;
        break;
    case smf::kLyric:
        lyricText(out, data);
        break;
    case smf::kMarker:
        out += "Marker: ";
        out += data;
        break;
    case smf::kCuePoint:
        out += "Cue point: ";
        out += data;
        break;
    case smf::kChannelPrefix:
        out += "Channel prefix: Channel ";
        putNumber(out, uint8_t(data[0]) + 1);
        break;
    case smf::kMidiPort:
        out += "Select MIDI Port ";
        putByte(out, data, 0);
        break;
    case smf::kEndOfTrack:
        out += "End of Track ";
        putNumber(out, run.track);
        break;
    case smf::kTempo:
        tempoText(out, data);
        break;
    case smf::kSmpteOffset:
        out += "SMPTE offset: ";
        putByte(out, data, 0);   // written whole, frame-rate bits included
        out += " hrs, ";
        putByte(out, data, 1);
        out += " min, ";
        putByte(out, data, 2);
        out += " sec, ";
        putByte(out, data, 3);
        out += '.';
        putByte(out, data, 4);
        out += " frames";
        break;
    case smf::kTimeSignature: {
        out += "Time signature: ";
        putByte(out, data, 0);
        out += '/';
        const uint8_t power = uint8_t(data[1]);
        if (power < 63)
            putNumber(out, int64_t(1) << power);
        else   // damaged files only; a power of two is exact in a double
            out += bareNumberText(std::ldexp(1.0, power));
        out += ", ";
        putByte(out, data, 2);
        out += ", ";
        putByte(out, data, 3);
        break;
    }
    case smf::kKeySignature:
        keySignatureText(data, out);
        break;
    case smf::kSequencerSpecific:
        sequencerSpecificText(out, data);
        break;
    default:
        unidentifiedMetaText(out, type, data);
        break;
    }
}

void eventText(std::string& out, const smf::Event& ev, RunState& run)
{
    if (ev.status == 0xFF)
        metaText(out, ev.metaType, ev.data, run);
    else if (ev.status == 0xF0 || ev.status == 0xF7)
        sysexText(out, ev.status == 0xF7, ev.data);
    else if (ev.status >= 0x80 && ev.status < 0xF0)
        channelMessageText(out, ev.status, ev.data);
    else   // F1h to FEh, or data bytes before any channel status
        out += kUnidentifiedEvent;
}

// Reports the byte count to the progress bar often enough to move it
// smoothly, rarely enough to cost nothing.
class ByteCounter {
public:
    ByteCounter(Progress& progress, size_t fileSize)
        : m_progress(progress), m_step(std::max<int64_t>(64 * 1024, int64_t(fileSize / 100)))
    {
        m_progress.setRange(int64_t(fileSize) + 1);
        m_progress.setValue(0);
    }
    void add(size_t bytes)
    {
        m_count += int64_t(bytes);
        if (m_count >= m_next)
            flush();
    }
    void flush()
    {
        m_progress.setValue(m_count);
        m_next = m_count + m_step;
    }
private:
    Progress& m_progress;
    int64_t m_step;
    int64_t m_count = 0;
    int64_t m_next = 0;
};

void putTrackHeading(std::string& out, int track)
{
    out += "\r\n********* Track ";
    putNumber(out, track);
    out += " *********\r\nTime Ticks| MIDI Events\r\n----------+-------------------------\r\n";
}

void listEvents(std::string& out, std::string_view data, uint8_t& runningStatus, RunState& run,
                ByteCounter& counter)
{
    smf::EventReader reader(data, runningStatus);
    smf::Event ev;
    double time = 0;
    size_t before = 0;
    while (reader.next(ev)) {
        time += ev.delta;
        putTime(out, time);
        eventText(out, ev, run);
        out += kCrLf;
        counter.add(reader.position() - before);
        before = reader.position();
    }
}

} // namespace

Listing midiTextListing(std::string_view file, std::string_view pathLine, Progress& progress)
{
    Listing listing;
    std::string& out = listing.text;
    // Most events take three or four bytes and give a line of about forty.
    out.reserve(std::min<size_t>(file.size(), 64u << 20) * 10 + 1024);
    ByteCounter counter(progress, file.size());

    out += pathLine;
    out += "\r\nSize: ";
    putNumber(out, int64_t(file.size()));
    out += " bytes.\r\n\r\n";

    smf::SmfReader reader(file);
    smf::SmfHeader header;
    std::string_view tag;
    const bool headerRead = reader.readHeader(header, tag);
    // The tag and length count; the field bytes (and any extra header bytes) do not.
    counter.add(std::min<size_t>(reader.position(), 8));
    if (tag != "MThd" || !headerRead) {
        out += "Error in File Header !\r\n";
        listing.notMidi = true;
        counter.flush();
        return listing;
    }
    const uint16_t format = header.format;
    const uint16_t trackCount = header.trackCount;
    const uint8_t divisionHigh = header.divisionHigh;
    const uint8_t divisionLow = header.divisionLow;
    out += "MIDI File Format: ";
    putNumber(out, format);
    out += kCrLf;
    if (format > 2) {
        out += "Wrong file type !\r\n";
        listing.notMidi = true;
        counter.flush();
        return listing;
    }
    out += "Number of Tracks: ";
    putNumber(out, trackCount);
    out += kCrLf;
    if (divisionHigh > 127) {
        out += "Timing: SMPTE conventions\r\n";
    } else {
        out += "Timing: Musical conventions with a resolution of ";
        putNumber(out, divisionHigh * 256 + divisionLow);
        out += " ticks per quarter-note.\r\n";
    }
    out += kCrLf;

    // A format 0 file holds one track whatever its header announces.
    const int tracks = format == 0 ? 1 : trackCount;
    RunState run;
    uint8_t runningStatus = 0;   // carries over from one track to the next
    for (run.track = 1; run.track <= tracks; ++run.track) {
        putTrackHeading(out, run.track);
        // Chunks of other types are stepped over; a track chunk with a
        // damaged tag is listed below all the same.
        const size_t beforeForeign = reader.position();
        reader.skipForeignChunks();
        counter.add(reader.position() - beforeForeign);
        if (reader.atEnd())
            continue;   // no chunk left: the heading alone
        const std::string_view trackTag = reader.take(4);
        const std::string_view length = reader.take(4);
        counter.add(trackTag.size() + length.size());
        if (trackTag != "MTrk") {
            // Listed as a track all the same.
            out += "Error in Track Header ";
            putNumber(out, run.track);
            out += " !\r\n";
        }
        if (length.size() < 4)
            continue;
        const uint32_t declared = smf::be32(length);
        if (declared > reader.remaining()) {
            // The chunk runs past the end of the file: none of it is listed.
            reader.take(reader.remaining());
            continue;
        }
        listEvents(out, reader.take(declared), runningStatus, run, counter);
    }
    counter.flush();
    return listing;
}

} // namespace miditext
