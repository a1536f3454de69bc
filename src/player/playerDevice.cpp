#include "player/playerDevice.h"

#include <memory>

namespace player {

namespace {
std::unique_ptr<SequencerDevice>& holder()
{
    static std::unique_ptr<SequencerDevice> dev;
    return dev;
}
} // namespace

SequencerDevice& device()
{
    auto& dev = holder();
    if (!dev)
        dev = std::make_unique<SequencerDevice>();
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

} // namespace player
