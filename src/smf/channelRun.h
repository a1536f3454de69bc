// The bulk of a MIDI track is a run of channel messages with two data
// bytes (notes, controllers, pitch bends) and short delta times. The
// timing parse only needs the sum of their delta times and where the run
// ends, and a byte-by-byte walk spends most of its time on the branches
// that ask how long the delta time is and whether a status byte follows.
// This reader takes such a run sixteen bytes at a time: which bytes have
// their top bit set decides, through small tables, where every event of
// the block begins and which bytes are delta times, without a branch per
// event.
#pragma once

#include <cstdint>

namespace smf {

// The bytes the reader looks at in one step: it is only worth calling with
// at least this many bytes left.
constexpr long kChannelRunBlock = 16;

struct ChannelRun {
    const uint8_t* next;     // start of the first event not taken
    uint64_t ticks;          // sum of the delta times of the events taken
    const uint8_t* retryAt;  // not worth trying again before here
};

// Takes events from `p` (the start of an event) towards `end` as long as
// each one is a delta time of one or two bytes, an optional status byte of
// a message with two data bytes (80h..BFh, E0h..EFh), and its two data
// bytes, taken whatever their values as the full grammar does. The running
// status on entry must be such a status too; it is one on return as well
// (the exact status is not kept: nothing that follows depends on more than
// the number of data bytes). Stops at the first event of another kind, and
// reads whole 16-byte blocks only, so the caller finishes the track by the
// full rules.
ChannelRun takeChannelRun(const uint8_t* p, const uint8_t* end);

} // namespace smf
