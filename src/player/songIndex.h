// An index of a song for jumping to any point of it: the state of every
// channel (player/chase.h) every kSnapshotEvery events, built once when the
// song is loaded. A jump starts from the last snapshot before the target
// and follows at most that many events, so it costs the same at the end of
// a long song as at its start.
//
// It also knows which channels play notes at all, for the channel strip.
#pragma once

#include "player/chase.h"
#include "smf/playLength.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace player {

class SongIndex {
public:
    static constexpr size_t kSnapshotEvery = 1024;

    SongIndex() = default;
    // `events` in time order (PlaySong::events); the index keeps no
    // reference to them, but the messages it gives point into the song.
    explicit SongIndex(const std::vector<smf::TimedEvent>& events);

    // The first event at or after `us`: where a song started at `us` goes on.
    size_t firstEventAt(const std::vector<smf::TimedEvent>& events, int64_t us) const;
    // The state of the channels once every event before number `index` was applied.
    ChaseState stateBefore(const std::vector<smf::TimedEvent>& events, size_t index) const;
    // The messages that bring a reset synthesizer to the song's state at
    // `us` (see ChaseState::messages); `next` gets the first event still to
    // play from there.
    std::vector<ChaseMessage> chase(const std::vector<smf::TimedEvent>& events, int64_t us, size_t& next) const;

    // Bit n set: channel n (0..15) has note-ons in the song.
    uint16_t channelsWithNotes() const { return m_channelsWithNotes; }

private:
    std::vector<ChaseState> m_snapshots;   // [k]: before event k * kSnapshotEvery
    std::vector<uint32_t> m_sysex;         // indices of the system-exclusive events
    uint16_t m_channelsWithNotes = 0;
};

} // namespace player
