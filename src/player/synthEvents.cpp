/*
 * Sends FluidSynth's log to one kept message, sets the player's sample rate and gain, lists the
 * audio drivers and plays MIDI messages on the synthesizer. SynthOutput turns each raw message
 * into the FluidSynth call for its status nibble. sendToSynth wraps a synth in a SynthOutput and
 * passes one event through sendEvent with the caller's key transposer.
 */
#include "player/synthEvents.h"

#include <fluidsynth.h>

#include <algorithm>
#include <mutex>
#include <string>

namespace player {

namespace {

// FluidSynth reports problems through a global log function. Its messages
// would only clutter the terminal (a machine without a sound card makes it
// complain at every start); the last error is kept for our own messages.
std::mutex g_logMutex;
std::string g_lastLog;

void collectLog(int /*level*/, const char* message, void* /*data*/)
{
    std::lock_guard<std::mutex> lock(g_logMutex);
    g_lastLog = message ? message : "";
}

} // namespace

void quietFluidLog()
{
    static std::once_flag once;
    // call_once installs the collector for every level on the first call only; g_lastLog keeps
    // just the latest message, each one replacing the last.
    std::call_once(once, [] {
        for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG})
            fluid_set_log_function(level, collectLog, nullptr);
    });
}

std::string takeFluidLog()
{
    std::lock_guard<std::mutex> lock(g_logMutex);
    std::string s;
    // Swapping hands the message over and empties it, so a second call with no new log returns an
    // empty text.
    s.swap(g_lastLog);
    return s;
}

void applySynthSettings(fluid_settings_t* settings)
{
    fluid_settings_setnum(settings, "synth.sample-rate", 44100.0);
    fluid_settings_setnum(settings, "synth.gain", 0.4);
}

std::vector<std::string> audioDriverNames()
{
    std::vector<std::string> names;
    fluid_settings_t* settings = new_fluid_settings();
    if (!settings)
        return names;
    fluid_settings_foreach_option(settings, "audio.driver", &names, [](void* data, const char*, const char* option) {
        if (option && std::string_view(option) != "file")
            static_cast<std::vector<std::string>*>(data)->push_back(option);
    });
    delete_fluid_settings(settings);
    std::sort(names.begin(), names.end());
    return names;
}

bool isSoundFontFile(const std::string& path)
{
    return fluid_is_soundfont(path.c_str()) != 0;
}

SynthOutput::SynthOutput(fluid_synth_t* synth) : m_synth(synth) {}

void SynthOutput::send(std::string_view m)
{
    if (m.empty())
        return;
    const uint8_t status = uint8_t(m[0]);
    const int ch = status & 0x0F;
    // Data bytes past the end of the message read as 0 and are masked to seven bits, so a short
    // message still plays; for example, pitch bend E0 00 40 gives 0 | 64<<7 = 8192.
    const auto at = [&](size_t i) { return i < m.size() ? int(uint8_t(m[i]) & 0x7F) : 0; };
    switch (status & 0xF0) {
    case 0x80: fluid_synth_noteoff(m_synth, ch, at(1)); break;
    case 0x90: fluid_synth_noteon(m_synth, ch, at(1), at(2)); break;
    case 0xA0: fluid_synth_key_pressure(m_synth, ch, at(1), at(2)); break;
    case 0xB0: fluid_synth_cc(m_synth, ch, at(1), at(2)); break;
    case 0xC0: fluid_synth_program_change(m_synth, ch, at(1)); break;
    case 0xD0: fluid_synth_channel_pressure(m_synth, ch, at(1)); break;
    case 0xE0: fluid_synth_pitch_bend(m_synth, ch, at(1) | at(2) << 7); break;
    // Only a complete sysex, at least three bytes ending in F7h, is passed on; other system
    // messages are ignored.
    case 0xF0:
        // FluidSynth takes the message without F0h and the closing F7h.
        if (status == 0xF0 && m.size() > 2 && uint8_t(m.back()) == 0xF7)
            fluid_synth_sysex(m_synth, m.data() + 1, int(m.size() - 2), nullptr, nullptr, nullptr, 0);
        break;
    }
}

void sendToSynth(fluid_synth_t* synth, KeyTransposer& keys, const smf::TimedEvent& ev)
{
    SynthOutput out(synth);
    sendEvent(out, keys, ev);
}

} // namespace player
