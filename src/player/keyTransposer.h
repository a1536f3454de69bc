// Key change for singers: the notes the sequencer sends are moved by a
// number of semitones on every channel but the drum channel (channel 10),
// whose keys are instruments, not pitches. Notes are clamped to 0..127.
//
// A note-off must stop the key its note-on was sent as, even when the
// transposition changed while the note sounded; this class remembers the
// key sent for each sounding note.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace player {

class KeyTransposer {
public:
    static constexpr int kMinSemitones = -12;
    static constexpr int kMaxSemitones = 12;
    static constexpr int kDrumChannel = 9;   // channel 10, counted from 0

    KeyTransposer() { reset(); }

    // Takes effect for the next note-on; sounding notes keep their key.
    void setSemitones(int semitones);
    int semitones() const { return m_semitones; }

    // The key to send for a note-on of `key` on `channel` (0..15). When
    // the same key still sounds from an earlier note-on that was sent as
    // another key, `release` receives that key: turn it off first, or no
    // note-off would ever reach it.
    uint8_t noteOn(int channel, uint8_t key, std::optional<uint8_t>* release = nullptr);
    // The key to send for a note-off of `key`: the one its note-on used.
    uint8_t noteOff(int channel, uint8_t key);
    // The key a sounding note was sent as (for key pressure), or the key
    // the current transposition gives when it does not sound.
    uint8_t soundingKey(int channel, uint8_t key) const;

    // Forgets every sounding note (after the synthesizer was reset).
    void reset();

private:
    uint8_t shifted(int channel, uint8_t key) const;

    static constexpr uint8_t kNone = 0xFF;
    int m_semitones = 0;
    std::array<std::array<uint8_t, 128>, 16> m_sent{};   // key sent per channel and key, or kNone
};

} // namespace player
