// The play length with its tempo map: the quick timing parse against the
// full event grammar, the events the player gets, and the tempo map's
// conversions both ways.
#include "fuzzSupport.h"

#include "smf/playLength.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view file = fuzzsupport::bytesOf(data, size);
    std::vector<smf::TimedEvent> events;
    const smf::SongTiming full = smf::readSongTiming(file, &events);
    const smf::SongTiming quick = smf::readSongTiming(file);
    const smf::PlayLength length = smf::playLengthOfBytes(file);

    // The quick parse and the full grammar agree on everything.
    FUZZ_CHECK(quick.ok == full.ok && quick.error == full.error && quick.damaged == full.damaged);
    FUZZ_CHECK(quick.endTick == full.endTick && quick.lengthMs == full.lengthMs && quick.lengthUs == full.lengthUs);
    FUZZ_CHECK(length.ok == full.ok && length.ms == full.lengthMs && length.error == full.error);

    // A length is never negative, and an error always says why.
    FUZZ_CHECK(full.lengthMs >= 0 && full.lengthUs >= 0);
    FUZZ_CHECK(full.ok == full.error.empty());
    if (!full.ok) {
        FUZZ_CHECK(events.empty() && full.lengthMs == 0);
        return 0;
    }
    FUZZ_CHECK(full.lengthMs == full.lengthUs / 1000);

    // The player's schedule: in time order, inside the song and the file.
    FUZZ_CHECK(events.size() <= size);
    for (size_t i = 0; i < events.size(); ++i) {
        const smf::TimedEvent& e = events[i];
        FUZZ_CHECK(e.tick <= full.endTick && e.us >= 0 && e.us <= full.lengthUs);
        FUZZ_CHECK(e.status >= 0x80);
        FUZZ_CHECK(e.data.data() >= file.data() && e.data.data() + e.data.size() <= file.data() + file.size());
        if (i > 0)
            FUZZ_CHECK(e.tick >= events[i - 1].tick && e.us >= events[i - 1].us);
    }

    // The tempo map both ways: the tick playing at a tick's own time is that
    // tick or a later one sharing its microsecond.
    const smf::TempoMap& map = full.tempo;
    for (uint64_t tick : {uint64_t(0), full.endTick / 3, full.endTick / 2, full.endTick}) {
        const int64_t us = map.microseconds(tick);
        FUZZ_CHECK(map.fits(tick));
        FUZZ_CHECK(map.tickAt(us) >= tick);
        FUZZ_CHECK(map.microseconds(map.tickAt(us)) == us);
    }
    FUZZ_CHECK(map.microseconds(full.endTick) == full.lengthUs);
    return 0;
}
