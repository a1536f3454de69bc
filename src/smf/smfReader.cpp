/*
 * Loads MIDI files through the file-system layer and parses their bytes with exact CRLF error
 * texts, big-endian numbers and variable-length quantities. SmfReader walks the header and chunks
 * of a whole file held in memory. EventReader decodes one track's events, with a running status
 * that the caller owns. MetaScanner finds a track's meta events by searching for FFh bytes. Each
 * reader keeps a position into a string_view, and lengths longer than what is left are cut to the
 * data's end, so damaged data yields shorter views rather than failures.
 */
#include "smf/smfReader.h"

#include "common/fileSystem.h"

#include <algorithm>
#include <cstring>

namespace smf {

namespace {

bool takeRead(fsys::ReadResult& r, std::string& bytes, std::string& error)
{
    // Even on failure the buffer is moved out, and then cleared, so the caller never sees partial
    // content as a successful read.
    bytes = std::move(r.bytes);   // on failure too: its memory can serve the next read
    if (!r.ok()) {
        bytes.clear();
        error = "The file cannot be read: " + r.message.toStdString() + ".";
        return false;
    }
    return true;
}

bool beginsLikeMidi(std::string_view head)
{
    constexpr std::string_view kTag = "MThd";
    // A head shorter than the tag passes when it matches the tag's beginning: "MT" and an empty
    // head both give true, so files too short to judge are read whole.
    return kTag.substr(0, std::min(head.size(), kTag.size())) == head.substr(0, kTag.size());
}

} // namespace

bool readWholeFile(const QString& path, std::string& bytes, std::string& error)
{
    fsys::ReadResult r = fsys::readFile(path);
    return takeRead(r, bytes, error);
}

bool readMidiFile(const QString& path, std::string& bytes, std::string& error, bool* whole,
                  std::optional<fsys::FileStat>* opened)
{
    // The caller's string is moved in so its allocation can be reused; takeRead moves the result
    // back into `bytes`.
    fsys::ReadResult r = fsys::readFileIf(path, kMidiHeadBytes, beginsLikeMidi, fsys::kMaxReadBytes, std::move(bytes));
    if (whole)
        *whole = r.whole;
    if (opened)
        *opened = r.opened;
    return takeRead(r, bytes, error);
}

namespace {

constexpr const char* kCrLf = "\r\n";

std::string byteTexts(std::string_view bytes)
{
    std::string out;
    for (char c : bytes) {
        out += ' ';
        out += hexByteText(uint8_t(c));
    }
    return out;
}

// Number of bytes a channel status takes after it (the "other" statuses
// F1h..FEh take none; F0h, F7h and FFh are handled by the caller).
int channelDataBytes(uint8_t status)
{
    switch (status & 0xF0) {
    case 0x80: case 0x90: case 0xA0: case 0xB0: case 0xE0:
        return 2;
    case 0xC0: case 0xD0:
        return 1;
    default:
        return 0;
    }
}

// Clamps a variable-length length to what is left of the data.
size_t clampLength(double length, size_t available)
{
    // The comparison is made in floating point before any conversion, so a huge VLQ such as 1e12
    // with 50 bytes left gives 50, and an out-of-range value never reaches size_t.
    return length >= double(available) ? available : size_t(length);
}

} // namespace

// ---- Failure texts ----------------------------------------------------------

std::string hexByteText(uint8_t b)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    // Only values from 16 up get a high digit: 0Ah gives "AH", 4Dh gives "4DH".
    if (b >= 16)
        out += digits[b >> 4];
    out += digits[b & 15];
    out += 'H';
    return out;
}

std::string headerMismatchText(std::string_view tagBytes)
{
    return std::string(kCrLf) + kCrLf + "ERROR: File Header" + byteTexts(tagBytes)
        + " should be 4DH 54H 68H 64H" + kCrLf;
}

std::string wrongTypeSummaryText()
{
    return std::string(kCrLf) + kCrLf + "ERROR: Wrong midi type !" + kCrLf;
}

std::string wrongTypeReportText()
{
    return std::string(kCrLf) + kCrLf + "ERROR: Wrong midi file type !" + kCrLf;
}

