// The play length with its tempo map: the quick timing parse against the
// full event grammar, the events the player gets, and the tempo map's
// conversions both ways.
#include "fuzzSupport.h"

#include "smf/playLength.h"

#include <string>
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

    // The messages that say what is wrong with files that are no song.
    if (size == 0)
        FUZZ_CHECK(full.error == "The file is empty");
    if (size >= 12 && file.substr(0, 4) == "RIFF" && file.substr(8, 4) == "RMID")
        FUZZ_CHECK(!full.ok); // the loaders unwrap such a file before it is timed
    if (size > 0 && size < 14 && std::string_view("MThd").starts_with(file.substr(0, 4)))
        FUZZ_CHECK(full.error.starts_with("The file ends inside its header"));

    // A header chunk longer than 6 bytes is honoured: the song reads as the
    // same song with those extra bytes left out.
    if (size >= 14 && file.substr(0, 4) == "MThd") {
        const uint32_t declared = uint32_t(data[4]) << 24 | uint32_t(data[5]) << 16 | uint32_t(data[6]) << 8 | data[7];
        if (declared > 6 && declared - 6 <= size - 14) {
            std::string plain(file.substr(0, 14));
            plain[4] = plain[5] = plain[6] = 0;
            plain[7] = 6;
            plain.append(file.substr(8 + size_t(declared)));
            const smf::PlayLength same = smf::playLengthOfBytes(plain);
            FUZZ_CHECK(same.ok == length.ok && same.ms == length.ms);
        }
    }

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
        FUZZ_CHECK(e.data.empty() || (e.data.data() >= file.data() && e.data.data() + e.data.size() <= file.data() + file.size()));
        if (i > 0)
            FUZZ_CHECK(e.tick >= events[i - 1].tick && e.us >= events[i - 1].us);
    }

    // The tempo map both ways, as the player's position uses it: the tick
    // playing at a time has begun by then, and later times never give
    // earlier ticks.
    const smf::TempoMap& map = full.tempo;
    uint64_t previous = 0;
    for (int64_t us : {int64_t(0), full.lengthUs / 3, full.lengthUs / 2, full.lengthUs, full.lengthUs + 1}) {
        const uint64_t tick = map.tickAt(us);
        FUZZ_CHECK(map.microseconds(tick) <= us);
        FUZZ_CHECK(tick >= previous);
        previous = tick;
    }
    FUZZ_CHECK(map.fits(full.endTick));
    FUZZ_CHECK(map.microseconds(full.endTick) == full.lengthUs);
    return 0;
}
