// Jumping within a playing song and silencing channels, on the silent
// renderer with the test's own clock: what reaches the synthesizer is read
// back from it (program, controllers, pitch bend, keys held down).
#include "player/channelMutes.h"
#include "player/melodyChannel.h"
#include "player/sequencer.h"
#include "smf/lyrics.h"
#include "support/silentSequencer.h"

#include <gtest/gtest.h>

#include <chrono>

using namespace testsupport;
using namespace std::chrono_literals;
using player::ChannelMutes;
using player::SequencerDevice;

namespace {

// 96 ticks per quarter note, 120 bpm: 96 ticks = 500 ms until the tempo changes.
std::string ev(uint64_t delta, std::initializer_list<int> b)
{
    return vlq(delta) + bytes(b);
}

// Channel 0: program 5 and a note held from 0 to 3 s; at 1 s program 20,
// volume 90 and a bend up; at 2 s the tempo halves (60 bpm, one beat a
// second); a second note from 4 s to 5 s.
std::string chaseSong()
{
    std::string t;
    t += ev(0, {0xC0, 5}) + ev(0, {0x90, 60, 100});          // tick 0
    t += ev(192, {0xC0, 20}) + ev(0, {0xB0, 7, 90}) + ev(0, {0xE0, 0, 0x60});   // tick 192: 1 s
    t += meta(192, 0x51, bytes({0x0F, 0x42, 0x40}));          // tick 384: 2 s, now 1 s per beat
    t += ev(96, {0x80, 60, 0});                               // tick 480: 3 s
    t += ev(96, {0x90, 64, 100}) + ev(96, {0x80, 64, 0});     // ticks 576..672: 4 s .. 5 s
    return smfHeader(0, 1, 0, 96) + smfTrack(t + endOfTrack());
}

// A note on each of channels 0, 1 and 2 every quarter second, 10 s long.
std::string threeChannels()
{
    std::string t;
    for (int i = 0; i < 40; ++i) {
        for (int ch = 0; ch < 3; ++ch)
            t += ev(0, {0x90 | ch, 60 + ch, 100});
        t += ev(48, {0x80, 60, 0}) + ev(0, {0x81, 61, 0}) + ev(0, {0x82, 62, 0});
    }
    return smfHeader(0, 1, 0, 96) + smfTrack(t + endOfTrack());
}

class SeekMute : public SilentSequencerTest {
protected:
    void start(SequencerDevice& dev, const std::string& song)
    {
        dev.setFileName(write(QStringLiteral("song.mid"), song));
        dev.open();
        ASSERT_EQ(dev.error(), 0) << dev.errorMessage().toStdString();
        dev.setStartPosition(0);
        dev.play();
        ASSERT_TRUE(dev.isPlaying());
    }
    int notesOn(const SequencerDevice& dev, int channel) { return dev.channelNow(channel)->notesOn; }
};

} // namespace

TEST_F(SeekMute, SeekForwardChasesProgramControllerBendAndTempo)
{
    SequencerDevice dev(m_clock);
    start(dev, chaseSong());
    ASSERT_EQ(dev.length(), 5000);
    pass(100ms);
    ASSERT_EQ(notesOn(dev, 0), 1);
    ASSERT_EQ(dev.channelNow(0)->program, 5);

    // 2.5 s: after the changes at 1 s and the tempo change at 2 s, in the
    // middle of the first note (which must not sound on).
    dev.seek(2500);
    EXPECT_EQ(dev.error(), 0);
    EXPECT_TRUE(dev.isPlaying());
    EXPECT_EQ(dev.position(), 2500);
    const player::ChannelNow now = *dev.channelNow(0);
    EXPECT_EQ(now.program, 20);
    EXPECT_EQ(now.controller(7), 90);
    EXPECT_EQ(now.pitchBend, 0x60 << 7);
    EXPECT_EQ(now.notesOn, 0) << "the note held before the jump sounds on";

    // At 60 bpm the second note starts at 4 s, not at 3.5 s as the first
    // tempo would have it.
    // (Positions are whole ticks of the song, and time passes in whole
    // frames: these times fall on both.)
    pass(1250ms);
    EXPECT_EQ(dev.songPosition(), 3750);
    EXPECT_EQ(notesOn(dev, 0), 0);
    pass(300ms);
    EXPECT_EQ(notesOn(dev, 0), 1);
}

