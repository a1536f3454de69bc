// The events of one track, walked by the same grammar as smf::EventReader
// (smf/smfReader.h) but without building an Event for each: the catalogue
// reads every byte of whole collections, and most of those bytes are notes
// it only glances at. Meta events and channel messages go to a visitor;
// system-exclusive data and stray data bytes are stepped over as the
// reader steps over them.
#pragma once

#include "smf/smfReader.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

namespace catalog {

namespace trackscan {

using smf::cappedVlq;

// Data bytes after a channel status; none for F1h..FEh and for status 0
// (data with no status ever seen, which the next delta time consumes).
inline unsigned channelDataBytes(uint8_t status)
{
    if (status < 0x80 || status >= 0xF0)
        return 0;
    return status >= 0xC0 && status < 0xE0 ? 1 : 2;
}

inline constexpr uint64_t kCap = uint64_t(1) << 62;

} // namespace trackscan

// Calls visitor.meta(tick, type, data) for each meta event and
// visitor.channel(tick, status, data) for each channel message of `track`,
// in order, with the tick counted from the track's start. The running
// status carries over from one track to the next, so it lives outside.
// Ticks are exact for tracks whose timing reader found them in range.
template <class Visitor>
void scanTrack(std::string_view track, uint8_t& runningStatus, Visitor& visitor)
{
    using namespace trackscan;
    const uint8_t* p = reinterpret_cast<const uint8_t*>(track.data());
    const uint8_t* const end = p + track.size();
    auto view = [](const uint8_t* from, uint64_t n) {
        return std::string_view(reinterpret_cast<const char*>(from), size_t(n));
    };
    uint8_t running = runningStatus;
    uint64_t tick = 0;
    while (p < end) {
        // The short way, for the bulk of a track: channel messages with a
        // delta time of one or two bytes, far enough from the end that no
        // step needs a bounds check. Anything else is left at the start of
        // its event for the full rules below.
        while (end - p >= 8) {
            const uint8_t* const event = p;
            uint64_t delta = *p++;
            if (delta > 127) {
                if (*p > 127) {
                    p = event;   // three bytes or more
                    break;
                }
                delta = (delta & 0x7F) << 7 | *p++;
            }
            uint8_t status = running;
            if (*p > 127) {
                if (*p >= 0xF0) {
                    p = event;
                    break;
                }
                status = running = *p++;
            } else if (status < 0x80) {
                p = event;   // data with no status yet
                break;
            }
            tick += delta;
            const unsigned length = channelDataBytes(status);
            visitor.channel(tick, status, view(p, length));
            p += length;
        }
        if (p >= end)
            break;
        const uint64_t delta = *p < 0x80 ? *p++ : cappedVlq(p, end, kCap);
        if (p >= end)
            break;   // a delta time with no event after it
        uint8_t status = running;
        if (*p > 127) {
            status = *p++;
            // Only channel messages set the running status.
            if (status < 0xF0)
                running = status;
        }
        tick += delta;
        if (status == 0xFF) {
            if (p >= end)
                break;   // a meta status with nothing after it ends the track
            const uint8_t type = *p++;
            const uint64_t declared = cappedVlq(p, end, kCap);   // moves p: read it before measuring what is left
            const uint64_t length = std::min<uint64_t>(declared, uint64_t(end - p));
            visitor.meta(tick, type, view(p, length));
            p += length;
            if (type == 0x2F)
                break;   // end of track
        } else if (status == 0xF0 || status == 0xF7) {
            const uint64_t declared = cappedVlq(p, end, kCap);
            p += std::min<uint64_t>(declared, uint64_t(end - p));
        } else if (status >= 0x80) {
            const uint64_t length = std::min<uint64_t>(channelDataBytes(status), uint64_t(end - p));
            visitor.channel(tick, status, view(p, length));
            p += length;
        }
    }
    runningStatus = running;
}

} // namespace catalog
