// zaruvoz INPUT OUTPUT: checks a MIDI file and repairs what it can.
//
// Report: "INPUT is ok" when nothing is wrong (no output file); otherwise a
// line naming the kinds of errors, then "INPUT contains errors." followed
// by one line per error found and fixed, and the repaired file is written.
// "No midi data found" when the input holds no track at all, or none but
// a cut-off chunk header (no output).
//
// Repairs: bytes before the header or between and after chunks, a missing
// or mis-sized header, chunk lengths that disagree with the track's events,
// a missing End of Track, an event cut off at the end of a track, data
// bytes before any status byte, messages broken off by a status byte, stray
// system bytes, bytes after the End of Track, delta times that carry a
// track beyond the times the program can measure, and a header whose
// format, track count or time division disagrees with what the file holds.
#include "kvMidi.h"

#include "smf/smfReader.h"

#include <algorithm>

namespace {

constexpr uint8_t kDefaultDivisionLow = 96;   // ticks per quarter note when the header is lost
// Times from this tick on cannot be measured by the program nor read by the
// other tools (kvMidi.h); a delta time that reaches it is damage.
constexpr uint64_t kMaxTick = uint64_t(1) << 52;

bool isAt(std::string_view file, size_t pos, std::string_view tag)
{
    return pos <= file.size() && file.size() - pos >= tag.size() && file.substr(pos, tag.size()) == tag;
}

// A chunk header: a chunk tag (the readers' rule) and a length that the
// file can hold.
bool isChunk(std::string_view file, size_t pos)
{
    if (pos > file.size() || file.size() - pos < 8)
        return false;
    if (!smf::isChunkTag(file.substr(pos, 4)))
        return false;
    return smf::be32(file.substr(pos + 4, 4)) <= file.size() - pos - 8;
}

int channelDataBytes(uint8_t status)
{
    const uint8_t kind = status & 0xF0;
    return kind == 0xC0 || kind == 0xD0 ? 1 : 2;
}

// What one pass over a track's bytes found.
struct TrackParse {
    kv::MidiTrack track;
    bool endOfTrack = false;
    size_t end = 0;               // position after the End of Track, or where reading stopped
    bool truncatedEvent = false;  // the last event runs past the end
    size_t dataWithoutStatus = 0; // data bytes met before any status byte
    int brokenMessages = 0;       // channel messages cut short by a status byte
    int straySystemBytes = 0;     // F1h..FEh status bytes, which a file may not hold
    int timesOutOfRange = 0;      // delta times that carry the track's time to kMaxTick or beyond
};

// Reads events from file[begin, limit) until an End of Track. Running
// status is the last channel status of this track (meta and system
// exclusive events leave it in force, as most players do).
TrackParse parseTrack(std::string_view file, size_t begin, size_t limit)
{
    TrackParse p;
    const std::string_view data = file.substr(0, limit);
    size_t pos = begin;
    uint8_t running = 0;
    uint64_t tick = 0;
    while (pos < limit) {
        const size_t eventStart = pos;
        // Delta time; one that the data cannot finish is a cut-off event.
        uint64_t delta = 0;
        bool deltaDone = false;
        while (pos < limit) {
            const uint8_t b = uint8_t(data[pos++]);
            delta = std::min((delta << 7) | (b & 0x7F), kMaxTick);   // saturates: any number of bytes
            if (b < 0x80) {
                deltaDone = true;
                break;
            }
        }
        if (!deltaDone || pos >= limit) {
            p.truncatedEvent = true;
            pos = eventStart;
            break;
        }
        // A time out of range: the event stays at the time of the one before.
        if (delta >= kMaxTick - tick) {
            ++p.timesOutOfRange;
            delta = 0;
        }
        uint8_t status = uint8_t(data[pos]);
        if (status < 0x80) {
            if (running == 0) {
                // Data before the first status byte: skipped up to the next status.
                while (pos < limit && uint8_t(data[pos]) < 0x80) {
                    ++pos;
                    ++p.dataWithoutStatus;
                }
                if (pos >= limit)
                    break;
                status = uint8_t(data[pos++]);
            } else {
                status = running;
            }
        } else {
            ++pos;
        }
        if (status > 0xF0 && status != 0xF7 && status != 0xFF) {
            ++p.straySystemBytes;
            tick += delta;
            continue;
        }
        kv::MidiEvent ev;
        ev.tick = tick + delta;
        ev.status = status;
        if (status == 0xFF || status == 0xF0 || status == 0xF7) {
            if (status == 0xFF) {
                if (pos >= limit) {
                    p.truncatedEvent = true;
                    pos = eventStart;
                    break;
                }
                ev.metaType = uint8_t(data[pos++]);
            }
            const size_t lengthStart = pos;
            const double length = smf::readVlq(data, pos);
            const bool lengthDone = pos > lengthStart && uint8_t(data[pos - 1]) < 0x80;
            if (!lengthDone || length > double(limit - pos)) {
                p.truncatedEvent = true;
                pos = eventStart;
                break;
            }
            ev.data.assign(data.substr(pos, size_t(length)));
            pos += size_t(length);
        } else {
            running = status;
            const int need = channelDataBytes(status);
            int got = 0;
            while (got < need && pos < limit && uint8_t(data[pos]) < 0x80) {
                ev.data += data[pos++];
                ++got;
            }
            if (got < need) {
                if (pos >= limit) {
                    p.truncatedEvent = true;
                    pos = eventStart;
                    break;
                }
                // A status byte breaks the message off: the message is lost,
                // the status byte starts the next event at the same time.
                ++p.brokenMessages;
                tick += delta;
                continue;
            }
        }
        tick = ev.tick;
        if (ev.isMeta() && ev.metaType == smf::kEndOfTrack) {
            p.endOfTrack = true;
            break;
        }
        p.track.events.push_back(std::move(ev));
    }
    p.track.endTick = tick;
    p.end = pos;
    return p;
}

class Repair {
public:
    Repair(std::string_view file, kv::Report& report) : m_file(file), m_report(report) {}
    kv::ToolResult run();

private:
    void fault(const std::string& kind, const std::string& detail);
    size_t readHeader();
    size_t readTrackChunk(size_t pos);
    std::string trackText() const { return "track " + std::to_string(m_song.tracks.size() + 1); }

