// Key change for singers: which notes move, the limits, and note-offs that
// reach the key their note-on was sent as.
#include "player/keyTransposer.h"

#include <gtest/gtest.h>

using player::KeyTransposer;

TEST(KeyTransposer, MovesEveryChannelButTheDrumsAndClamps)
{
    const struct {
        const char* label;
        int semitones;
        int channel;
        uint8_t key;
        uint8_t sent;
    } cases[] = {
        {"up a fifth", 7, 0, 60, 67},
        {"down an octave", -12, 15, 60, 48},
        {"drums stay", 5, KeyTransposer::kDrumChannel, 36, 36},
        {"drums stay down too", -12, KeyTransposer::kDrumChannel, 5, 5},
        {"clamped at the top", 12, 1, 120, 127},
        {"clamped at the bottom", -12, 1, 3, 0},
        {"range ends at +12", 30, 2, 60, 72},
        {"range ends at -12", -30, 2, 60, 48},
        {"no change", 0, 3, 64, 64},
    };
    for (const auto& c : cases) {
        KeyTransposer t;
        t.setSemitones(c.semitones);
        EXPECT_EQ(t.noteOn(c.channel, c.key), c.sent) << c.label;
        EXPECT_EQ(t.noteOff(c.channel, c.key), c.sent) << c.label;
    }
}

TEST(KeyTransposer, NoteOffFollowsItsNoteOnWhenTheKeyChangesMeanwhile)
{
    KeyTransposer t;
    t.setSemitones(2);
    EXPECT_EQ(t.noteOn(0, 60), 62);
    t.setSemitones(-3);
    EXPECT_EQ(t.soundingKey(0, 60), 62) << "key pressure goes to the sounding key";
    EXPECT_EQ(t.noteOff(0, 60), 62) << "the note-off must stop the key that sounds";
    EXPECT_EQ(t.noteOff(0, 60), 57) << "an unmatched note-off uses the current key";

    // The same key struck again under another transposition: the old one is
    // released first, since no note-off would reach it afterwards.
    std::optional<uint8_t> release;
    t.setSemitones(0);
    EXPECT_EQ(t.noteOn(1, 64, &release), 64);
    EXPECT_FALSE(release);
    t.setSemitones(1);
    EXPECT_EQ(t.noteOn(1, 64, &release), 65);
    ASSERT_TRUE(release);
    EXPECT_EQ(*release, 64);
    EXPECT_EQ(t.noteOn(1, 64, &release), 65);
    EXPECT_FALSE(release) << "a repeat on the same key needs no release";

    // After a reset nothing sounds: note-offs use the current key.
    t.noteOn(2, 70);
    t.setSemitones(-1);
    t.reset();
    EXPECT_EQ(t.noteOff(2, 70), 69);
}
