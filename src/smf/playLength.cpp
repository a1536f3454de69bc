#include "smf/playLength.h"

#include <algorithm>

namespace smf {

namespace {

// Absolute ticks beyond this are refused: they would be hours beyond any
// song and could overflow the exact time arithmetic.
constexpr uint64_t kMaxTick = uint64_t(1) << 52;

std::string trackText(int track)
{
    return "track " + std::to_string(track);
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
    return int64_t(scaled(tick) / m_den);
}

int64_t TempoMap::milliseconds(uint64_t tick) const
{
    return int64_t(scaled(tick) / (Wide(m_den) * 1000));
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
    return s.tick + uint64_t((target - s.scaledAt) / s.rate);
}

// ---- Reading a song's timing ---------------------------------------------------

SongTiming readSongTiming(std::string_view file, std::vector<TimedEvent>* events)
{
    SongTiming song;
    if (events)
        events->clear();

    SmfReader reader(file);
    std::string_view tag;
    if (!reader.readHeader(song.header, tag) || tag != "MThd") {
        song.error = "The file is not a Standard MIDI File (it does not begin with an MThd header).";
        return song;
    }
    const SmfHeader& h = song.header;
    if (h.format == 2) {
        song.error = "Format 2 MIDI files (independent sequences) cannot be played.";
        return song;
    }
    if (h.format > 2) {
        song.error = "Unknown MIDI file format " + std::to_string(h.format) + ".";
        return song;
    }
    const bool frames = h.timeBase() == TimeBase::Frames;
    if (!frames && h.ticksPerQuarter() == 0) {
        song.error = "The file's time division is 0 ticks per quarter note.";
        return song;
    }
    if (frames && h.divisionLow == 0) {
        song.error = "The file's time division is 0 ticks per frame.";
        return song;
    }

    std::vector<TempoMap::Change> tempoChanges;
    uint8_t runningStatus = 0;   // carries over from one track to the next
    for (int t = 0; t < h.trackCount; ++t) {
        TrackChunk chunk;
        switch (reader.readTrack(chunk, tag)) {
        case SmfReader::ChunkStatus::Ok:
            break;
        case SmfReader::ChunkStatus::BadTag:
            song.error = "The header of " + trackText(t) + " is damaged (no MTrk tag).";
            return song;
        case SmfReader::ChunkStatus::Truncated:
            song.error = tag.size() < 4
                ? "The file ends before " + trackText(t) + " (the header announces "
                    + std::to_string(h.trackCount) + ")."
                : "The file ends inside " + trackText(t) + " (shorter than its declared length).";
            return song;
        }
        EventReader er(chunk.data, runningStatus);
        Event ev;
        uint64_t tick = 0;
        while (er.next(ev)) {
            tick += ev.delta >= double(kMaxTick) ? kMaxTick : uint64_t(ev.delta);
            if (tick >= kMaxTick) {
                song.error = "The times in " + trackText(t) + " are out of range.";
                return song;
            }
            if (ev.isMeta()) {
                if (ev.metaType == kTempo && ev.data.size() >= 3 && !frames)
                    tempoChanges.push_back({tick, uint32_t(uint8_t(ev.data[0])) << 16
                                                      | uint32_t(uint8_t(ev.data[1])) << 8
                                                      | uint32_t(uint8_t(ev.data[2]))});
            } else if (events && ev.status >= 0x80) {
                events->push_back({tick, 0, ev.status, ev.data});
            }
        }
        song.endTick = std::max(song.endTick, tick);
    }

    if (frames)
        song.tempo = TempoMap::forFrames(-int(int8_t(h.divisionHigh)), h.divisionLow);
    else
        song.tempo = TempoMap::forTicks(h.ticksPerQuarter(), std::move(tempoChanges));
    song.lengthUs = song.tempo.microseconds(song.endTick);
    song.lengthMs = song.tempo.milliseconds(song.endTick);

    if (events) {
        std::stable_sort(events->begin(), events->end(),
                         [](const TimedEvent& a, const TimedEvent& b) { return a.tick < b.tick; });
        for (TimedEvent& e : *events)
            e.us = song.tempo.microseconds(e.tick);
    }
    song.ok = true;
    return song;
}

PlayLength playLengthOfFile(const QString& path)
{
    PlayLength result;
    std::string bytes;
    if (!readWholeFile(path, bytes, result.error))
        return result;
    const SongTiming song = readSongTiming(bytes);
    if (!song.ok) {
        result.error = song.error;
        return result;
    }
    result.ok = true;
    result.ms = song.lengthMs;
    return result;
}

} // namespace smf
