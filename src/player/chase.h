// What the channels of a song hold at a point in time: instrument (bank and
// program), controllers, registered parameters (pitch bend range, tuning),
// pitch bend and channel pressure, and the system-exclusive messages since
// the last reset message. A song that starts somewhere in the middle needs
// all of that to sound as it would there ("chasing" the events before the
// point); notes are not chased: a note that began before the point stays
// silent, and nothing sounding is carried over.
//
// ChaseState follows a song event by event (apply); messages() then gives
// the messages that bring a synthesizer fresh from a reset to that state.
// Values the song never set are left out: the reset gave them their
// defaults already.
#pragma once

#include "smf/playLength.h"

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace player {

// One message to send: a channel message of one or two data bytes, or a
// system-exclusive message of the song (its bytes stay in the song).
struct ChaseMessage {
    uint8_t status = 0;
    std::array<char, 2> bytes{};
    uint8_t size = 0;
    std::string_view sysex;   // status F0h/F7h: the song's own data

    // As an event at `us` (its data points into this message or the song).
    smf::TimedEvent event(int64_t us) const;
};

// The registered parameters that synthesizers follow (RPN 0..5: pitch bend
// range, fine and coarse tuning, tuning program and bank, modulation depth).
inline constexpr int kChasedRpns = 6;

struct ChannelState {
    static constexpr int16_t kUnset = -1;
    std::array<int16_t, 128> controller;   // value, or kUnset
    int16_t program = kUnset;
    // The bank selected when the program was chosen: a bank select after a
    // program change waits for the next program change.
    int16_t programBankMsb = kUnset;
    int16_t programBankLsb = kUnset;
    int16_t pressure = kUnset;
    int32_t pitchBend = kUnset;            // 0..16383
    std::array<int32_t, kChasedRpns> rpn;  // 14-bit value (MSB << 7 | LSB), or kUnset
    // The parameter data entry goes to: RPN or NRPN number, or none.
    int16_t selectedMsb = 127, selectedLsb = 127;
    bool selectedIsNrpn = false;

    ChannelState() { clear(); }
    void clear();
    // Reset All Controllers: what it resets; volume, pan, bank, program and
    // effect levels stay.
    void resetControllers();
};

class ChaseState {
public:
    // Takes the song's next event into account (events in the song's
    // order). System-exclusive events are counted as they come; see messages().
    void apply(const smf::TimedEvent& ev);

    // The messages that bring a reset synthesizer to this state: the
    // system-exclusive messages since the last reset message (GM, GS, XG
    // system on; with it) first, then per channel its bank and program,
    // controllers, registered parameters, pitch bend and pressure.
    // `sysex` lists the song's system-exclusive events in order (SongIndex
    // keeps that list).
    std::vector<ChaseMessage> messages(const std::vector<smf::TimedEvent>& songEvents,
                                       const std::vector<uint32_t>& sysex) const;

    const ChannelState& channel(int ch) const { return m_channels[size_t(ch & 0x0F)]; }

private:
    void controllerChange(ChannelState& c, int number, int value);

    std::array<ChannelState, 16> m_channels;
    uint32_t m_sysexSeen = 0;     // system-exclusive events applied so far
    uint32_t m_sysexFrom = 0;     // the first of them still to send (the last reset)
};

// True for the system-exclusive messages that reset a whole synthesizer
// (GM System On, GM2 System On, GS Reset, XG System On); `data` without F0h.
bool isResetSysex(std::string_view data);

} // namespace player
