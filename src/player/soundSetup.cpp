#include "player/soundSetup.h"

#include "player/playerDevice.h"
#include "player/soundFont.h"

namespace player {

QString applySoundChoice(const SoundChoice& choice, const std::string& sequencerDevice)
{
    const QString fontBefore = findSoundFont();
    const QString driverBefore = audioDriverInUse();
    const SoundChoice before = soundChoiceInUse();
    useSoundChoice(choice);

    SequencerDevice& dev = device();
    // The variables that override the choice for this run leave nothing
    // to reload when they hold.
    if (findSoundFont() != fontBefore || audioDriverInUse() != driverBefore)
        dev.reloadEngine();

    if (choice.midiPort.isEmpty()) {
        dev.setMidiOutput(nullptr);
        return {};
    }
    if (choice.midiPort == before.midiPort && dev.midiOutput())
        return {};   // that port is open already
    // A port is known by its name first: the client number of a device
    // plugged in again may have changed, or gone to another device.
    const std::string address = currentAddress(listMidiPorts(sequencerDevice), choice.midiPort.toStdString(),
                                               choice.midiPortName.toStdString());
    std::string error;
    std::shared_ptr<MidiOutput> port = AlsaMidiOutput::open(address, error, sequencerDevice);
    dev.setMidiOutput(port);
    return port ? QString() : QString::fromStdString(error);
}

} // namespace player