    std::string_view m_file;
    kv::Report& m_report;
    kv::MidiSong m_song;
    bool m_haveHeader = false;
    uint16_t m_announcedTracks = 0;
    std::vector<std::string> m_kinds;     // kinds of error, in the order first found
    std::vector<std::string> m_details;   // one line per error
};

void Repair::fault(const std::string& kind, const std::string& detail)
{
    if (std::find(m_kinds.begin(), m_kinds.end(), kind) == m_kinds.end())
        m_kinds.push_back(kind);
    m_details.push_back(detail);
}

// Reads the header, making one when it is missing; returns where the
// chunks begin.
size_t Repair::readHeader()
{
    const size_t header = m_file.find("MThd");
    const size_t firstTrack = m_file.find("MTrk");
    if (header == std::string_view::npos || header > firstTrack || m_file.size() - header < 14) {
        fault("missing header", "no usable MThd header; a new one was made with "
                                    + std::to_string(kDefaultDivisionLow) + " ticks per quarter note");
        m_song.divisionHigh = 0;
        m_song.divisionLow = kDefaultDivisionLow;
        if (firstTrack > 0)
            fault("junk before the first chunk", std::to_string(firstTrack) + " bytes before the first track removed");
        return firstTrack;
    }
    if (header > 0)
        fault("junk before the header", std::to_string(header) + " bytes before the MThd header removed");
    m_haveHeader = true;
    const uint32_t length = smf::be32(m_file.substr(header + 4, 4));
    m_song.format = smf::be16(m_file.substr(header + 8, 2));
    m_announcedTracks = smf::be16(m_file.substr(header + 10, 2));
    m_song.divisionHigh = uint8_t(m_file[header + 12]);
    m_song.divisionLow = uint8_t(m_file[header + 13]);
    if (firstTrack < header + 14 && !isChunk(m_file, header + 14)) {
        // The header is cut short (whatever length it declares): the first
        // track begins where its fields should be. The header is made anew
        // from the tracks, as when it is missing, and the track is kept.
        const size_t fieldBytes = firstTrack > header + 8 ? firstTrack - header - 8 : 0;
        fault("wrong header length", "the header is cut short by track 1 (" + std::to_string(fieldBytes)
                                         + " of its 6 field bytes); a new one was made with "
                                         + std::to_string(kDefaultDivisionLow) + " ticks per quarter note");
        m_haveHeader = false;
        m_song.divisionHigh = 0;
        m_song.divisionLow = kDefaultDivisionLow;
        return firstTrack;
    }
    if (length == 6)
        return header + 14;
    fault("wrong header length", "header length " + std::to_string(length) + " corrected to 6");
    // Honour a longer header only when a chunk follows it.
    const uint64_t declaredEnd = uint64_t(header) + 8 + length;
    if (length > 6 && declaredEnd <= m_file.size() && isChunk(m_file, size_t(declaredEnd)))
        return size_t(declaredEnd);
    return header + 14;
}

// Reads the MTrk chunk at `pos`; returns where the next chunk may begin.
size_t Repair::readTrackChunk(size_t pos)
{
    if (m_file.size() - pos < 8) {
        fault("cut-off chunk header", trackText() + ": the chunk header is cut off; removed");
        return m_file.size();
    }
    const uint32_t length = smf::be32(m_file.substr(pos + 4, 4));
    const size_t start = pos + 8;
    const uint64_t declaredEnd = uint64_t(start) + length;
    const bool fits = declaredEnd <= m_file.size();
    size_t nextTrack = m_file.find("MTrk", start);
    if (nextTrack == std::string_view::npos)
        nextTrack = m_file.size();

    TrackParse p = parseTrack(m_file, start, fits ? size_t(declaredEnd) : m_file.size());
    // The declared length is right when the End of Track ends it exactly,
    // or when the next chunk (or the end of the file) begins right there.
    const bool lengthRight = fits
        && ((p.endOfTrack && p.end == declaredEnd)
            || ((declaredEnd == m_file.size() || isChunk(m_file, size_t(declaredEnd))) && declaredEnd <= nextTrack));
    size_t end = fits ? size_t(declaredEnd) : m_file.size();
    if (!lengthRight) {
        p = parseTrack(m_file, start, nextTrack);
        // Without an End of Track the track runs up to the next one; a cut-off
        // event at its end belongs to it.
        end = p.endOfTrack ? p.end : nextTrack;
        fault("wrong chunk length", trackText() + ": chunk length " + std::to_string(length)
                                        + " is wrong; the track holds " + std::to_string(end - start) + " bytes");
    } else if (p.endOfTrack && p.end < end) {
        fault("bytes after End of Track",
              trackText() + ": " + std::to_string(end - p.end) + " bytes after the End of Track removed");
    }
    if (p.dataWithoutStatus)
        fault("data before the first status byte", trackText() + ": " + std::to_string(p.dataWithoutStatus)
                                                     + " data bytes without a status byte removed");
    if (p.brokenMessages)
        fault("incomplete messages", trackText() + ": " + std::to_string(p.brokenMessages)
                                         + " messages broken off by a status byte removed");
    if (p.straySystemBytes)
        fault("stray system bytes", trackText() + ": " + std::to_string(p.straySystemBytes)
                                        + " system bytes that a MIDI file may not hold removed");
    if (p.timesOutOfRange)
        fault("times out of range", trackText() + ": " + std::to_string(p.timesOutOfRange)
                                        + " delta times out of range set to 0");
    if (p.truncatedEvent)
        fault("truncated last event", trackText() + ": the last event is cut off; removed");
    if (!p.endOfTrack)
        fault("missing End of Track", trackText() + ": End of Track added");
    m_song.tracks.push_back(std::move(p.track));
    return end;
}

kv::ToolResult Repair::run()
{
    if (m_file.find("MTrk") == std::string_view::npos) {
        m_report.line("No midi data found");
        return {};
    }
    size_t pos = readHeader();
    while (pos < m_file.size()) {
        if (isAt(m_file, pos, "MTrk")) {
            pos = readTrackChunk(pos);
            continue;
        }
        // A well-formed chunk of another kind is kept as it is.
        if (isChunk(m_file, pos)) {
            const uint64_t end = uint64_t(pos) + 8 + smf::be32(m_file.substr(pos + 4, 4));
            if (end <= m_file.size() && (end == m_file.size() || isChunk(m_file, size_t(end)))) {
                m_song.otherChunks.emplace_back(m_file.substr(pos, size_t(end - pos)));
                pos = size_t(end);
                continue;
            }
        }
        const size_t next = std::min(m_file.find("MTrk", pos), m_file.size());
        if (next == m_file.size())
            fault("junk after the last chunk", std::to_string(next - pos) + " bytes after the last chunk removed");
        else
            fault("junk between chunks", std::to_string(next - pos) + " bytes between chunks removed");
        pos = next;
    }
    // Nothing but a cut-off chunk header where the tracks should be: a file
    // without tracks would be no repair.
    if (m_song.tracks.empty()) {
        m_report.line("No midi data found");
        return {};
    }

    const size_t tracks = m_song.tracks.size();
    if (m_haveHeader && m_announcedTracks != tracks)
        fault("wrong track count", "the header announces " + std::to_string(m_announcedTracks)
                                       + " tracks, the file holds " + std::to_string(tracks));
    if (!m_haveHeader) {
        m_song.format = tracks > 1 ? 1 : 0;
    } else if (m_song.format > 2 || (m_song.format == 0 && tracks > 1)) {
        const uint16_t format = tracks > 1 ? 1 : 0;
        fault("wrong format", "format " + std::to_string(m_song.format) + " with " + std::to_string(tracks)
                                  + " tracks set to format " + std::to_string(format));
        m_song.format = format;
    }
    const bool frames = m_song.divisionHigh > 127;
    if ((frames && m_song.divisionLow == 0) || (!frames && m_song.divisionHigh == 0 && m_song.divisionLow == 0)) {
        fault("time division 0", "time division 0 set to " + std::to_string(kDefaultDivisionLow)
                                     + " ticks per quarter note");
        m_song.divisionHigh = 0;
        m_song.divisionLow = kDefaultDivisionLow;
    }

    if (m_kinds.empty()) {
        m_report.phrase("is ok");
        return {};
    }
    std::string kinds;
    for (const std::string& k : m_kinds)
        kinds += (kinds.empty() ? "" : ", ") + k;
    m_report.line("repaired " + std::to_string(m_details.size()) + (m_details.size() == 1 ? " error: " : " errors: ")
                  + kinds);
    m_report.phrase("contains errors.");
    for (const std::string& d : m_details)
        m_report.line(d);
    return kv::ToolResult::written(kv::writeSong(m_song));
}

kv::ToolResult repair(std::string_view input, kv::Report& report)
{
    return Repair(input, report).run();
}

} // namespace

int main(int argc, char** argv)
{
    return kv::runTool(argc, argv, "zaruvoz", repair);
}
