// Byte-level rules for reading Standard MIDI Files: header and track
// chunks, big-endian numbers, variable-length quantities, the full event
// grammar with running status, and meta events found by scanning for FFh.
// Every reader of the program (selection summary, information scanner,
// play length, listing converter, track separation) uses these.
//
// Bytes are held as std::string / std::string_view, one char per byte.
#pragma once

#include "common/fileSystem.h"
#include "smf/riffMidi.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace smf {

enum class TimeBase { Ticks, Frames };

struct SmfHeader {
    uint32_t headerLength = 0;   // declared; bytes past the six fields are skipped
    uint16_t format = 0;
    uint16_t trackCount = 0;
    uint8_t divisionHigh = 0;
    uint8_t divisionLow = 0;

    TimeBase timeBase() const { return divisionHigh > 127 ? TimeBase::Frames : TimeBase::Ticks; }
    uint16_t ticksPerQuarter() const { return uint16_t(divisionHigh * 256 + divisionLow); }
};

struct TrackChunk {
    uint32_t length = 0;
    std::string_view data;       // exactly `length` bytes of the file
};

struct MetaEvent {
    uint8_t type = 0;
    std::string_view data;       // may be shorter than declared at the end of a track
};

// Recognised meta types.
enum MetaType : uint8_t {
    kSequenceNumber = 0x00, kText = 0x01, kCopyright = 0x02, kTrackName = 0x03,
    kInstrument = 0x04, kLyric = 0x05, kMarker = 0x06, kCuePoint = 0x07,
    kChannelPrefix = 0x20, kMidiPort = 0x21, kEndOfTrack = 0x2F, kTempo = 0x51,
    kSmpteOffset = 0x54, kTimeSignature = 0x58, kKeySignature = 0x59, kSequencerSpecific = 0x7F,
};

// ---- Failure texts (exact; CRLF line ends) --------------------------------
// "4D" style hex without leading zeros, followed by "H".
std::string hexByteText(uint8_t b);
// CRLF CRLF "ERROR: File Header" { " " hex } " should be 4DH 54H 68H 64H" CRLF
std::string headerMismatchText(std::string_view tagBytes);
// CRLF CRLF "ERROR: Wrong midi type !" CRLF          (selection summary)
std::string wrongTypeSummaryText();
// CRLF CRLF "ERROR: Wrong midi file type !" CRLF     (information report)
std::string wrongTypeReportText();
// CRLF CRLF "ERROR: Track Header-" n ":" { " " hex } " should be 4DH 54H 72H 6BH" CRLF
std::string trackMismatchText(int track, std::string_view tagBytes);
// CRLF CRLF "ERROR: Wrong chunklength for track-" n CRLF
std::string chunkLengthText(int track);
// CRLF CRLF "ERROR: Cannot open the file " path CRLF (path in the code page)
std::string cannotOpenText(std::string_view path);

// ---- Files ----------------------------------------------------------------
// Every reader goes through the file-system layer: only regular files are
// opened (a named pipe never blocks a reader), and nothing above
// fsys::kMaxReadBytes is loaded. On failure `error` says why, in a sentence.

// Both loaders below take a RIFF MIDI file's Standard MIDI File out of its
// wrapper (smf/riffMidi.h): `bytes` then holds only that, and `wrapping`
// (optional) tells what was found.

// Reads a whole file into `bytes`; false with a reason in `error`.
bool readWholeFile(const QString& path, std::string& bytes, std::string& error,
                   RiffWrapping* wrapping = nullptr);
// The same, with the file layer's own result, for callers that word the
// failure themselves (r.message).
fsys::ReadResult readMidiFileResult(const QString& path, RiffWrapping* wrapping = nullptr);
// The first `count` bytes of the Standard MIDI File a file holds: of the
// file itself, or of the one inside a RIFF MIDI file (whose data chunk may
// stand after chunks of any size, so such a file is read whole).
fsys::ReadResult readMidiFileHead(const QString& path, size_t count);

// How many bytes of a file that is not a Standard MIDI File the readers
// look at: the tag, the header fields and a RIFF wrapper's form type.
inline constexpr size_t kMidiHeadBytes = 64;
// Reads a file for a MIDI reader: whole when it begins with "MThd" or is a
// RIFF MIDI file (or is too short to tell), otherwise only its first kMidiHeadBytes bytes, which
// is all any reader uses of such a file. So a stray disk image named
// ".mid" costs one small read. `whole` (optional) tells which happened;
// `opened` (optional) gets what the opened file's stat says, or stays
// empty when it could not be opened.
// The memory `bytes` holds is reused, so a caller that reads file after
// file into one string allocates only for the largest.
bool readMidiFile(const QString& path, std::string& bytes, std::string& error, bool* whole = nullptr,
                  std::optional<fsys::FileStat>* opened = nullptr, RiffWrapping* wrapping = nullptr);

