// Which of the 16 channels sound: a muted channel is silent, and while any
// channel is soloed only the soloed ones sound (a soloed channel that is
// also muted stays silent). A silent channel still gets its programs,
// controllers and pitch bends, so that it sounds right the moment it is
// let through again; only its note-ons are held back.
#pragma once

#include "smf/playLength.h"

#include <cstdint>

namespace player {

class ChannelMutes {
public:
    void setMuted(int channel, bool on) { set(m_muted, channel, on); }
    void setSoloed(int channel, bool on) { set(m_soloed, channel, on); }
    bool muted(int channel) const { return bit(m_muted, channel); }
    bool soloed(int channel) const { return bit(m_soloed, channel); }
    void clear() { m_muted = m_soloed = 0; }

    // True when notes of `channel` (0..15) are heard.
    bool audible(int channel) const
    {
        return !muted(channel) && (m_soloed == 0 || soloed(channel));
    }
    // Bit n set: channel n is heard.
    uint16_t audibleMask() const
    {
        uint16_t mask = 0;
        for (int ch = 0; ch < 16; ++ch)
            if (audible(ch))
                mask |= uint16_t(1u << ch);
        return mask;
    }
    // False for a note-on of a channel that is not heard; every other
    // event passes (a note-off may end a note that sounded before).
    bool passes(const smf::TimedEvent& ev) const
    {
        const bool noteOn = (ev.status & 0xF0) == 0x90 && ev.data.size() >= 2 && (uint8_t(ev.data[1]) & 0x7F) != 0;
        return !noteOn || audible(ev.status & 0x0F);
    }

    bool operator==(const ChannelMutes&) const = default;

private:
    static void set(uint16_t& mask, int channel, bool on)
    {
        if (channel < 0 || channel > 15)
            return;
        const uint16_t b = uint16_t(1u << channel);
        mask = on ? uint16_t(mask | b) : uint16_t(mask & ~b);
    }
    static bool bit(uint16_t mask, int channel) { return channel >= 0 && channel < 16 && (mask >> channel) & 1; }

    uint16_t m_muted = 0;
    uint16_t m_soloed = 0;
};

} // namespace player
