// What a track file of the track separation needs so that it plays alone as
// the track played in the whole song.
//
// - The song's tempo, time and key signatures: most files keep them in the
//   first track, which every track file holds, but some keep them in
//   another track. Those events are then copied into the file's first track
//   at their own times, or the file would play at the default tempo.
// - Its own status byte: the program's reader (and players) carry the
//   running status from one track into the next, so a track may begin with
//   data bytes that lean on the track before it. In a file of its own that
//   track would lose its first messages, so the status byte is written.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace convert {

// Time and key events (tempo, time signature, key signature) of the tracks
// in `others`, each with its absolute time, in time order (at equal times
// in track order). Only the kinds that `first` (the first track's chunk)
// holds none of are taken. Chunks are whole ("MTrk", length, data).
struct SongStateEvent {
    uint64_t tick = 0;
    std::string bytes;   // the event without its delta time: FF, type, length, data
};
std::vector<SongStateEvent> songStateMissingFrom(std::string_view first, const std::vector<std::string_view>& others);

// The first track's chunk with `events` merged in at their times, none of
// them later than `untilTick` (a copied event after the end of the file's
// music would lengthen it). The chunk comes back unchanged when no event is
// to be merged; otherwise its events are written with their status bytes
// and its End of Track stays at its time.
std::string withSongState(std::string_view first, const std::vector<SongStateEvent>& events, uint64_t untilTick);

// The tick of the chunk's End of Track (or of its last event), read with
// `running` as the running status the track before left.
uint64_t endTickOf(std::string_view chunk, uint8_t running);

// The running status that a chunk leaves for the next one, reading it with
// `running` as the status the track before left.
uint8_t runningStatusAfter(std::string_view chunk, uint8_t running);

// The chunk with `carried` written in front of its first message when that
// message has no status byte and none came before it in the track (it leans
// on the track before); otherwise the chunk unchanged.
std::string withOwnStatus(std::string_view chunk, uint8_t carried);

} // namespace convert