// ---- Sequential reading of a whole file held in memory --------------------
class SmfReader {
public:
    explicit SmfReader(std::string_view file) : m_file(file) {}

    size_t position() const { return m_pos; }
    size_t remaining() const { return m_file.size() - m_pos; }
    bool atEnd() const { return m_pos >= m_file.size(); }

    // Takes up to n bytes (fewer at the end of the file).
    std::string_view take(size_t n);

    // Header: tag (4 bytes), length, format, track count, division. A
    // header declared longer than 6 bytes is honoured: the bytes past the
    // six fields are reserved for later fields of the format and skipped,
    // so the chunks begin where the declared length ends. A declared
    // length below 6 still has its six fields read (no header is shorter).
    // `tag` receives the bytes read for the tag. The fields are filled when
    // the file holds them; false when the file ends before the six field
    // bytes or inside the declared extra bytes.
    bool readHeader(SmfHeader& header, std::string_view& tag);

    // One chunk as it stands in the file, whatever its type.
    struct Chunk {
        std::string_view tag;     // 4 bytes (fewer at the end of the file)
        uint32_t length = 0;      // declared
        std::string_view data;    // the declared bytes, or what the file holds of them
        std::string_view whole;   // tag, length field and data
    };
    enum class ChunkStatus { Ok, BadTag, Truncated };
    // Reads the next chunk of any type: Ok, or Truncated when the file ends
    // before the length field or inside the data (then the whole rest of
    // the file is consumed, as a failed read of that many bytes would).
    ChunkStatus readChunk(Chunk& chunk);

    // Steps over the chunks of other types that stand before the next
    // track chunk, as the file format asks readers to do: a chunk whose tag
    // is four printable ASCII characters other than "MTrk" and whose data
    // lies whole in the file. Anything else stays for the caller to read
    // (and report, when it is no track chunk). Each chunk stepped over is
    // added to `skipped` when one is given.
    void skipForeignChunks(std::vector<std::string_view>* skipped = nullptr);

    // Track chunk: chunks of other types first are stepped over
    // (skipForeignChunks), then tag and length, then `length` bytes.
    // On BadTag, `tag` holds the bytes read (the chunk is not read further).
    // On Truncated the file ended before the length field or the data.
    ChunkStatus readTrack(TrackChunk& track, std::string_view& tag);

private:
    std::string_view m_file;
    size_t m_pos = 0;
};

// Whether a chunk tag has the form the file format gives every chunk type:
// four printable ASCII characters.
bool isChunkTag(std::string_view tag);

// Big-endian numbers from the start of `bytes` (caller ensures the size).
uint32_t be32(std::string_view bytes);
uint16_t be16(std::string_view bytes);

// Variable-length quantity from data[pos...], advancing pos. Any number of
// bytes is accepted; the value is summed in floating point so it never
// overflows. Ends early (with what it has) when the data runs out.
double readVlq(std::string_view data, size_t& pos);

// A variable-length quantity as readVlq() reads it, held as an integer that
// stops growing at `cap`: below the cap the value is exact, and a value at
// the cap is as useless as any larger one (a tick out of range, or a length
// longer than any track). For scanners that walk raw bytes.
inline uint64_t cappedVlq(const uint8_t*& p, const uint8_t* end, uint64_t cap)
{
    uint64_t v = 0;
    while (p < end) {
        const uint8_t b = *p++;
        if (v < cap)
            v = v << 7 | (b & 0x7F);
        if (b < 0x80)
            break;
    }
    return v < cap ? v : cap;
}

// ---- Full event grammar ---------------------------------------------------
struct Event {
    double delta = 0;            // ticks since the previous event of the track
    uint8_t status = 0;          // 80h..FFh (running status resolved)
    uint8_t metaType = 0;        // for status FFh
    std::string_view data;       // data bytes (channel data, sysex or meta payload)
    bool isMeta() const { return status == 0xFF; }
    bool isEndOfTrack() const { return status == 0xFF && metaType == kEndOfTrack; }
};

// Walks the events of one track. The running status lives outside so that
// it carries over from one track to the next, as the reading rules say.
class EventReader {
public:
    EventReader(std::string_view track, uint8_t& runningStatus)
        : m_data(track), m_running(runningStatus) {}
    // False when the track is finished (end of data or after end of track).
    bool next(Event& ev);
    size_t position() const { return m_pos; }
private:
    std::string_view m_data;
    uint8_t& m_running;
    size_t m_pos = 0;
    bool m_done = false;
};

// ---- Meta scanning (information scanner) ----------------------------------
// Reads the first delta time, then finds meta events by searching for FFh.
class MetaScanner {
public:
    explicit MetaScanner(std::string_view track);
    // False when no further FFh is found, or after an end of track.
    bool next(MetaEvent& ev);
    size_t position() const { return m_pos; }
private:
    std::string_view m_data;
    size_t m_pos = 0;
    bool m_done = false;
};

} // namespace smf
