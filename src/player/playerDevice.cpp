#include "player/playerDevice.h"

#include "player/soundSetup.h"

#include <memory>

namespace player {

namespace {
std::unique_ptr<SequencerDevice>& holder()
{
    static std::unique_ptr<SequencerDevice> dev;
    return dev;
}

std::shared_ptr<PlayClock>& clockForNewDevices()
{
    static std::shared_ptr<PlayClock> clock;
    return clock;
}
} // namespace

SequencerDevice& device()
{
    auto& dev = holder();
    if (!dev)
        dev = std::make_unique<SequencerDevice>(clockForNewDevices());
    return *dev;
}

void deviceStartUp()
{
    SequencerDevice& dev = device();
    dev.setDeviceType(QStringLiteral("Sequencer"));
    // The stored sound options; a MIDI port that cannot be opened leaves
    // the built-in synthesizer, and the sound options window says why.
    applySoundChoice(loadSoundChoice());
    dev.startEngineLoad();
}

void deviceRelease()
{
    auto& dev = holder();
    if (!dev)
        return;
    dev->stop();
    dev->close();
    dev.reset();
}

void deviceUseClock(std::shared_ptr<PlayClock> clock)
{
    // A device made before keeps the clock it was made with: it goes, and
    // the next device() is made with this one.
    deviceRelease();
    clockForNewDevices() = std::move(clock);
}

} // namespace player
