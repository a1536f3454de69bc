#include "smf/playLength.h"

#include "smf/channelRun.h"
#include "smf/smfReader.h"

#include <algorithm>
#include <array>
#include <limits>

namespace smf {

namespace {

// Absolute ticks beyond this are refused. Below it the exact time
// arithmetic cannot overflow: a tick (< 2^52) times the largest rate per
// tick (< 2^31) summed over any number of tempo segments stays far below
// 2^128. Whether the result fits 64 bits is checked separately.
constexpr uint64_t kMaxTick = uint64_t(1) << 52;
constexpr int64_t kMaxTime = std::numeric_limits<int64_t>::max();

std::string trackText(int track)
{
    return "track " + std::to_string(track);
}

int64_t saturated(unsigned __int128 v)
{
    return v > (unsigned __int128)(kMaxTime) ? kMaxTime : int64_t(v);
}

} // namespace

// ---- Tempo map ----------------------------------------------------------------

TempoMap TempoMap::forTicks(uint16_t ticksPerQuarter, std::vector<Change> changes)
{
    TempoMap map;
    map.m_den = ticksPerQuarter ? ticksPerQuarter : 1;
    std::stable_sort(changes.begin(), changes.end(),
                     [](const Change& a, const Change& b) { return a.tick < b.tick; });
    map.m_segments.push_back({0, 0, 500000});
    for (const Change& c : changes) {
        Segment& last = map.m_segments.back();
        if (c.tick == last.tick) {
            last.rate = c.usPerQuarter;   // a later change at the same tick wins
            continue;
        }
        const Wide at = last.scaledAt + Wide(c.tick - last.tick) * last.rate;
        map.m_segments.push_back({c.tick, at, c.usPerQuarter});
    }
    return map;
}

TempoMap TempoMap::forFrames(int framesPerSecond, int ticksPerFrame)
{
    TempoMap map;
    const uint64_t tpf = uint64_t(ticksPerFrame > 0 ? ticksPerFrame : 1);
    if (framesPerSecond == 29) {
        // 29.97 frames per second (drop frame): one frame lasts 1001/30000 s.
        map.m_den = 30000 * tpf;
        map.m_segments.push_back({0, 0, 1000000ull * 1001});
    } else {
        map.m_den = uint64_t(framesPerSecond > 0 ? framesPerSecond : 1) * tpf;
        map.m_segments.push_back({0, 0, 1000000ull});
    }
    return map;
}

const TempoMap::Segment& TempoMap::segmentFor(uint64_t tick) const
{
    auto it = std::upper_bound(m_segments.begin(), m_segments.end(), tick,
                               [](uint64_t t, const Segment& s) { return t < s.tick; });
    return *(it - 1);   // the first segment starts at tick 0
}

TempoMap::Wide TempoMap::scaled(uint64_t tick) const
{
    if (m_segments.empty())
        return 0;
    const Segment& s = segmentFor(tick);
    return s.scaledAt + Wide(tick - s.tick) * s.rate;
}

int64_t TempoMap::microseconds(uint64_t tick) const
{
    return saturated(scaled(tick) / m_den);
}

int64_t TempoMap::milliseconds(uint64_t tick) const
{
    return saturated(scaled(tick) / (Wide(m_den) * 1000));
}

bool TempoMap::fits(uint64_t tick) const
{
    return scaled(tick) / m_den <= Wide(kMaxTime);
}

uint64_t TempoMap::tickAt(int64_t us) const
{
    if (m_segments.empty() || us <= 0)
        return 0;
    const Wide target = Wide(uint64_t(us)) * m_den;
    auto it = std::upper_bound(m_segments.begin(), m_segments.end(), target,
                               [](Wide t, const Segment& s) { return t < s.scaledAt; });
    // Among segments starting at the same time (zero tempo between them)
    // the last one is the one playing.
    const Segment& s = *(it - 1);
    if (s.rate == 0)
        return s.tick;
    const Wide ticks = (target - s.scaledAt) / s.rate;
    const uint64_t room = std::numeric_limits<uint64_t>::max() - s.tick;
    return ticks > room ? std::numeric_limits<uint64_t>::max() : s.tick + uint64_t(ticks);
}

TempoMap::Cursor::Cursor(const TempoMap& map)
    : m_map(&map), m_reciprocal(UINT64_MAX / (map.m_den ? map.m_den : 1))
{
}

// ---- Reading a song's timing ---------------------------------------------------

namespace {

// Reads the header chunk and checks that the song can be timed. False with
// song.error (and song.damaged) set.
bool readPlayableHeader(SmfReader& reader, std::string_view file, SongTiming& song)
{
    constexpr std::string_view kTag = "MThd";
    constexpr size_t kHeaderBytes = 14;   // tag, length and the six field bytes
    song.damaged = true;
    std::string_view tag;
    const bool complete = reader.readHeader(song.header, tag);
    if (file.empty()) {
        song.error = "The file is empty";
        return false;
    }
    if (file.substr(0, 4) != kTag.substr(0, std::min<size_t>(4, file.size()))) {
        song.error = "The file is not a Standard MIDI File (it does not begin with an MThd header).";
        return false;
    }
    // The reader has skipped the extra bytes of a longer header.
    const SmfHeader& h = song.header;
    if (!complete) {
        const size_t needed = file.size() >= 8 ? 8 + std::max<size_t>(6, h.headerLength) : kHeaderBytes;
        song.error = "The file ends inside its header (" + std::to_string(file.size()) + " bytes, "
            + std::to_string(needed) + " needed).";
        return false;
    }
    if (h.format == 2) {
        song.damaged = false;
        song.error = "Format 2 MIDI files (independent sequences) cannot be played.";
        return false;
    }
    if (h.format > 2) {
        song.error = "Unknown MIDI file format " + std::to_string(h.format) + ".";
        return false;
    }
    const bool frames = h.timeBase() == TimeBase::Frames;
    if (!frames && h.ticksPerQuarter() == 0) {
        song.error = "The file's time division is 0 ticks per quarter note.";
        return false;
    }
    if (frames && h.divisionLow == 0) {
        song.error = "The file's time division is 0 ticks per frame.";
        return false;
    }
    return true;
}

uint32_t tempoOf(std::string_view data)
{
    return uint32_t(uint8_t(data[0])) << 16 | uint32_t(uint8_t(data[1])) << 8 | uint32_t(uint8_t(data[2]));
}

// What one track contributes to the song's timing.
struct TrackTiming {
    uint64_t endTick = 0;
    bool outOfRange = false;   // a tick reached kMaxTick
};

// One track by the full event grammar, collecting its events.
TrackTiming timeTrackEvents(std::string_view data, uint8_t& runningStatus, bool frames,
                            std::vector<TempoMap::Change>& tempoChanges, std::vector<TimedEvent>& events)
{
    TrackTiming t;
    EventReader er(data, runningStatus);
    Event ev;
    uint64_t tick = 0;
    while (er.next(ev)) {
        tick += ev.delta >= double(kMaxTick) ? kMaxTick : uint64_t(ev.delta);
        if (tick >= kMaxTick) {
            t.outOfRange = true;
            return t;
        }
        if (ev.isMeta()) {
            if (ev.metaType == kTempo && ev.data.size() >= 3 && !frames)
                tempoChanges.push_back({tick, tempoOf(ev.data)});
        } else if (ev.status >= 0x80) {
            events.push_back({tick, 0, ev.status, ev.data});
        }
    }
    t.endTick = tick;
    return t;
}

// Data bytes after a channel status (none for status 0, data with no status
// ever seen, which the next delta time then consumes).
constexpr std::array<uint8_t, 256> kChannelDataBytes = [] {
    std::array<uint8_t, 256> t{};
    for (int s = 0x80; s < 0xF0; ++s)
        t[size_t(s)] = s >= 0xC0 && s < 0xE0 ? 1 : 2;
    return t;
}();

// One track with the same grammar as EventReader, looking only at what the
// timing needs: delta times, status bytes, the lengths that skip data, tempo
// events and the end of track. This is the hot loop of the play-length jobs
// over whole collections.
TrackTiming timeTrack(std::string_view data, uint8_t& runningStatus, bool frames,
                      std::vector<TempoMap::Change>& tempoChanges)
{
    TrackTiming t;
    const uint8_t* p = reinterpret_cast<const uint8_t*>(data.data());
    const uint8_t* const end = p + data.size();
    uint8_t running = runningStatus;
    uint64_t tick = 0;
    const uint8_t* blocksFrom = p;   // where the block reader may be tried again
    for (;;) {
        // The short way: channel messages with a delta time of one or two
        // bytes, away from the end of the track, handing runs of two-data-
        // byte messages to the block reader whenever it may be tried.
        // Anything else leaves it at the start of its event for the full
        // rules below.
        unsigned runLength = kChannelDataBytes[running];
        while (end - p >= 8) {
            if (runLength == 2 && p >= blocksFrom && end - p >= kChannelRunBlock) {
                const ChannelRun run = takeChannelRun(p, end);
                p = run.next;
                blocksFrom = run.retryAt;
                tick += run.ticks;   // < 2^45 (16383 per 4 bytes of a 4 GB track): cannot wrap
                if (tick >= kMaxTick) {
                    t.outOfRange = true;
                    return t;
                }
                continue;   // the run's statuses all take two data bytes: runLength holds
            }
            const uint8_t* const event = p;
            uint64_t delta = *p++;
            if (delta > 127) {
                if (*p > 127) {
                    p = event;
                    break;
                }
                delta = (delta & 0x7F) << 7 | *p++;
            }
            if (*p > 127) {   // the running-status rule, as below
                if (*p >= 0xF0) {
                    p = event;
                    break;
                }
                running = *p++;
                runLength = kChannelDataBytes[running];
            } else if (running >= 0xF0) {
                p = event;
                break;
            }
            p += runLength;
            tick += delta;
            if (tick >= kMaxTick) {
                t.outOfRange = true;
                return t;
            }
        }
        if (p >= end)
            break;
        // One event by the full rules.
        const uint64_t delta = *p < 128 ? *p++ : cappedVlq(p, end, kMaxTick);
        if (p >= end)
            break;   // a delta time with no event after it does not count
        // The same running-status rule as EventReader::next: keep the two
        // in step (the play-length fuzz target compares them). Only channel
        // messages set the running status.
        uint8_t status = running;
        if (*p > 127) {
            status = *p++;
            if (status < 0xF0)
                running = status;
        }
        if (status == 0xFF && p >= end)
            break;   // a meta status with nothing after it ends the track
        tick += delta;
        if (tick >= kMaxTick) {
            t.outOfRange = true;
            return t;
        }
        if (status == 0xFF) {
            const uint8_t type = *p++;
            const uint64_t declared = cappedVlq(p, end, kMaxTick);   // moves p: read it first
            const uint64_t length = std::min<uint64_t>(declared, uint64_t(end - p));
            if (type == kTempo && length >= 3 && !frames)
                tempoChanges.push_back({tick, tempoOf(std::string_view(reinterpret_cast<const char*>(p), 3))});
            p += length;
            if (type == kEndOfTrack)
                break;
        } else if (status == 0xF0 || status == 0xF7) {
            const uint64_t declared = cappedVlq(p, end, kMaxTick);
            p += std::min<uint64_t>(declared, uint64_t(end - p));
        } else {
            // F1h..FEh take no data; status 0 (data with no status ever
            // seen) takes nothing, and the next delta time consumes the byte.
            p += std::min<ptrdiff_t>(kChannelDataBytes[status], end - p);
        }
    }
    runningStatus = running;
    t.endTick = tick;
    return t;
}

SongTiming timeSong(std::string_view file, std::vector<TimedEvent>* events)
{
    SongTiming song;

    SmfReader reader(file);
    if (!readPlayableHeader(reader, file, song))
        return song;
    song.damaged = true;   // from here on every failure is a broken file
    const SmfHeader& h = song.header;
    const bool frames = h.timeBase() == TimeBase::Frames;

    std::vector<TempoMap::Change> tempoChanges;
    uint8_t runningStatus = 0;   // carries over from one track to the next
    for (int t = 0; t < h.trackCount; ++t) {
        TrackChunk chunk;
        std::string_view tag;
        switch (reader.readTrack(chunk, tag)) {
        case SmfReader::ChunkStatus::Ok:
            break;
        case SmfReader::ChunkStatus::BadTag:
            song.error = "The header of " + trackText(t + 1) + " is damaged (no MTrk tag).";
            return song;
        case SmfReader::ChunkStatus::Truncated:
            song.error = tag.size() < 4
                ? "The file ends before " + trackText(t + 1) + " (the header announces "
                    + std::to_string(h.trackCount) + ")."
                : "The file ends inside " + trackText(t + 1) + " (shorter than its declared length).";
            return song;
        }
        const TrackTiming track = events
            ? timeTrackEvents(chunk.data, runningStatus, frames, tempoChanges, *events)
            : timeTrack(chunk.data, runningStatus, frames, tempoChanges);
        if (track.outOfRange) {
            song.error = "The times in " + trackText(t + 1) + " are out of range.";
            return song;
        }
        song.endTick = std::max(song.endTick, track.endTick);
    }

    if (frames)
        song.tempo = TempoMap::forFrames(-int(int8_t(h.divisionHigh)), h.divisionLow);
    else
        song.tempo = TempoMap::forTicks(h.ticksPerQuarter(), std::move(tempoChanges));
    if (!song.tempo.fits(song.endTick)) {
        song.error = "The play time is too long to be measured.";
        return song;
    }
    song.lengthUs = song.tempo.microseconds(song.endTick);
    song.lengthMs = song.tempo.milliseconds(song.endTick);

    if (events) {
        std::stable_sort(events->begin(), events->end(),
                         [](const TimedEvent& a, const TimedEvent& b) { return a.tick < b.tick; });
        for (TimedEvent& e : *events)
            e.us = song.tempo.microseconds(e.tick);
    }
    song.ok = true;
    song.damaged = false;
    return song;
}

} // namespace

SongTiming readSongTiming(std::string_view file, std::vector<TimedEvent>* events)
{
    if (events)
        events->clear();
    SongTiming song = timeSong(file, events);
    if (!song.ok && events)
        events->clear();   // a song that cannot be played has no schedule
    return song;
}

PlayLength playLengthOfBytes(std::string_view file)
{
    PlayLength result;
    const SongTiming song = readSongTiming(file);
    result.ok = song.ok;
    result.ms = song.lengthMs;
    result.error = song.error;
    result.damaged = song.damaged;
    return result;
}

PlayLength playLengthOfFile(const QString& path, std::optional<fsys::FileStat>* opened)
{
    // One buffer per thread, kept from file to file: a walk over a whole
    // collection allocates (and has the system clear) memory only for its
    // largest file, not for every file. A buffer that an unusually large
    // file made big is let go again.
    constexpr size_t kKeptBuffer = 8u << 20;
    thread_local std::string buffer;
    PlayLength result;
    if (readMidiFile(path, buffer, result.error, nullptr, opened)) {
        result = playLengthOfBytes(buffer);
    } else {
        // The reader's sentence is "The file cannot be read: WHY."; callers
        // that name the file themselves want only WHY.
        constexpr std::string_view kLead = "The file cannot be read: ";
        std::string_view why = result.error;
        if (why.starts_with(kLead))
            why.remove_prefix(kLead.size());
        if (why.ends_with('.'))
            why.remove_suffix(1);
        result.readProblem = why.empty() ? std::string("cannot be read") : std::string(why);
    }
    if (buffer.capacity() > kKeptBuffer)
        std::string().swap(buffer);
    return result;
}

} // namespace smf
