#include "player/synthEvents.h"

#include <fluidsynth.h>

#include <mutex>
#include <optional>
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

uint8_t dataByte(std::string_view data, size_t i)
{
    return uint8_t(data[i]) & 0x7F;
}

} // namespace

void quietFluidLog()
{
    static std::once_flag once;
    std::call_once(once, [] {
        for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG})
            fluid_set_log_function(level, collectLog, nullptr);
    });
}

std::string takeFluidLog()
{
    std::lock_guard<std::mutex> lock(g_logMutex);
    std::string s;
    s.swap(g_lastLog);
    return s;
}

void applySynthSettings(fluid_settings_t* settings)
{
    fluid_settings_setnum(settings, "synth.sample-rate", 44100.0);
    fluid_settings_setnum(settings, "synth.gain", 0.4);
}

void sendToSynth(fluid_synth_t* synth, KeyTransposer& keys, const smf::TimedEvent& ev)
{
    const int ch = ev.status & 0x0F;
    const std::string_view d = ev.data;
    switch (ev.status & 0xF0) {
    // Keys go through the transposition; a note-off stops the key its
    // note-on was sent as.
    case 0x80:
        if (d.size() >= 1)
            fluid_synth_noteoff(synth, ch, keys.noteOff(ch, dataByte(d, 0)));
        break;
    case 0x90:
        if (d.size() >= 2) {
            if (dataByte(d, 1) == 0) {
                fluid_synth_noteoff(synth, ch, keys.noteOff(ch, dataByte(d, 0)));
            } else {
                std::optional<uint8_t> release;
                const uint8_t key = keys.noteOn(ch, dataByte(d, 0), &release);
                if (release)
                    fluid_synth_noteoff(synth, ch, *release);
                fluid_synth_noteon(synth, ch, key, dataByte(d, 1));
            }
        }
        break;
    case 0xA0:
        if (d.size() >= 2)
            fluid_synth_key_pressure(synth, ch, keys.soundingKey(ch, dataByte(d, 0)), dataByte(d, 1));
        break;
    case 0xB0:
        if (d.size() >= 2)
            fluid_synth_cc(synth, ch, dataByte(d, 0), dataByte(d, 1));
        break;
    case 0xC0:
        if (d.size() >= 1)
            fluid_synth_program_change(synth, ch, dataByte(d, 0));
        break;
    case 0xD0:
        if (d.size() >= 1)
            fluid_synth_channel_pressure(synth, ch, dataByte(d, 0));
        break;
    case 0xE0:
        if (d.size() >= 2)
            fluid_synth_pitch_bend(synth, ch, dataByte(d, 0) | dataByte(d, 1) << 7);
        break;
    case 0xF0:
        if (ev.status == 0xF0) {
            // FluidSynth takes the message without F0h and the closing F7h.
            std::string_view body = d;
            if (!body.empty() && uint8_t(body.back()) == 0xF7)
                body.remove_suffix(1);
            if (!body.empty())
                fluid_synth_sysex(synth, body.data(), int(body.size()), nullptr, nullptr, nullptr, 0);
        }
        break;
    }
}

} // namespace player