TEST_F(SeekMute, SeekBackRestoresTheEarlierStateAndStopsSoundingNotes)
{
    SequencerDevice dev(m_clock);
    start(dev, chaseSong());
    pass(4200ms);
    ASSERT_EQ(notesOn(dev, 0), 1);   // the second note
    ASSERT_EQ(dev.channelNow(0)->program, 20);

    dev.seek(500);
    EXPECT_EQ(notesOn(dev, 0), 0) << "a note-on without its note-off across the jump";
    EXPECT_EQ(dev.channelNow(0)->program, 5);
    EXPECT_EQ(dev.channelNow(0)->pitchBend, 8192);
    EXPECT_EQ(dev.channelNow(0)->controller(7), 100) << "the synthesizer's default volume";
    pass(750ms);
    EXPECT_EQ(dev.channelNow(0)->program, 20);
    EXPECT_EQ(dev.position(), 1250);
}

TEST_F(SeekMute, SeekKeepsPauseAndStopAndPlaysASongThatRanOut)
{
    SequencerDevice dev(m_clock);
    start(dev, chaseSong());
    pass(300ms);
    dev.pause();
    dev.seek(1500);
    EXPECT_TRUE(dev.isPaused());
    pass(300ms);
    EXPECT_EQ(dev.position(), 1500);
    dev.pause();
    pass(250ms);
    EXPECT_EQ(dev.position(), 1750);

    for (int i = 0; i < 200 && dev.isPlaying(); ++i)
        pass(50ms);
    ASSERT_EQ(dev.position(), dev.length());
    dev.seek(4000);
    EXPECT_TRUE(dev.isPlaying());
    EXPECT_EQ(dev.position(), 4000);
    pass(250ms);
    EXPECT_EQ(dev.position(), 4250);
    EXPECT_EQ(notesOn(dev, 0), 1);

    // Playing time at another tempo: 1000 ms at 200 % is the song's 2 s.
    dev.setTempoPercent(200);
    dev.seek(1000);
    EXPECT_EQ(dev.position(), 1000);
    EXPECT_EQ(dev.songPosition(), 2000);

    // Stopped stays stopped; Play goes on from the new point.
    dev.stop();
    dev.seek(1500);
    EXPECT_FALSE(dev.isPlaying());
    pass(200ms);
    EXPECT_EQ(dev.position(), 1500);
    dev.play();
    pass(250ms);
    EXPECT_EQ(dev.position(), 1750);

    dev.close();
    dev.seek(100);
    EXPECT_EQ(dev.error(), SequencerDevice::ErrNotOpen);
}

TEST_F(SeekMute, MuteAndSoloDecideWhichChannelsSound)
{
    const struct {
        const char* label;
        std::vector<int> muted, soloed;
        std::array<bool, 3> sounding;
    } cases[] = {
        {"nothing chosen", {}, {}, {true, true, true}},
        {"one muted", {1}, {}, {true, false, true}},
        {"one soloed", {}, {2}, {false, false, true}},
        {"two soloed", {}, {0, 2}, {true, false, true}},
        {"soloed and muted stays silent", {0}, {0, 1}, {false, true, false}},
    };
    for (const auto& c : cases) {
        SequencerDevice dev(m_clock);
        start(dev, threeChannels());
        pass(100ms);
        for (int ch = 0; ch < 3; ++ch)
            ASSERT_EQ(notesOn(dev, ch), 1) << c.label;
        ChannelMutes mutes;
        for (int ch : c.muted)
            mutes.setMuted(ch, true);
        for (int ch : c.soloed)
            mutes.setSoloed(ch, true);
        dev.setChannelMutes(mutes);
        // Notes that sound stop with the next sound rendered, and no new note starts.
        pass(5ms);
        for (int ch = 0; ch < 3; ++ch)
            EXPECT_EQ(notesOn(dev, ch), c.sounding[size_t(ch)] ? 1 : 0) << c.label << ", channel " << ch;
        pass(300ms);   // past the next note-ons
        for (int ch = 0; ch < 3; ++ch)
            EXPECT_EQ(notesOn(dev, ch), c.sounding[size_t(ch)] ? 1 : 0) << c.label << ", channel " << ch;
        // The choice lasts across a jump and a new song until cleared.
        dev.seek(1990);
        pass(100ms);
        for (int ch = 0; ch < 3; ++ch)
            EXPECT_EQ(notesOn(dev, ch), c.sounding[size_t(ch)] ? 1 : 0) << c.label << " after a jump";
        dev.setChannelMutes({});
        pass(255ms);
        for (int ch = 0; ch < 3; ++ch)
            EXPECT_EQ(notesOn(dev, ch), 1) << c.label << ": channel " << ch << " back";
    }
}

