// The player's time labels.
#include "player/playTime.h"

#include <gtest/gtest.h>

TEST(PlayTime, LabelsFollowTheDisplayMode)
{
    const struct {
        int64_t length, position;
        const char* mode;
        bool error;
        const char *count, *duration, *remain;
    } cases[] = {
        {207000, 7500, "P", false, "0:07", "3:27", "3:20"},
        {207000, 7500, "R", false, "3:20", "3:27", "0:07"},
        {4502000, 0, "P", false, "0:00", "75:02", "75:02"},   // minutes are not split into hours
        {207000, 207000, "P", false, "-:--", "-:--", "-:--"}, // the song has run out
        {0, 0, "R", false, "-:--", "-:--", "-:--"},           // nothing loaded
        {0, 0, "P", true, "error", "-:--", "-:--"},
        // Neither "P" nor "R": the counter keeps its caption, the second
        // counter ends up with the remaining time.
        {207000, 7500, "X", false, nullptr, "3:27", "3:20"},
        {207000, 7500, "X", true, "error", "3:27", "3:20"},
    };
    for (const auto& c : cases) {
        const player::PlayTimeTexts t = player::playTimeTexts(c.length, c.position, c.mode, c.error);
        if (c.count)
            EXPECT_EQ(t.count, std::string(c.count)) << c.length << " " << c.position << " " << c.mode;
        else
            EXPECT_FALSE(t.count.has_value()) << c.mode;
        EXPECT_EQ(t.duration, c.duration) << c.length << " " << c.position;
        EXPECT_EQ(t.remain, c.remain) << c.length << " " << c.position << " " << c.mode;
    }
}

TEST(PlayTime, DeviceErrorTextLosesItsFirstWord)
{
    EXPECT_EQ(player::withoutFirstWord("Sequencer: No file is open."), "No file is open.");
    EXPECT_EQ(player::withoutFirstWord("Failed"), "Failed");   // nothing to remove
    EXPECT_EQ(player::withoutFirstWord(" lead"), "lead");
    EXPECT_EQ(player::withoutFirstWord(""), "");
}

TEST(PlayTime, DisplayModeToggle)
{
    EXPECT_EQ(player::toggledDisplayMode("P"), "R");
    EXPECT_EQ(player::toggledDisplayMode("R"), "P");
    EXPECT_EQ(player::toggledDisplayMode(""), "P");
}
