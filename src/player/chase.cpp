/*
 * Records, per channel, the bank and program, controllers, registered parameters 0..5, the
 * parameter selection, pitch bend and pressure from a stream of song events, and turns that record
 * into messages that recreate it on a freshly reset synthesizer. apply() routes each event.
 * System-exclusive events are only counted; a reset among them clears every channel and moves the
 * start of the replay to itself. Controller changes go through controllerChange(), which handles
 * Reset All Controllers, parameter selection and data entry. messages() replays the counted
 * system-exclusive range by index into the song's list, then each channel's state. The sysex views
 * in the messages point into the song's events, which must outlive them.
 */
#include "player/chase.h"

#include <algorithm>

namespace player {

namespace {

// Controller numbers with a meaning of their own here.
constexpr int kBankMsb = 0;
constexpr int kDataEntryMsb = 6;
constexpr int kBankLsb = 32;
constexpr int kDataEntryLsb = 38;
constexpr int kDataIncrement = 96;
constexpr int kDataDecrement = 97;
constexpr int kNrpnLsb = 98;
constexpr int kNrpnMsb = 99;
constexpr int kRpnLsb = 100;
constexpr int kRpnMsb = 101;
constexpr int kAllSoundOff = 120;
constexpr int kResetAllControllers = 121;

// A missing byte reads as 0 and the top bit is masked off, so a short event never reads past its
// data.
uint8_t dataByte(std::string_view data, size_t i)
{
    return i < data.size() ? uint8_t(data[i]) & 0x7F : 0;
}

// b = -1 means one data byte (program change, channel pressure); both values are masked to 7 bits.
ChaseMessage channelMessage(uint8_t status, int a, int b = -1)
{
    ChaseMessage m;
    m.status = status;
    m.bytes[0] = char(a & 0x7F);
    m.size = 1;
    if (b >= 0) {
        m.bytes[1] = char(b & 0x7F);
        m.size = 2;
    }
    return m;
}

// Which controllers the chase sends as they are: data entry and parameter
// selection are sent with the registered parameters, channel-mode messages
// are commands, not state.
bool sentAsIs(int number)
{
    // Example: volume (7) and bank select (0, 32) are sent as they are; 6, 38 and 96..101 are not,
    // and neither is any number from 120 up.
    return number != kDataEntryMsb && number != kDataEntryLsb && (number < kDataIncrement || number > kRpnMsb)
        && number < kAllSoundOff;
}

} // namespace

smf::TimedEvent ChaseMessage::event(int64_t us) const
{
    smf::TimedEvent ev;
    ev.us = us;
    ev.status = status;
    // A channel message's data points into `bytes`, so the event is valid only while this
    // ChaseMessage exists.
    ev.data = (status == 0xF0 || status == 0xF7) ? sysex : std::string_view(bytes.data(), size);
    return ev;
}

void ChannelState::clear()
{
    controller.fill(kUnset);
    program = programBankMsb = programBankLsb = pressure = kUnset;
    pitchBend = kUnset;
    rpn.fill(kUnset);
    // 127/127 is the null parameter: data entry goes nowhere until a parameter is selected.
    selectedMsb = selectedLsb = 127;
    selectedIsNrpn = false;
}

void ChannelState::resetControllers()
{
    // As the recommended practice for Reset All Controllers has it: the
    // performance controllers go back to their defaults (the synthesizer's
    // reset values, so unset here); volume, pan, bank select, the sound
    // and effect controllers stay.
    for (int n = 0; n < 128; ++n) {
        // Kept are bank select (0, 32), volume (7, 39), pan (10, 42), the sound controllers 70..79
        // and the effect depths 91..95; registered parameter values are not touched.
        const bool kept = n == kBankMsb || n == kBankLsb || n == 7 || n == 39 || n == 10 || n == 42
            || (n >= 70 && n <= 79) || (n >= 91 && n <= 95);
        if (!kept)
            controller[size_t(n)] = kUnset;
    }
    pitchBend = kUnset;
    pressure = kUnset;
    selectedMsb = selectedLsb = 127;
    selectedIsNrpn = false;
}

bool isResetSysex(std::string_view data)
{
    // Compares the start of `data` with `bytes`, skipping the positions listed in `anyAt`; data
    // shorter than the pattern never matches.
    auto is = [data](std::initializer_list<int> bytes, std::initializer_list<size_t> anyAt) {
        if (data.size() < bytes.size())
            return false;
        size_t i = 0;
        for (int b : bytes) {
            const bool any = std::find(anyAt.begin(), anyAt.end(), i) != anyAt.end();
            if (!any && uint8_t(data[i]) != b)
                return false;
            ++i;
        }
        return true;
    };
    // The device number (and for XG the device's low nibble) may be anything.
    return is({0x7E, 0, 0x09, 0x01}, {1}) || is({0x7E, 0, 0x09, 0x03}, {1})
        || is({0x41, 0, 0x42, 0x12, 0x40, 0x00, 0x7F, 0x00}, {1})
        || (data.size() >= 7 && uint8_t(data[0]) == 0x43 && (uint8_t(data[1]) & 0xF0) == 0x10
            && is({0x43, 0, 0x4C, 0x00, 0x00, 0x7E, 0x00}, {1}));
}

void ChaseState::controllerChange(ChannelState& c, int number, int value)
{
    switch (number) {
    case kResetAllControllers:
        c.resetControllers();
        return;
    case kRpnMsb:
    case kRpnLsb:
        (number == kRpnMsb ? c.selectedMsb : c.selectedLsb) = int16_t(value);
        c.selectedIsNrpn = false;
        return;
    case kNrpnMsb:
    case kNrpnLsb:
        (number == kNrpnMsb ? c.selectedMsb : c.selectedLsb) = int16_t(value);
        c.selectedIsNrpn = true;
        return;
    case kDataEntryMsb:
    case kDataEntryLsb: {
        // Only the registered parameters every synthesizer knows are kept;
        // a non-registered one means something else on every device.
        if (c.selectedIsNrpn || c.selectedMsb != 0 || c.selectedLsb >= kChasedRpns)
            return;
        int32_t& v = c.rpn[size_t(c.selectedLsb)];
        const int32_t old = v == ChannelState::kUnset ? 0 : v;
        // Example: RPN 0 unset, data MSB 12 gives 12 << 7 = 1536; a following LSB 50 gives (1536 &
        // ~0x7F) | 50 = 1586. An MSB keeps the old LSB.
        v = number == kDataEntryMsb ? (value << 7) | (old & 0x7F) : (old & ~0x7F) | value;
        return;
    }
    default:
        // Channel-mode numbers (120 and up) are not stored. Increment and decrement (96, 97) are
        // stored here but left out by sentAsIs().
        if (number < kAllSoundOff)
            c.controller[size_t(number)] = int16_t(value);
        return;
    }
}

void ChaseState::apply(const smf::TimedEvent& ev)
{
    if (ev.status == 0xF0 || ev.status == 0xF7) {
        if (ev.status == 0xF0 && isResetSysex(ev.data)) {
            for (ChannelState& c : m_channels)
                c.clear();
            // The reset's own index is m_sysexSeen before the increment, so the reset message
            // itself is the first one replayed.
            m_sysexFrom = m_sysexSeen;
        }
        ++m_sysexSeen;
        return;
    }
    ChannelState& c = m_channels[ev.status & 0x0F];
    switch (ev.status & 0xF0) {
    case 0xB0:
        if (ev.data.size() >= 2)
            controllerChange(c, dataByte(ev.data, 0), dataByte(ev.data, 1));
        break;
    case 0xC0:
        if (!ev.data.empty()) {
            c.program = dataByte(ev.data, 0);
            // The bank is captured at the program change, so a later bank select does not change
            // the recorded instrument.
            c.programBankMsb = c.controller[kBankMsb];
            c.programBankLsb = c.controller[kBankLsb];
        }
        break;
    case 0xD0:
        if (!ev.data.empty())
            c.pressure = dataByte(ev.data, 0);
        break;
    case 0xE0:
        if (ev.data.size() >= 2)
            c.pitchBend = dataByte(ev.data, 0) | dataByte(ev.data, 1) << 7;
        break;
    default:
        break;   // notes and key pressure are not chased
    }
}

std::vector<ChaseMessage> ChaseState::messages(const std::vector<smf::TimedEvent>& songEvents,
                                               const std::vector<uint32_t>& sysex) const
{
    std::vector<ChaseMessage> out;
    // The bound on sysex.size() keeps a shorter list from being indexed past its end.
    for (uint32_t i = m_sysexFrom; i < m_sysexSeen && i < sysex.size(); ++i) {
        const smf::TimedEvent& ev = songEvents[sysex[i]];
        ChaseMessage m;
        m.status = ev.status;
        m.sysex = ev.data;
        out.push_back(m);
    }
    for (int ch = 0; ch < 16; ++ch) {
        const ChannelState& c = m_channels[size_t(ch)];
        const uint8_t cc = uint8_t(0xB0 | ch);
        // The bank in force at the program change goes right before it. The current bank select
        // values follow again in the controller loop, where they wait for the song's next program
        // change.
        if (c.program != ChannelState::kUnset) {
            if (c.programBankMsb != ChannelState::kUnset)
                out.push_back(channelMessage(cc, kBankMsb, c.programBankMsb));
            if (c.programBankLsb != ChannelState::kUnset)
                out.push_back(channelMessage(cc, kBankLsb, c.programBankLsb));
            out.push_back(channelMessage(uint8_t(0xC0 | ch), c.program));
        }
        for (int n = 0; n < 128; ++n)
            if (c.controller[size_t(n)] != ChannelState::kUnset && sentAsIs(n))
                out.push_back(channelMessage(cc, n, c.controller[size_t(n)]));
        bool selected = false;
        for (int p = 0; p < kChasedRpns; ++p) {
            if (c.rpn[size_t(p)] == ChannelState::kUnset)
                continue;
            // Each parameter is selected before its two data entries, because the synthesizer
            // applies data entry to the current selection.
            out.push_back(channelMessage(cc, kRpnMsb, 0));
            out.push_back(channelMessage(cc, kRpnLsb, p));
            out.push_back(channelMessage(cc, kDataEntryMsb, c.rpn[size_t(p)] >> 7));
            out.push_back(channelMessage(cc, kDataEntryLsb, c.rpn[size_t(p)] & 0x7F));
            selected = true;
        }
        // Leave the parameter selection as the song had it, so that its
        // next data entry goes where it would have gone.
        if (selected || c.selectedMsb != 127 || c.selectedLsb != 127) {
            out.push_back(channelMessage(cc, c.selectedIsNrpn ? kNrpnMsb : kRpnMsb, c.selectedMsb));
            out.push_back(channelMessage(cc, c.selectedIsNrpn ? kNrpnLsb : kRpnLsb, c.selectedLsb));
        }
        if (c.pitchBend != ChannelState::kUnset)
            out.push_back(channelMessage(uint8_t(0xE0 | ch), c.pitchBend & 0x7F, c.pitchBend >> 7));
        if (c.pressure != ChannelState::kUnset)
            out.push_back(channelMessage(uint8_t(0xD0 | ch), c.pressure));
    }
    return out;
}

} // namespace player