TEST_F(SeekMute, AMutedChannelKeepsFollowingItsProgram)
{
    // Program 30 arrives while channel 0 is muted: once let through again
    // it plays with that program.
    std::string t = ev(0, {0xC0, 1}) + ev(96, {0xC0, 30}) + ev(96, {0x90, 60, 100}) + ev(96, {0x80, 60, 0});
    SequencerDevice dev(m_clock);
    ChannelMutes mutes;
    mutes.setMuted(0, true);
    dev.setChannelMutes(mutes);
    start(dev, smfHeader(0, 1, 0, 96) + smfTrack(t + endOfTrack()));
    pass(1200ms);
    EXPECT_EQ(notesOn(dev, 0), 0);
    EXPECT_EQ(dev.channelNow(0)->program, 30);
    dev.setChannelMutes({});
    dev.seek(900);
    pass(200ms);
    EXPECT_EQ(notesOn(dev, 0), 1);
    EXPECT_EQ(dev.channelNow(0)->program, 30);
}

// A track from events at absolute ticks.
std::string trackAt(const std::vector<std::pair<uint64_t, std::string>>& events)
{
    std::string t;
    uint64_t last = 0;
    for (const auto& [tick, bytes] : events) {
        t += vlq(tick - last) + bytes;
        last = tick;
    }
    return smfTrack(t + endOfTrack());
}

TEST(MelodyChannel, PicksTheChannelWhoseNotesStartWithTheSyllables)
{
    // A syllable on every beat. The tune (channel 4) starts a note with
    // each, one of them 2 ticks (10 ms) late; the bass (channel 2) plays
    // eighth notes, so it starts a note with every syllable too, but plays
    // twice as many; the drums (channel 10) hit every beat and never count.
    std::vector<std::pair<uint64_t, std::string>> lyrics, tune, bass, drums;
    for (uint64_t beat = 0; beat < 8; ++beat) {
        lyrics.push_back({beat * 96, bytes({0xFF, 0x05, 3}) + "la "});
        tune.push_back({beat * 96 + (beat == 3 ? 2 : 0), bytes({0x93, 70, 90})});
        bass.push_back({beat * 96, bytes({0x91, 40, 90})});
        bass.push_back({beat * 96 + 48, bytes({0x91, 43, 90})});
        drums.push_back({beat * 96, bytes({0x99, 36, 100})});
    }
    const std::string file = smfHeader(1, 4, 0, 96) + trackAt(lyrics) + trackAt(tune) + trackAt(bass) + trackAt(drums);
    std::vector<smf::TimedEvent> events;
    ASSERT_TRUE(smf::readSongTiming(file, &events).ok);
    const smf::Lyrics lyr = smf::readLyrics(file);
    ASSERT_EQ(lyr.syllables.size(), 8u);
    const player::MelodyPick pick = player::pickMelodyChannel(lyr, events);
    EXPECT_EQ(pick.channel, 3);
    EXPECT_EQ(pick.matched, 8u);
    EXPECT_EQ(pick.syllables, 8u);

    // Without the tune the bass is the best there is; without lyrics nothing is picked.
    std::vector<smf::TimedEvent> noTune;
    for (const smf::TimedEvent& e : events)
        if ((e.status & 0x0F) != 3)
            noTune.push_back(e);
    EXPECT_EQ(player::pickMelodyChannel(lyr, noTune).channel, 1);
    EXPECT_EQ(player::pickMelodyChannel(smf::Lyrics{}, events).channel, -1);
}
