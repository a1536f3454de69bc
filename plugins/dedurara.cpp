// dedurara INPUT OUTPUT: removes the silence at the start and at the end of
// a song. The first note that sounds moves to time 0; the events before it
// (program changes, controllers, names) stand at time 0 in their order, so
// the song starts set up as before. Of the tempo, time signature and key
// signature events before the first note only the one in effect there is
// kept, at the start of the first track: several of them at one time would
// leave the song's speed to the order the tracks are read in. Every track
// ends where the last note ends; events after that point move to it, so
// nothing is lost.
#include "kvMidi.h"

#include "smf/playLength.h"

#include <algorithm>
#include <array>
#include <optional>

namespace {

struct NoteSpan {
    bool found = false;
    uint64_t firstOn = 0;   // tick of the first sounding note
    uint64_t lastEnd = 0;   // tick where the last note ends
};

// Pairs note-ons with their note-offs (per channel and key) across all
// tracks; a note that is never released ends at its own start.
NoteSpan noteSpan(const kv::MidiSong& song)
{
    NoteSpan span;
    std::array<std::array<int, 128>, 16> sounding {};
    for (const kv::MidiEvent& e : kv::mergeTracks(song).events) {
        if (!e.isChannel() || e.data.size() != 2)
            continue;
        int& count = sounding[size_t(e.channel())][uint8_t(e.data[0]) & 0x7F];
        if (e.isNoteOn()) {
            if (!span.found)
                span.firstOn = e.tick;
            span.found = true;
            span.lastEnd = std::max(span.lastEnd, e.tick);
            ++count;
        } else if (e.isNoteOff() && count > 0) {
            span.lastEnd = std::max(span.lastEnd, e.tick);
            --count;
        }
    }
    return span;
}

// Takes every tempo, time signature and key signature event at or before
// `cut` out of the song and puts the one of each kind that is in effect at
// `cut` (the latest; at equal times the one read last, as the play length
// reader takes it: later track, then later in its track) at the start of
// the first track.
void keepStateInEffectAt(kv::MidiSong& song, uint64_t cut)
{
    std::vector<kv::MidiEvent> inEffect;
    for (const uint8_t type : {smf::kTempo, smf::kTimeSignature, smf::kKeySignature}) {
        const auto isState = [&](const kv::MidiEvent& e) { return e.isMeta() && e.metaType == type && e.tick <= cut; };
        std::optional<kv::MidiEvent> latest;
        for (kv::MidiTrack& track : song.tracks) {
            for (const kv::MidiEvent& e : track.events)
                if (isState(e) && (!latest || e.tick >= latest->tick))
                    latest = e;
            std::erase_if(track.events, isState);
        }
        if (latest)
            inEffect.push_back(std::move(*latest));
    }
    if (!song.tracks.empty())
        song.tracks.front().events.insert(song.tracks.front().events.begin(), inEffect.begin(), inEffect.end());
}

kv::ToolResult convert(std::string_view input, kv::Report& report)
{
    kv::MidiSong song;
    if (!kv::readInput(input, song, report, "nothing trimmed"))
        return kv::ToolResult::failure();
    if (song.format > 1) {
        report.line("is a format " + std::to_string(song.format)
                    + " file (independent sequences); only format 0 and 1 files are trimmed");
        return kv::ToolResult::failure();
    }
    const NoteSpan span = noteSpan(song);
    if (!span.found) {
        report.line("contains no notes; nothing to trim");
        return kv::ToolResult::failure();
    }
    keepStateInEffectAt(song, span.firstOn);
    uint64_t songEnd = 0;
    for (kv::MidiTrack& track : song.tracks) {
        songEnd = std::max(songEnd, track.endTick);
        for (kv::MidiEvent& e : track.events)
            e.tick = e.tick <= span.firstOn ? 0 : std::min(e.tick, span.lastEnd) - span.firstOn;
        track.endTick = span.lastEnd - span.firstOn;
    }

    const smf::SongTiming timing = smf::readSongTiming(input);
    if (timing.ok) {
        const int64_t startMs = timing.tempo.milliseconds(span.firstOn);
        const int64_t endMs = timing.lengthMs - timing.tempo.milliseconds(std::min(span.lastEnd, songEnd));
        report.line("removed " + std::to_string(startMs) + " ms of silence at the start and "
                    + std::to_string(std::max<int64_t>(endMs, 0)) + " ms at the end");
    } else {
        report.line("removed " + std::to_string(span.firstOn) + " ticks of silence at the start and "
                    + std::to_string(songEnd > span.lastEnd ? songEnd - span.lastEnd : 0) + " ticks at the end");
    }
    return kv::ToolResult::written(kv::writeSong(song));
}

} // namespace

int main(int argc, char** argv)
{
    return kv::runTool(argc, argv, "dedurara", convert);
}
