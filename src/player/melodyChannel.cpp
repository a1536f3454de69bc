/*
 * Counts, for each channel, the lyric syllables that have a note-on starting within
 * kMelodyToleranceMs of them. It then takes the channel with the highest count, breaking ties by
 * the smaller total of note-ons. The file variant reads the bytes, the timed events and the lyrics
 * through the smf reader and hands them to the same count.
 */
#include "player/melodyChannel.h"

#include "smf/smfReader.h"

#include <algorithm>
#include <array>

namespace player {

namespace {

constexpr int kDrumChannel = 9;

bool isNoteOn(const smf::TimedEvent& ev)
{
    // A note-on with velocity 0 ends a note, so it neither starts one nor counts toward a
    // channel's notes.
    return (ev.status & 0xF0) == 0x90 && ev.data.size() >= 2 && (uint8_t(ev.data[1]) & 0x7F) != 0;
}

} // namespace

MelodyPick pickMelodyChannel(const smf::Lyrics& lyrics, const std::vector<smf::TimedEvent>& events)
{
    MelodyPick pick;
    pick.syllables = lyrics.syllables.size();
    std::array<size_t, 16> matched{};
    std::array<size_t, 16> notes{};
    for (const smf::TimedEvent& ev : events)
        if (isNoteOn(ev))
            ++notes[ev.status & 0x0F];

    constexpr int64_t toleranceUs = kMelodyToleranceMs * 1000;
    for (const smf::Syllable& s : lyrics.syllables) {
        const int64_t us = s.ms * 1000;
        // Needs the events sorted by time. Example: a syllable at 1000 ms scans the events from
        // 960000 µs up to and including 1040000 µs.
        auto it = std::lower_bound(events.begin(), events.end(), us - toleranceUs,
                                   [](const smf::TimedEvent& e, int64_t t) { return e.us < t; });
        // One bit per channel, so a chord or repeated notes in the window still add only 1 to that
        // channel.
        uint16_t seen = 0;   // each channel counts once per syllable
        for (; it != events.end() && it->us <= us + toleranceUs; ++it)
            if (isNoteOn(*it))
                seen |= uint16_t(1u << (it->status & 0x0F));
        for (int ch = 0; ch < 16; ++ch)
            if (ch != kDrumChannel && (seen >> ch) & 1)
                ++matched[size_t(ch)];
    }
    for (int ch = 0; ch < 16; ++ch) {
        const size_t m = matched[size_t(ch)];
        if (m == 0)
            continue;
        // A further tie in note count keeps the lower channel number, since only strictly fewer
        // notes replace the pick.
        if (pick.channel < 0 || m > pick.matched
            || (m == pick.matched && notes[size_t(ch)] < notes[size_t(pick.channel)])) {
            pick.channel = ch;
            pick.matched = m;
        }
    }
    return pick;
}

MelodyPick pickMelodyChannelOfFile(const QString& path, std::string& error)
{
    std::string bytes;
    if (!smf::readWholeFile(path, bytes, error))
        return {};
    std::vector<smf::TimedEvent> events;
    const smf::SongTiming timing = smf::readSongTiming(bytes, &events);
    if (!timing.ok) {
        error = timing.error;
        return {};
    }
    return pickMelodyChannel(smf::readLyrics(bytes), events);
}

} // namespace player
