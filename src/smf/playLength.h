// Play time of a Standard MIDI File, computed from its own bytes: the tempo
// map built from the Set Tempo events of all tracks, and the time of the
// latest event of any track (each track up to its End of Track).
//
// The player device, the selection summary, the batch tool and the index
// all take a song's length from here, so every place shows the same value.
// Times are kept as exact integers (microseconds scaled by the division) so
// that a length never loses a millisecond to rounding; a length that does
// not fit 64 bits of microseconds is an error, never a wrapped number.
//
// The header chunk's declared length is honoured: a header longer than 6
// bytes is skipped whole (the extra bytes are reserved for future fields).
#pragma once

#include "smf/smfReader.h"

#include <QString>
#include <climits>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace smf {

// Tick to time conversion for one file.
//  - Tick division: 500000 us per quarter note until the first Set Tempo,
//    then each Set Tempo from its tick on (ties: the last one read wins).
//  - SMPTE division: frames per second x ticks per frame; 29 means 29.97.
class TempoMap {
public:
    // Tick division with `ticksPerQuarter` (> 0) and tempo changes given as
    // (tick, microseconds per quarter note), in any order.
    struct Change {
        uint64_t tick;
        uint32_t usPerQuarter;
    };
    static TempoMap forTicks(uint16_t ticksPerQuarter, std::vector<Change> changes);
    // SMPTE division: `framesPerSecond` 24, 25, 29 (29.97) or 30 (others are
    // taken as given), `ticksPerFrame` > 0.
    static TempoMap forFrames(int framesPerSecond, int ticksPerFrame);

    // Time of `tick` from the start of the song; times beyond the 64-bit
    // range give INT64_MAX (see fits()).
    int64_t microseconds(uint64_t tick) const;
    int64_t milliseconds(uint64_t tick) const;
    // True when the time of `tick` in microseconds fits 64 bits (signed).
    bool fits(uint64_t tick) const;
    // The tick that is playing at `us` (the last tick whose time is <= us).
    uint64_t tickAt(int64_t us) const;

    // The times of ticks met in the order of a track's events: ticks that
    // only grow, starting again from 0 with each track. Walks the map
    // forward instead of searching it for every tick, and divides by a
    // reciprocal; the result is exactly microseconds(tick). The map must
    // outlive the cursor.
    class Cursor {
    public:
        explicit Cursor(const TempoMap& map);
        int64_t microseconds(uint64_t tick);

    private:
        const TempoMap* m_map;
        size_t m_segment = 0;
        uint64_t m_reciprocal;   // floor((2^64 - 1) / units per microsecond)
    };

private:
    using Wide = unsigned __int128;
    struct Segment {
        uint64_t tick;   // first tick of the segment
        Wide scaledAt;   // time of `tick` in units of 1/m_den microsecond
        uint64_t rate;   // units per tick in this segment
    };
    Wide scaled(uint64_t tick) const;
    const Segment& segmentFor(uint64_t tick) const;

    std::vector<Segment> m_segments;  // sorted by tick, the first at tick 0
    uint64_t m_den = 1;               // units per microsecond
};

inline int64_t TempoMap::Cursor::microseconds(uint64_t tick)
{
    const std::vector<Segment>& segments = m_map->m_segments;
    if (segments.empty())
        return 0;
    if (tick < segments[m_segment].tick)
        m_segment = 0;   // the next track starts again from tick 0
    while (m_segment + 1 < segments.size() && segments[m_segment + 1].tick <= tick)
        ++m_segment;
    const Segment& s = segments[m_segment];
    const Wide scaled = s.scaledAt + Wide(tick - s.tick) * s.rate;
    constexpr uint64_t kMax = uint64_t(INT64_MAX);
    if (scaled > Wide(UINT64_MAX)) {
        const Wide q = scaled / m_map->m_den;
        return q > Wide(kMax) ? int64_t(kMax) : int64_t(q);
    }
    // The reciprocal gives the quotient or one less; one comparison settles
    // it, added without a branch (it goes either way from note to note).
    const uint64_t x = uint64_t(scaled);
    const uint64_t den = m_map->m_den;
    uint64_t q = uint64_t(Wide(x) * m_reciprocal >> 64);
    q += uint64_t(x - q * den >= den);
    return q > kMax ? int64_t(kMax) : int64_t(q);
}

// A channel or system-exclusive event of the song, with its time.
struct TimedEvent {
    uint64_t tick = 0;
    int64_t us = 0;
    uint8_t status = 0;       // 80h..EFh channel message, F0h/F7h system exclusive
    std::string_view data;    // points into the file's bytes
};

// What the timing reader learns from a file.
struct SongTiming {
    bool ok = false;
    std::string error;        // why the file cannot be played (when !ok)
    // When !ok: true for a file whose bytes are broken or are no MIDI file
    // at all, false for a sound file this reader does not play (format 2).
    // A RIFF MIDI file is read by the loaders from the Standard MIDI File
    // inside it (smf/riffMidi.h); its wrapper never reaches this reader.
    bool damaged = false;
    SmfHeader header;
    TempoMap tempo;
    uint64_t endTick = 0;     // tick of the latest event of any track
    int64_t lengthUs = 0;
    int64_t lengthMs = 0;     // whole milliseconds, cut toward zero
};

// Reads the whole file. When `events` is given it receives every channel
// and system-exclusive event of all tracks, merged in time order (events at
// the same tick keep their track order, then their order in the track;
// none when the song cannot be played);
// without it only delta times, status bytes, tempo events and chunk ends
// are looked at, and nothing is allocated per event.
// Format 2 files, files whose header or tracks cannot be read, files with a
// malformed division and play times beyond 64 bits are errors.
SongTiming readSongTiming(std::string_view file, std::vector<TimedEvent>* events = nullptr);

// Length in whole milliseconds (never negative); on failure `error` says
// why and `damaged` tells a broken file from one this reader does not play.
struct PlayLength {
    bool ok = false;
    int64_t ms = 0;
    std::string error;
    bool damaged = false;
    // The file itself could not be read (permissions, too large, an I/O
    // error), as against bytes that are not a sound MIDI file: why, in a
    // few words ("cannot be read: Permission denied"); empty otherwise.
    std::string readProblem;
};
// Of a file held in memory (the same value as readSongTiming().lengthMs).
PlayLength playLengthOfBytes(std::string_view file);
// Of a file on disk. A file that does not begin with "MThd" is refused
// after its first bytes; one above fsys::kMaxReadBytes is not read.
// `opened` (optional) gets the size and date of the file as it was opened,
// so a caller that needs them too looks the path up once; it stays empty
// when the file could not be opened.
PlayLength playLengthOfFile(const QString& path, std::optional<fsys::FileStat>* opened = nullptr);

} // namespace smf
