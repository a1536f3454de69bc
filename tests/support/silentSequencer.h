// A sequencer test without sound: no audio driver, the small SoundFont, a
// home of its own, and a clock that moves only when the test says so.
#pragma once

#include "player/playClock.h"
#include "support/testSupport.h"

#include <gtest/gtest.h>

#include <QString>
#include <chrono>
#include <memory>
#include <string>

namespace testsupport {

class SilentSequencerTest : public ::testing::Test {
protected:
    ScopedEnv m_driver{"CORVATUNE_AUDIO_DRIVER", "none"};
    ScopedEnv m_font{"CORVATUNE_SOUNDFONT", smallSoundFont()};
    TempHome m_home;
    std::shared_ptr<player::ManualPlayClock> m_clock = std::make_shared<player::ManualPlayClock>();

    void pass(std::chrono::nanoseconds time) { m_clock->advance(time); }
    // Writes `bytes` as `name` in the test's home; its path.
    QString write(const QString& name, const std::string& bytes)
    {
        const QString path = m_home.file(name);
        EXPECT_TRUE(writeFile(path, bytes));
        return path;
    }
};

} // namespace testsupport
