#include "convert/trackStandAlone.h"

#include "smf/smfReader.h"

#include <algorithm>
#include <array>

namespace convert {

namespace {

constexpr std::array<uint8_t, 3> kSongStateTypes = {smf::kTempo, smf::kTimeSignature, smf::kKeySignature};

std::string_view chunkData(std::string_view chunk)
{
    return chunk.size() > 8 ? chunk.substr(8) : std::string_view();
}

std::string vlqBytes(uint64_t value)
{
    std::string out(1, char(value & 0x7F));
    while (value >>= 7)
        out.insert(out.begin(), char(0x80 | (value & 0x7F)));
    return out;
}

// One event as it stands in a file, without its delta time, with its
// status byte written out.
std::string eventBytes(const smf::Event& ev)
{
    std::string out(1, char(ev.status));
    if (ev.isMeta())
        out += char(ev.metaType);
    if (ev.status >= 0xF0)
        out += vlqBytes(ev.data.size());
    out += ev.data;
    return out;
}

struct TimedBytes {
    uint64_t tick = 0;
    std::string bytes;
};

} // namespace

std::vector<SongStateEvent> songStateMissingFrom(std::string_view first, const std::vector<std::string_view>& others)
{
    std::array<bool, 3> missing {};
    for (size_t k = 0; k < kSongStateTypes.size(); ++k)
        missing[k] = true;
    uint8_t running = 0;
    smf::EventReader firstReader(chunkData(first), running);
    smf::Event ev;
    while (firstReader.next(ev))
        for (size_t k = 0; k < kSongStateTypes.size(); ++k)
            if (ev.isMeta() && ev.metaType == kSongStateTypes[k])
                missing[k] = false;

    std::vector<SongStateEvent> events;
    if (std::none_of(missing.begin(), missing.end(), [](bool m) { return m; }))
        return events;
    for (std::string_view chunk : others) {
        uint8_t otherRunning = 0;   // only meta events are taken: the status does not matter
        smf::EventReader reader(chunkData(chunk), otherRunning);
        uint64_t tick = 0;
        while (reader.next(ev)) {
            tick += uint64_t(ev.delta);
            if (!ev.isMeta())
                continue;
            for (size_t k = 0; k < kSongStateTypes.size(); ++k)
                if (missing[k] && ev.metaType == kSongStateTypes[k])
                    events.push_back({tick, eventBytes(ev)});
        }
    }
    std::stable_sort(events.begin(), events.end(),
                     [](const SongStateEvent& a, const SongStateEvent& b) { return a.tick < b.tick; });
    return events;
}

std::string withSongState(std::string_view first, const std::vector<SongStateEvent>& events, uint64_t untilTick)
{
    std::vector<const SongStateEvent*> toMerge;
    for (const SongStateEvent& e : events)
        if (e.tick <= untilTick)
            toMerge.push_back(&e);
    if (toMerge.empty())
        return std::string(first);

    // The first track's own events, End of Track aside.
    std::vector<TimedBytes> merged;
    uint64_t tick = 0;
    uint64_t endTick = 0;
    uint8_t running = 0;
    smf::EventReader reader(chunkData(first), running);
    smf::Event ev;
    while (reader.next(ev)) {
        tick += uint64_t(ev.delta);
        endTick = tick;
        if (ev.isEndOfTrack() || ev.status == 0)   // status 0: a stray data byte, nothing to play
            continue;
        merged.push_back({tick, eventBytes(ev)});
    }
    // Each copied event after the first track's events of its time, as it
    // came after them when the whole song was read.
    for (const SongStateEvent* e : toMerge) {
        const auto at = std::upper_bound(merged.begin(), merged.end(), e->tick,
                                         [](uint64_t t, const TimedBytes& b) { return t < b.tick; });
        merged.insert(at, {e->tick, e->bytes});
        endTick = std::max(endTick, e->tick);
    }

    std::string data;
    uint64_t last = 0;
    for (const TimedBytes& e : merged) {
        data += vlqBytes(e.tick - last) + e.bytes;
        last = e.tick;
    }
    data += vlqBytes(endTick - last) + std::string("\xFF\x2F\x00", 3);
    const uint32_t length = uint32_t(data.size());
    std::string chunk(first.substr(0, 4));   // the chunk's own tag, even a damaged one
    chunk += char(length >> 24);
    chunk += char(length >> 16);
    chunk += char(length >> 8);
    chunk += char(length);
    return chunk + data;
}

uint64_t endTickOf(std::string_view chunk, uint8_t running)
{
    smf::EventReader reader(chunkData(chunk), running);
    smf::Event ev;
    uint64_t tick = 0;
    while (reader.next(ev))
        tick += uint64_t(ev.delta);
    return tick;
}

uint8_t runningStatusAfter(std::string_view chunk, uint8_t running)
{
    smf::EventReader reader(chunkData(chunk), running);
    smf::Event ev;
    while (reader.next(ev)) {
    }
    return running;
}

std::string withOwnStatus(std::string_view chunk, uint8_t carried)
{
    const std::string_view data = chunkData(chunk);
    if (carried == 0)
        return std::string(chunk);
    // Walk the events with no status to start from: the first one that
    // finds none (status 0) is the one that leaned on the track before.
    uint8_t running = 0;
    smf::EventReader reader(data, running);
    smf::Event ev;
    size_t eventStart = 0;
    while (reader.next(ev)) {
        if (running != 0)
            return std::string(chunk);   // the track set its own status first
        if (ev.status == 0) {
            size_t pos = eventStart;
            smf::readVlq(data, pos);   // the delta time stays as it was
            std::string out(chunk.substr(0, 4));
            const uint32_t length = uint32_t(data.size() + 1);
            out += char(length >> 24);
            out += char(length >> 16);
            out += char(length >> 8);
            out += char(length);
            out += data.substr(0, pos);
            out += char(carried);
            out += data.substr(pos);
            return out;
        }
        eventStart = reader.position();
    }
    return std::string(chunk);
}

} // namespace convert
