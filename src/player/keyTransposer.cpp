/*
 * Maps each key the song plays to the key actually sent, and keeps in m_sent the key sent for
 * every sounding note (kNone where none sounds). noteOff and soundingKey reuse that record instead
 * of recomputing with a transposition that may have changed since the note-on. shifted() is the
 * only place the current offset is applied.
 */
#include "player/keyTransposer.h"

#include <algorithm>

namespace player {

void KeyTransposer::setSemitones(int semitones)
{
    m_semitones = std::clamp(semitones, kMinSemitones, kMaxSemitones);
}

uint8_t KeyTransposer::shifted(int channel, uint8_t key) const
{
    // Masking to 7 bits keeps every key within 0..127, so it can index the per-channel array of
    // 128 entries.
    key &= 0x7F;
    if (channel == kDrumChannel)
        return key;
    return uint8_t(std::clamp(int(key) + m_semitones, 0, 127));
}

uint8_t KeyTransposer::noteOn(int channel, uint8_t key, std::optional<uint8_t>* release)
{
    channel &= 0x0F;
    key &= 0x7F;
    const uint8_t out = shifted(channel, key);
    uint8_t& sent = m_sent[size_t(channel)][key];
    if (release)
        *release = sent != kNone && sent != out ? std::optional<uint8_t>(sent) : std::nullopt;
    sent = out;
    return out;
}

uint8_t KeyTransposer::noteOff(int channel, uint8_t key)
{
    channel &= 0x0F;
    key &= 0x7F;
    uint8_t& sent = m_sent[size_t(channel)][key];
    const uint8_t out = sent != kNone ? sent : shifted(channel, key);
    sent = kNone;
    return out;
}

uint8_t KeyTransposer::soundingKey(int channel, uint8_t key) const
{
    channel &= 0x0F;
    key &= 0x7F;
    const uint8_t sent = m_sent[size_t(channel)][key];
    return sent != kNone ? sent : shifted(channel, key);
}

void KeyTransposer::reset()
{
    for (auto& channel : m_sent)
        channel.fill(kNone);
}

} // namespace player