std::string trackMismatchText(int track, std::string_view tagBytes)
{
    return std::string(kCrLf) + kCrLf + "ERROR: Track Header-" + std::to_string(track) + ":"
        + byteTexts(tagBytes) + " should be 4DH 54H 72H 6BH" + kCrLf;
}

std::string chunkLengthText(int track)
{
    return std::string(kCrLf) + kCrLf + "ERROR: Wrong chunklength for track-" + std::to_string(track)
        + kCrLf;
}

std::string cannotOpenText(std::string_view path)
{
    return "\r\n\r\nERROR: Cannot open the file " + std::string(path) + "\r\n";
}

// ---- Numbers ----------------------------------------------------------------

uint32_t be32(std::string_view b)
{
    return uint32_t(uint8_t(b[0])) << 24 | uint32_t(uint8_t(b[1])) << 16
        | uint32_t(uint8_t(b[2])) << 8 | uint32_t(uint8_t(b[3]));
}

uint16_t be16(std::string_view b)
{
    return uint16_t(uint8_t(b[0]) << 8 | uint8_t(b[1]));
}

double readVlq(std::string_view data, size_t& pos)
{
    double value = 0;
    while (pos < data.size()) {
        const uint8_t b = uint8_t(data[pos++]);
        // Each byte adds its low seven bits to the value shifted by seven: 81h 00h gives 1 and
        // then 1*128+0 = 128, and the clear top bit of 00h ends the number.
        value = value * 128 + (b & 0x7F);
        if (b < 0x80)
            break;
    }
    return value;
}

// ---- Sequential file reading -----------------------------------------------

std::string_view SmfReader::take(size_t n)
{
    // Near the end of the file this returns fewer than n bytes, and callers detect the shortfall
    // by checking the view's size.
    const size_t k = std::min(n, remaining());
    std::string_view out = m_file.substr(m_pos, k);
    m_pos += k;
    return out;
}

bool SmfReader::readHeader(SmfHeader& header, std::string_view& tag)
{
    constexpr uint32_t kFieldBytes = 6;
    tag = take(4);
    if (tag.size() < 4)
        return false;
    const std::string_view length = take(4);
    if (length.size() < 4)
        return false;
    header.headerLength = be32(length);
    const std::string_view fields = take(kFieldBytes);
    if (fields.size() < kFieldBytes)
        return false;
    header.format = be16(fields.substr(0, 2));
    header.trackCount = be16(fields.substr(2, 2));
    header.divisionHigh = uint8_t(fields[4]);
    header.divisionLow = uint8_t(fields[5]);
    // A declared length of 6 or less skips nothing, while 10 skips 4 more bytes, so the first
    // chunk starts where the declared header ends.
    if (header.headerLength > kFieldBytes) {
        const size_t extra = header.headerLength - kFieldBytes;
        if (take(extra).size() < extra)
            return false;
    }
    return true;
}

bool isChunkTag(std::string_view tag)
{
    return tag.size() == 4
        && std::all_of(tag.begin(), tag.end(), [](char c) { return c >= 0x20 && c < 0x7F; });
}

SmfReader::ChunkStatus SmfReader::readChunk(Chunk& chunk)
{
    chunk = Chunk{};
    const size_t start = m_pos;
    chunk.tag = take(4);
    const std::string_view length = take(4);
    if (length.size() < 4) {
        chunk.whole = m_file.substr(start);
        return ChunkStatus::Truncated;
    }
    chunk.length = be32(length);
    // When the declared length overruns the file, the rest of the file is taken as data and the
    // status is Truncated, leaving the reader at the end.
    const bool fits = chunk.length <= remaining();
    chunk.data = take(fits ? size_t(chunk.length) : remaining());
    chunk.whole = m_file.substr(start, m_pos - start);
    return fits ? ChunkStatus::Ok : ChunkStatus::Truncated;
}

void SmfReader::skipForeignChunks(std::vector<std::string_view>* skipped)
{
    while (remaining() >= 8) {
        const std::string_view tag = m_file.substr(m_pos, 4);
        // Stepping stops at a track tag, at a tag with non-printable bytes, or at data that would
        // overrun the file. The loop condition guarantees at least 8 bytes, so the length read and
        // the subtraction stay in range.
        if (tag == "MTrk" || !isChunkTag(tag) || be32(m_file.substr(m_pos + 4, 4)) > remaining() - 8)
            return;
        Chunk chunk;
        readChunk(chunk);
        if (skipped)
            skipped->push_back(chunk.whole);
    }
}

