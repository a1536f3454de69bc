// The sequencer device on the silent renderer (no sound card needed):
// command sequences, positions and error paths. Time passes by the test's
// own clock (player::ManualPlayClock), so every position is exact.
#include "player/playClock.h"
#include "player/sequencer.h"
#include "support/silentSequencer.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <chrono>
#include <cmath>
#include <functional>
#include <future>
#include <thread>

using namespace testsupport;
using namespace std::chrono_literals;
using player::SequencerDevice;

namespace {

// Sets an environment variable for the life of the object.
// Waits for a synthesizer load on the device's worker thread (no clock
// makes a thread finish sooner).
bool waitFor(const std::function<bool()>& done, int ms = 10000)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

// A song of `seconds` seconds: program change, one long note per second,
// at 120 beats per minute with `ticksPerQuarter`.
std::string song(int seconds, uint16_t ticksPerQuarter = 96)
{
    std::string ev = vlq(0) + std::string{char(0xC0), char(0)};
    for (int i = 0; i < seconds; ++i)
        ev += vlq(0) + std::string{char(0x90), char(0x3C + i % 12), char(0x64)} + vlq(2 * ticksPerQuarter)
            + std::string{char(0x80), char(0x3C + i % 12), char(0x40)};
    return smfHeader(0, 1, uint8_t(ticksPerQuarter >> 8), uint8_t(ticksPerQuarter & 0xFF)) + smfTrack(ev + endOfTrack());
}

// Destroys the device on a thread of its own and waits for that at most
// `limit`: a destructor that hangs fails the test instead of hanging the
// run (the stuck thread is left behind).
::testing::AssertionResult destroyedWithin(std::unique_ptr<SequencerDevice> dev, std::chrono::seconds limit)
{
    auto destroyed = std::make_shared<std::promise<void>>();
    std::future<void> done = destroyed->get_future();
    std::thread([dev = std::move(dev), destroyed]() mutable {
        dev.reset();
        destroyed->set_value();
    }).detach();
    if (done.wait_for(limit) != std::future_status::ready)
        return ::testing::AssertionFailure() << "the device was not destroyed within " << limit.count() << " s";
    return ::testing::AssertionSuccess();
}

class Sequencer : public SilentSequencerTest {
protected:
    // Lets time pass until the song has stopped playing (at most `limit`).
    void playOut(std::chrono::nanoseconds limit, const SequencerDevice& dev)
    {
        for (std::chrono::nanoseconds passed{0}; dev.isPlaying() && passed < limit; passed += 5ms)
            pass(5ms);
    }
};

TEST_F(Sequencer, OpenPlayPausePauseStopClose)
{
    SequencerDevice dev(m_clock);
    EXPECT_EQ(dev.deviceType(), QStringLiteral("Sequencer"));
    dev.setFileName(write(QStringLiteral("a.mid"), song(10)));
    dev.open();
    ASSERT_EQ(dev.error(), 0) << dev.errorMessage().toStdString();
    EXPECT_EQ(dev.lastCommand(), QStringLiteral("Open"));
    EXPECT_EQ(dev.audioOutput(), QStringLiteral("none"));
    dev.setTimeFormatMilliseconds();
    dev.setStartPosition(0);
    EXPECT_EQ(dev.length(), 10000);
    EXPECT_EQ(dev.position(), 0);

    pass(1s);
    EXPECT_EQ(dev.position(), 0) << "the song moved before Play";
    dev.play();
    EXPECT_EQ(dev.error(), 0);
    EXPECT_EQ(dev.lastCommand().toUpper(), QStringLiteral("PLAY"));
    EXPECT_TRUE(dev.isPlaying());
    pass(250ms);
    EXPECT_EQ(dev.position(), 250);
    EXPECT_GT(dev.outputLevel(), 0.001f) << "the synthesizer stays silent";

    dev.pause();
    EXPECT_EQ(dev.error(), 0);
    EXPECT_TRUE(dev.isPaused());
    pass(400ms);
    EXPECT_EQ(dev.position(), 250) << "position advanced while paused";
    EXPECT_LT(dev.outputLevel(), 0.001f) << "notes go on sounding while paused";

    dev.pause();   // resumes
    EXPECT_TRUE(dev.isPlaying());
    pass(250ms);
    EXPECT_EQ(dev.position(), 500);

    dev.stop();
    EXPECT_EQ(dev.lastCommand(), QStringLiteral("Stop"));
    EXPECT_FALSE(dev.isPlaying());
    pass(300ms);
    EXPECT_EQ(dev.position(), 500) << "position advanced after Stop";

    // Play without a start position goes on from where it stopped.
    dev.play();
    pass(250ms);
    EXPECT_EQ(dev.position(), 750);

    dev.close();
    EXPECT_EQ(dev.error(), 0);
    EXPECT_EQ(dev.lastCommand(), QStringLiteral("Close"));
    EXPECT_FALSE(dev.isOpen());
    EXPECT_EQ(dev.length(), 0);
    EXPECT_EQ(dev.position(), 0);
    EXPECT_FALSE(dev.fileName().isEmpty()) << "Close keeps the file name";
}

TEST_F(Sequencer, SongRunsToItsEndAndCanStartAgain)
{
    SequencerDevice dev(m_clock);
    // 96 ticks of 500000/96 us: half a second.
    dev.setFileName(write(QStringLiteral("short.mid"),
                          smfHeader(0, 1, 0, 96) + smfTrack(vlq(0) + "\x90\x3C\x64" + vlq(96) + "\x80\x3C\x40" + endOfTrack())));
    dev.open();
    ASSERT_EQ(dev.error(), 0) << dev.errorMessage().toStdString();
    ASSERT_EQ(dev.length(), 500);
    dev.setStartPosition(0);
    dev.play();
    pass(250ms);
    EXPECT_EQ(dev.position(), 250);
    pass(250ms);
    // The song's time is up, but its last events go out at the start of
    // the next 64-frame block: until then it has not quite ended.
    EXPECT_EQ(dev.position(), 499);
    EXPECT_TRUE(dev.isPlaying());
    pass(5ms);
    EXPECT_FALSE(dev.isPlaying());
    EXPECT_EQ(dev.position(), dev.length());
    EXPECT_EQ(dev.lastCommand(), QStringLiteral("Play"));   // the summary tells "ran out" by position == length

    dev.play();   // at the end, without a start position: stays there
    pass(100ms);
    EXPECT_EQ(dev.position(), dev.length());
    EXPECT_FALSE(dev.isPlaying());
    dev.setStartPosition(0);
    dev.play();
    EXPECT_EQ(dev.position(), 0);
    pass(250ms);
    EXPECT_EQ(dev.position(), 250);
    playOut(1s, dev);
    EXPECT_EQ(dev.position(), dev.length());
}

TEST_F(Sequencer, ReopeningWhilePlayingStartsTheNewSongStopped)
{
    SequencerDevice dev(m_clock);
    dev.setFileName(write(QStringLiteral("a.mid"), song(10)));
    dev.open();
    dev.play();
    pass(250ms);
    ASSERT_EQ(dev.position(), 250);
    dev.setFileName(write(QStringLiteral("b.mid"), song(3)));
    dev.close();
    dev.open();
    ASSERT_EQ(dev.error(), 0);
    EXPECT_EQ(dev.length(), 3000);
    EXPECT_EQ(dev.position(), 0);
    EXPECT_FALSE(dev.isPlaying());
    pass(100ms);
    EXPECT_EQ(dev.position(), 0);
}

TEST_F(Sequencer, PlaysEveryChunkLayout)
{
    SequencerDevice dev(m_clock);
    for (const SongLayout& layout : songLayouts()) {
        dev.setFileName(write(QStringLiteral("layout.mid"), layout.bytes));
        dev.open();
        ASSERT_EQ(dev.error(), 0) << layout.name << ": " << dev.errorMessage().toStdString();
        EXPECT_EQ(dev.length(), 1000) << layout.name;
        dev.setStartPosition(0);
        dev.play();
        pass(500ms);
        EXPECT_EQ(dev.position(), 500) << layout.name;
        EXPECT_GT(dev.outputLevel(), 0.001f) << layout.name << ": the note is not played";
        dev.close();
    }
}

TEST_F(Sequencer, ErrorsLeaveNothingOpenAndPlayDoesNothing)
{
    const struct {
        const char* name;
        std::string bytes;   // empty: the file does not exist
        int error;
        const char* words;
    } cases[] = {
        {"not a MIDI file", "This is plain text, not music.", SequencerDevice::ErrNotPlayable, "not a Standard MIDI File"},
        {"format 2", smfHeader(2, 1, 0, 96) + smfTrack(endOfTrack()), SequencerDevice::ErrNotPlayable, "Format 2"},
        {"missing file", "", SequencerDevice::ErrFileUnreadable, "cannot be read"},
    };
    for (const auto& c : cases) {
        SequencerDevice dev(m_clock);
        const QString path = c.bytes.empty() ? m_home.file(QStringLiteral("absent.mid"))
                                             : write(QStringLiteral("bad.mid"), c.bytes);
        dev.setFileName(path);
        dev.open();
        EXPECT_EQ(dev.error(), c.error) << c.name;
        const QString text = dev.errorMessage();
        EXPECT_TRUE(text.startsWith(QStringLiteral("Sequencer: "))) << c.name << ": " << text.toStdString();
        EXPECT_TRUE(text.contains(QString::fromLatin1(c.words))) << c.name << ": " << text.toStdString();
        EXPECT_FALSE(dev.isOpen()) << c.name;
        EXPECT_EQ(dev.length(), 0) << c.name;

        dev.setStartPosition(0);
        dev.play();
        EXPECT_EQ(dev.error(), SequencerDevice::ErrNotOpen) << c.name;
        EXPECT_FALSE(dev.isPlaying()) << c.name;
        EXPECT_EQ(dev.position(), 0) << c.name;
        dev.pause();
        EXPECT_EQ(dev.error(), SequencerDevice::ErrNotOpen) << c.name;

        // Stop and Close are harmless with nothing open and clear the error.
        dev.stop();
        EXPECT_EQ(dev.error(), 0) << c.name;
        dev.close();
        EXPECT_EQ(dev.error(), 0) << c.name;
    }

    SequencerDevice unnamed;
    unnamed.open();
    EXPECT_EQ(unnamed.error(), SequencerDevice::ErrNoFileName);
}

TEST_F(Sequencer, MissingSoundFontIsAnOpenError)
{
    ScopedEnv noFont("CORVATUNE_SOUNDFONT", m_home.file(QStringLiteral("no-such.sf2")).toLocal8Bit());
    SequencerDevice dev(m_clock);
    dev.setFileName(write(QStringLiteral("a.mid"), song(2)));
    dev.open();
    EXPECT_EQ(dev.error(), SequencerDevice::ErrSynthesizer);
    EXPECT_TRUE(dev.errorMessage().startsWith(QStringLiteral("Sequencer: No General MIDI SoundFont")))
        << dev.errorMessage().toStdString();
    EXPECT_TRUE(dev.errorMessage().contains(QStringLiteral("no-such.sf2")));
    EXPECT_FALSE(dev.isOpen());
    dev.play();
    EXPECT_NE(dev.error(), 0);

    // A file that is not a SoundFont is refused too.
    ScopedEnv badFont("CORVATUNE_SOUNDFONT", write(QStringLiteral("bad.sf2"), "not a soundfont").toLocal8Bit());
    dev.open();
    EXPECT_EQ(dev.error(), SequencerDevice::ErrSynthesizer);
    EXPECT_TRUE(dev.errorMessage().contains(QStringLiteral("could not be loaded"))) << dev.errorMessage().toStdString();
}

TEST_F(Sequencer, SmpteSongPlays)
{
    SequencerDevice dev(m_clock);
    // 25 fps x 40 ticks per frame: 2000 ticks are 2 seconds.
    dev.setFileName(write(QStringLiteral("smpte.mid"),
                          smfHeader(0, 1, 0xE7, 40) + smfTrack(vlq(0) + "\x90\x3C\x64" + vlq(2000) + "\x80\x3C\x40" + endOfTrack())));
    dev.open();
    ASSERT_EQ(dev.error(), 0) << dev.errorMessage().toStdString();
    EXPECT_EQ(dev.length(), 2000);
    dev.play();
    pass(750ms);
    EXPECT_EQ(dev.position(), 750);
}

// Plays the open song to its end from its start and returns the audio frames
// that took (the song's real playing time).
int64_t framesToPlayThrough(SequencerDevice& dev, player::ManualPlayClock& clock)
{
    dev.setStartPosition(0);
    dev.play();
    for (int round = 0; round < 2000 && dev.isPlaying(); ++round)
        clock.advance(5ms);
    EXPECT_FALSE(dev.isPlaying()) << "the song did not end";
    EXPECT_EQ(dev.position(), dev.length());
    EXPECT_EQ(dev.songPosition(), dev.songLength());
    return dev.playedFrames();
}

TEST_F(Sequencer, TempoChangesThePlayingTimeNotTheSong)
{
    SequencerDevice dev(m_clock);
    dev.setFileName(write(QStringLiteral("a.mid"), song(1)));
    dev.open();
    ASSERT_EQ(dev.error(), 0) << dev.errorMessage().toStdString();
    const double second = dev.sampleRate();
    // The last events go out at the start of the 64-frame block after
    // their time, and the song ends with that block.
    const double tolerance = 2 * 64;

    EXPECT_NEAR(double(framesToPlayThrough(dev, *m_clock)), second, tolerance);

    dev.setTempoPercent(200);
    EXPECT_EQ(dev.length(), 500);
    EXPECT_EQ(dev.songLength(), 1000);
    dev.close();
    dev.open();   // the tempo stays from song to song
    EXPECT_EQ(dev.tempoPercent(), 200);
    EXPECT_NEAR(double(framesToPlayThrough(dev, *m_clock)), second / 2, tolerance);
    dev.setStartPosition(0);
    dev.play();
    pass(250ms);
    EXPECT_EQ(dev.position(), 250) << "playing time";
    EXPECT_EQ(dev.songPosition(), 500) << "the file's own time";

    dev.setTempoPercent(10);   // clamped to the slowest
    EXPECT_EQ(dev.tempoPercent(), 50);
    // The 250 ms played stay; the rest of the song (500 ms of the file)
    // now takes twice its time.
    EXPECT_EQ(dev.position(), 250);
    EXPECT_EQ(dev.length(), 250 + 500 * 2);
    dev.setTempoPercent(1000);
    EXPECT_EQ(dev.tempoPercent(), 200);
}

TEST_F(Sequencer, TempoChangedWhilePlayingCountsFromThere)
{
    SequencerDevice dev(m_clock);
    dev.setFileName(write(QStringLiteral("a.mid"), song(2, 960)));
    dev.open();
    ASSERT_EQ(dev.error(), 0) << dev.errorMessage().toStdString();

    dev.setStartPosition(0);
    dev.play();
    pass(300ms);
    dev.pause();
    ASSERT_TRUE(dev.isPaused());
    ASSERT_EQ(dev.songPosition(), 300);
    // Paused, the renderer counts nothing more: position and frames stay.
    const int64_t framesBefore = dev.playedFrames();
    EXPECT_EQ(framesBefore, std::llround(dev.sampleRate() * 0.3));

    // The time played so far stays: a slower tempo lengthens the rest, a
    // faster one shortens it, and the elapsed time never goes back.
    EXPECT_EQ(dev.position(), 300);
    dev.setTempoPercent(50);
    EXPECT_EQ(dev.songPosition(), 300) << "a tempo change does not move the song";
    EXPECT_EQ(dev.position(), 300) << "a tempo change does not move the elapsed time";
    EXPECT_EQ(dev.length(), 300 + 1700 * 2);
    dev.setTempoPercent(150);
    EXPECT_EQ(dev.position(), 300);
    EXPECT_EQ(dev.length(), 300 + 1700 * 100 / 150);
    dev.setTempoPercent(50);
    dev.pause();   // resumes at the new tempo
    pass(1s);
    EXPECT_EQ(dev.songPosition(), 800) << "one second at half speed is half a second of the song";
    EXPECT_EQ(dev.position(), 1300) << "300 ms before the change and one second after it";
    playOut(10s, dev);
    EXPECT_FALSE(dev.isPlaying());
    EXPECT_EQ(dev.position(), dev.length());
    // The rest of the song took twice its own time, and up to two 64-frame
    // blocks more (the last events go out at the start of the block after
    // their time); a rest played at the old tempo would miss by the rest's
    // whole length.
    const double rest = double(dev.playedFrames() - framesBefore) / dev.sampleRate() * 1000;
    EXPECT_NEAR(rest, (2000 - 300) * 2 + 64 * 1000 / dev.sampleRate(), 64 * 1000 / dev.sampleRate());
}

TEST_F(Sequencer, TransposeIsKeptAndClamped)
{
    SequencerDevice dev(m_clock);
    dev.setTranspose(-5);
    // One second of an organ note, which sounds for as long as it is held.
    dev.setFileName(write(QStringLiteral("organ.mid"),
                          smfHeader(0, 1, 0, 96)
                              + smfTrack(vlq(0) + "\xC0\x10" + vlq(0) + "\x90\x3C\x64" + vlq(192) + "\x80\x3C\x40"
                                         + endOfTrack())));
    dev.open();
    ASSERT_EQ(dev.error(), 0) << dev.errorMessage().toStdString();
    EXPECT_EQ(dev.transpose(), -5);
    dev.setTranspose(40);
    EXPECT_EQ(dev.transpose(), 12);
    dev.setTranspose(-40);
    EXPECT_EQ(dev.transpose(), -12);

    // The key changes while the note sounds: its note-off still reaches it,
    // so the organ falls silent after the song.
    dev.setTranspose(3);
    dev.play();
    pass(200ms);
    EXPECT_GT(dev.outputLevel(), 0.001f);
    dev.setTranspose(-7);
    playOut(2s, dev);
    ASSERT_FALSE(dev.isPlaying());
    pass(1s);   // the notes that ring on are rendered for a second
    EXPECT_LT(dev.outputLevel(), 0.0001f) << "a note still sounds";
}

TEST_F(Sequencer, DestroyingAPlayingDeviceReturns)
{
    // Real time: the renderer's own thread must end when the device goes.
    auto clock = std::make_shared<player::SteadyPlayClock>();
    auto dev = std::make_unique<SequencerDevice>(clock);
    dev->setFileName(write(QStringLiteral("a.mid"), song(30)));
    dev->open();
    ASSERT_EQ(dev->error(), 0) << dev->errorMessage().toStdString();
    dev->play();
    ASSERT_TRUE(waitFor([&] { return dev->position() > 0; })) << "the song did not start";
    ASSERT_TRUE(destroyedWithin(std::move(dev), 60s));
    EXPECT_FALSE(clock->running()) << "the renderer's thread is still there";
    EXPECT_EQ(clock.use_count(), 1) << "the synthesizer was not released";
}

// Start-up loads the synthesizer on the device's worker thread: Open does
// not wait for it (the length is known without it), Play does.
TEST_F(Sequencer, OpenDoesNotWaitForTheBackgroundLoadPlayDoes)
{
    const QString large = QStringLiteral("/usr/share/sounds/sf2/FluidR3_GM.sf2");
    if (!QFileInfo::exists(large))
        GTEST_SKIP() << "needs the large GM SoundFont (fluid-soundfont-gm)";
    ScopedEnv font("CORVATUNE_SOUNDFONT", large.toLocal8Bit());
    SequencerDevice dev(m_clock);
    dev.startEngineLoad();
    dev.setFileName(write(QStringLiteral("a.mid"), song(2)));
    dev.open();
    const bool loading = !dev.engineReady();
    EXPECT_EQ(dev.error(), 0) << dev.errorMessage().toStdString();
    EXPECT_EQ(dev.length(), 2000);
    EXPECT_FALSE(dev.isPlaying());
    dev.play();
    EXPECT_TRUE(dev.engineReady());
    EXPECT_EQ(dev.error(), 0) << dev.errorMessage().toStdString();
    EXPECT_TRUE(dev.isPlaying());
    EXPECT_EQ(dev.audioOutput(), QStringLiteral("none"));
    if (!loading)
        GTEST_SKIP() << "the SoundFont was loaded before Open: the wait was not seen";
}

TEST_F(Sequencer, AFailedBackgroundLoadIsReportedByTheNextOpenAndTriedAgain)
{
    SequencerDevice dev(m_clock);
    {
        ScopedEnv noFont("CORVATUNE_SOUNDFONT", m_home.file(QStringLiteral("no-such.sf2")).toLocal8Bit());
        dev.startEngineLoad();
        ASSERT_TRUE(waitFor([&] { return dev.engineReady(); }));
    }
    dev.setFileName(write(QStringLiteral("a.mid"), song(2)));
    dev.open();
    EXPECT_EQ(dev.error(), SequencerDevice::ErrSynthesizer);
    EXPECT_TRUE(dev.errorMessage().contains(QStringLiteral("no-such.sf2"))) << dev.errorMessage().toStdString();
    EXPECT_FALSE(dev.isOpen());
    // The SoundFont is there now: the next Open loads the synthesizer.
    dev.open();
    EXPECT_EQ(dev.error(), 0) << dev.errorMessage().toStdString();
    dev.play();
    EXPECT_TRUE(dev.isPlaying());
}

TEST_F(Sequencer, DestroyingADeviceWhileItLoadsReturns)
{
    auto dev = std::make_unique<SequencerDevice>(m_clock);
    dev->startEngineLoad();
    dev->startEngineLoad();   // a second start while loading changes nothing
    ASSERT_TRUE(destroyedWithin(std::move(dev), 60s));
    // The worker and the synthesizer it made are gone with the device: the
    // clock is ours alone again and paces nothing.
    EXPECT_EQ(m_clock.use_count(), 1) << "the loader or the synthesizer outlived the device";
    EXPECT_FALSE(m_clock->ticking());
}

} // namespace
