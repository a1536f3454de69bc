// Where start-up and shutdown hand over to the player. Start-up calls them
// at fixed points:
//   playerPrepareDevice() while the settings are read (device type),
//   playerStartUp()       right after the settings were read (the device
//                         is made ready; the synthesizer and its SoundFont
//                         load at the first Open, so start-up stays quick),
//   playerShutDown()      at exit, after the settings were written (the
//                         device is closed: the sound stops at once and the
//                         synthesizer's threads end).
#pragma once

#include "player/playerDevice.h"

inline void playerPrepareDevice()
{
    player::device().setDeviceType(QStringLiteral("Sequencer"));
}

inline void playerStartUp()
{
    player::device();
}

inline void playerShutDown()
{
    player::deviceRelease();
}
