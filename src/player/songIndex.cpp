/*
 * One pass over the time-ordered events stores the channel state before every kSnapshotEvery-th
 * event, the system-exclusive indices and a note-channel mask; chase() binary-searches the target
 * and replays from the nearest snapshot.
 */
#include "player/songIndex.h"

#include <algorithm>

namespace player {

SongIndex::SongIndex(const std::vector<smf::TimedEvent>& events)
{
    ChaseState state;
    m_snapshots.reserve(events.size() / kSnapshotEvery + 1);
    for (size_t i = 0; i < events.size(); ++i) {
        // Taken before event i applies: snapshot k precedes event k * kSnapshotEvery.
        if (i % kSnapshotEvery == 0)
            m_snapshots.push_back(state);
        const smf::TimedEvent& ev = events[i];
        if (ev.status == 0xF0 || ev.status == 0xF7)
            m_sysex.push_back(uint32_t(i));
        else if ((ev.status & 0xF0) == 0x90 && ev.data.size() >= 2 && (uint8_t(ev.data[1]) & 0x7F) != 0)
            m_channelsWithNotes |= uint16_t(1u << (ev.status & 0x0F));
        state.apply(ev);
    }
    // An empty song keeps one snapshot, the initial state, for stateBefore.
    if (m_snapshots.empty())
        m_snapshots.push_back(state);
}

size_t SongIndex::firstEventAt(const std::vector<smf::TimedEvent>& events, int64_t us) const
{
    return size_t(std::lower_bound(events.begin(), events.end(), us,
                                   [](const smf::TimedEvent& e, int64_t t) { return e.us < t; })
                  - events.begin());
}

ChaseState SongIndex::stateBefore(const std::vector<smf::TimedEvent>& events, size_t index) const
{
    index = std::min(index, events.size());
    // Capped at the last snapshot: for 2048 events and index 2048, snapshot 1 is used and events
    // 1024..2047 are replayed.
    const size_t snapshot = std::min(index / kSnapshotEvery, m_snapshots.size() - 1);
    ChaseState state = m_snapshots[snapshot];
    for (size_t i = snapshot * kSnapshotEvery; i < index; ++i)
        state.apply(events[i]);
    return state;
}

std::vector<ChaseMessage> SongIndex::chase(const std::vector<smf::TimedEvent>& events, int64_t us,
                                           size_t& next) const
{
    next = firstEventAt(events, us);
    return stateBefore(events, next).messages(events, m_sysex);
}

} // namespace player
