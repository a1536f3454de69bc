#include "player/playerDevice.h"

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
    clockForNewDevices() = std::move(clock);
}

} // namespace player