SmfReader::ChunkStatus SmfReader::readTrack(TrackChunk& track, std::string_view& tag)
{
    track = TrackChunk{};
    skipForeignChunks();
    // With fewer than 4 bytes left, the tag is not checked here; readChunk then reports Truncated.
    if (remaining() >= 4 && m_file.substr(m_pos, 4) != "MTrk") {
        tag = take(4);
        return ChunkStatus::BadTag;
    }
    Chunk chunk;
    const ChunkStatus status = readChunk(chunk);
    tag = chunk.tag;
    track.length = chunk.length;
    track.data = chunk.data;
    return status;
}

// ---- Full event grammar -------------------------------------------------------

bool EventReader::next(Event& ev)
{
    if (m_done || m_pos >= m_data.size()) {
        m_done = true;
        return false;
    }
    ev = Event{};
    ev.delta = readVlq(m_data, m_pos);
    if (m_pos >= m_data.size()) {
        m_done = true;
        return false;
    }
    const uint8_t first = uint8_t(m_data[m_pos]);
    // A byte above 127 is a status. Any other byte is the first data byte of a message that reuses
    // the running status and is not consumed here.
    if (first > 127) {
        ev.status = first;
        ++m_pos;
        // Only channel messages set the running status: data bytes after a
        // meta or system event continue the last channel message.
        if (first < 0xF0)
            m_running = first;
    } else {
        // The byte is data of a message with the running status.
        ev.status = m_running;
    }

    auto takeBytes = [this](size_t n) {
        const size_t k = std::min(n, m_data.size() - m_pos);
        std::string_view out = m_data.substr(m_pos, k);
        m_pos += k;
        return out;
    };

    if (ev.status == 0xFF) {
        // A lone FFh at the end of the data has no meta type, so the track ends without producing
        // an event.
        if (m_pos >= m_data.size()) {
            m_done = true;
            return false;
        }
        ev.metaType = uint8_t(m_data[m_pos++]);
        const double length = readVlq(m_data, m_pos);
        ev.data = takeBytes(clampLength(length, m_data.size() - m_pos));
        if (ev.metaType == kEndOfTrack)
            m_done = true;
    } else if (ev.status == 0xF0 || ev.status == 0xF7) {
        const double length = readVlq(m_data, m_pos);
        ev.data = takeBytes(clampLength(length, m_data.size() - m_pos));
    } else if (ev.status >= 0x80) {
        // Channel statuses take one or two data bytes; system statuses F1h to FEh take none, so
        // only their status byte is consumed.
        ev.data = takeBytes(size_t(channelDataBytes(ev.status)));
    }
    // Status 0 (data byte with no status ever seen) takes nothing; the
    // next delta time consumes the byte, so the walk always advances.
    return true;
}

// ---- Meta scanning --------------------------------------------------------------

MetaScanner::MetaScanner(std::string_view track)
    : m_data(track)
{
    // The first delta time is read and its value not used.
    readVlq(m_data, m_pos);
}

bool MetaScanner::next(MetaEvent& ev)
{
    if (m_done)
        return false;
    const size_t rest = m_data.size() - m_pos;
    // Every FFh byte counts, including one inside a delta time or channel data, so this scanner
    // can report meta events that a full event walk would not.
    const void* hit = rest ? std::memchr(m_data.data() + m_pos, 0xFF, rest) : nullptr;
    if (!hit) {
        m_pos = m_data.size();
        m_done = true;
        return false;
    }
    // The position moves to just after the FFh found, where the meta type byte stands.
    m_pos = size_t(static_cast<const char*>(hit) - m_data.data()) + 1;
    if (m_pos >= m_data.size()) {
        m_done = true;
        return false;
    }
    ev = MetaEvent{};
    ev.type = uint8_t(m_data[m_pos++]);
    const double length = readVlq(m_data, m_pos);
    const size_t n = clampLength(length, m_data.size() - m_pos);
    ev.data = m_data.substr(m_pos, n);
    m_pos += n;
    // After an end-of-track meta, later FFh bytes in the track are never searched.
    if (ev.type == kEndOfTrack)
        m_done = true;
    return true;
}

} // namespace smf
