// The sequencer device on the silent renderer (no sound card needed):
// command sequences, positions and error paths.
#include "player/sequencer.h"
#include "support/testSupport.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <chrono>
#include <functional>
#include <thread>

using namespace testsupport;
using player::SequencerDevice;

namespace {

// Sets an environment variable for the life of the object.
class EnvVar {
public:
    EnvVar(const char* name, const QByteArray& value) : m_name(name)
    {
        m_had = qEnvironmentVariableIsSet(name);
        m_old = qgetenv(name);
        qputenv(name, value);
    }
    ~EnvVar()
    {
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }
private:
    const char* m_name;
    QByteArray m_old;
    bool m_had = false;
};

QByteArray smallSoundFont()
{
    // The small GM SoundFont loads in a fraction of the time of the default one.
    const QString tim = QStringLiteral("/usr/share/sounds/sf2/TimGM6mb.sf2");
    return QFileInfo::exists(tim) ? tim.toLocal8Bit() : QByteArray();
}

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

class Sequencer : public ::testing::Test {
protected:
    EnvVar m_driver{"CORVATUNE_AUDIO_DRIVER", "none"};
    EnvVar m_font{"CORVATUNE_SOUNDFONT", smallSoundFont()};
    TempHome m_home;

    QString write(const QString& name, const std::string& bytes)
    {
        const QString path = m_home.file(name);
        EXPECT_TRUE(writeFile(path, bytes));
        return path;
    }
};

TEST_F(Sequencer, OpenPlayPausePauseStopClose)
{
    SequencerDevice dev;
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

    dev.play();
    EXPECT_EQ(dev.error(), 0);
    EXPECT_EQ(dev.lastCommand().toUpper(), QStringLiteral("PLAY"));
    EXPECT_TRUE(dev.isPlaying());
    ASSERT_TRUE(waitFor([&] { return dev.position() > 0; })) << "position did not advance";
    EXPECT_TRUE(waitFor([&] { return dev.outputLevel() > 0.001f; })) << "the synthesizer stays silent";

    dev.pause();
    EXPECT_EQ(dev.error(), 0);
    EXPECT_TRUE(dev.isPaused());
    const int64_t paused = dev.position();
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    EXPECT_EQ(dev.position(), paused) << "position advanced while paused";
    EXPECT_TRUE(waitFor([&] { return dev.outputLevel() < 0.001f; })) << "notes go on sounding while paused";

    dev.pause();   // resumes
    EXPECT_TRUE(dev.isPlaying());
    ASSERT_TRUE(waitFor([&] { return dev.position() > paused; })) << "did not resume";

    dev.stop();
    EXPECT_EQ(dev.lastCommand(), QStringLiteral("Stop"));
    EXPECT_FALSE(dev.isPlaying());
    const int64_t stopped = dev.position();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(dev.position(), stopped) << "position advanced after Stop";

    // Play without a start position goes on from where it stopped.
    dev.play();
    ASSERT_TRUE(waitFor([&] { return dev.position() > stopped; }));
    EXPECT_LT(dev.position(), dev.length());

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
    SequencerDevice dev;
    // 96 ticks of 500000/96 us: half a second.
    dev.setFileName(write(QStringLiteral("short.mid"),
                          smfHeader(0, 1, 0, 96) + smfTrack(vlq(0) + "\x90\x3C\x64" + vlq(96) + "\x80\x3C\x40" + endOfTrack())));
    dev.open();
    ASSERT_EQ(dev.error(), 0) << dev.errorMessage().toStdString();
    ASSERT_EQ(dev.length(), 500);
    dev.setStartPosition(0);
    dev.play();
    ASSERT_TRUE(waitFor([&] { return dev.position() == dev.length(); }));
    EXPECT_FALSE(dev.isPlaying());
    EXPECT_EQ(dev.lastCommand(), QStringLiteral("Play"));   // the summary tells "ran out" by position == length

    dev.play();   // at the end, without a start position: stays there
    EXPECT_EQ(dev.position(), dev.length());
    dev.setStartPosition(0);
    dev.play();
    EXPECT_LT(dev.position(), dev.length());
    ASSERT_TRUE(waitFor([&] { return dev.position() == dev.length(); }));
}

TEST_F(Sequencer, ReopeningWhilePlayingStartsTheNewSongStopped)
{
    SequencerDevice dev;
    dev.setFileName(write(QStringLiteral("a.mid"), song(10)));
    dev.open();
    dev.play();
    ASSERT_TRUE(waitFor([&] { return dev.position() > 0; }));
    dev.setFileName(write(QStringLiteral("b.mid"), song(3)));
    dev.close();
    dev.open();
    ASSERT_EQ(dev.error(), 0);
    EXPECT_EQ(dev.length(), 3000);
    EXPECT_EQ(dev.position(), 0);
    EXPECT_FALSE(dev.isPlaying());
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
        SequencerDevice dev;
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
    EnvVar noFont("CORVATUNE_SOUNDFONT", m_home.file(QStringLiteral("no-such.sf2")).toLocal8Bit());
    SequencerDevice dev;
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
    EnvVar badFont("CORVATUNE_SOUNDFONT", write(QStringLiteral("bad.sf2"), "not a soundfont").toLocal8Bit());
    dev.open();
    EXPECT_EQ(dev.error(), SequencerDevice::ErrSynthesizer);
    EXPECT_TRUE(dev.errorMessage().contains(QStringLiteral("could not be loaded"))) << dev.errorMessage().toStdString();
}

TEST_F(Sequencer, SmpteSongPlays)
{
    SequencerDevice dev;
    // 25 fps x 40 ticks per frame: 2000 ticks are 2 seconds.
    dev.setFileName(write(QStringLiteral("smpte.mid"),
                          smfHeader(0, 1, 0xE7, 40) + smfTrack(vlq(0) + "\x90\x3C\x64" + vlq(2000) + "\x80\x3C\x40" + endOfTrack())));
    dev.open();
    ASSERT_EQ(dev.error(), 0) << dev.errorMessage().toStdString();
    EXPECT_EQ(dev.length(), 2000);
    dev.play();
    ASSERT_TRUE(waitFor([&] { return dev.position() > 0; }));
}

// Plays the open song to its end from its start and returns the audio frames
// that took (the song's real playing time).
int64_t framesToPlayThrough(SequencerDevice& dev)
{
    dev.setStartPosition(0);
    dev.play();
    EXPECT_TRUE(waitFor([&] { return !dev.isPlaying(); })) << "the song did not end";
    EXPECT_EQ(dev.position(), dev.length());
    EXPECT_EQ(dev.songPosition(), dev.songLength());
    return dev.playedFrames();
}

TEST_F(Sequencer, TempoChangesThePlayingTimeNotTheSong)
{
    SequencerDevice dev;
    dev.setFileName(write(QStringLiteral("a.mid"), song(1)));
    dev.open();
    ASSERT_EQ(dev.error(), 0) << dev.errorMessage().toStdString();
    const double second = dev.sampleRate();
    // Events are sent at the start of 64-frame blocks; a song ends within one.
    const double tolerance = 2 * 64;

    EXPECT_NEAR(double(framesToPlayThrough(dev)), second, tolerance);

    dev.setTempoPercent(200);
    EXPECT_EQ(dev.length(), 500);
    EXPECT_EQ(dev.songLength(), 1000);
    dev.close();
    dev.open();   // the tempo stays from song to song
    EXPECT_EQ(dev.tempoPercent(), 200);
    EXPECT_NEAR(double(framesToPlayThrough(dev)), second / 2, tolerance);

    dev.setTempoPercent(10);   // clamped to the slowest
    EXPECT_EQ(dev.tempoPercent(), 50);
    EXPECT_EQ(dev.length(), 2000);
    dev.setTempoPercent(1000);
    EXPECT_EQ(dev.tempoPercent(), 200);
}

TEST_F(Sequencer, TempoChangedWhilePlayingCountsFromThere)
{
    SequencerDevice dev;
    // songPosition() is the last tick reached, in whole milliseconds: it
    // lags the exact song time by less than a tick plus a millisecond. At
    // 96 ticks per quarter a tick is 5.2 ms, and the rest of the song,
    // played at half speed, doubled that into a miss of up to 12 ms, which
    // failed the test whenever the pause landed late in a tick. At 960
    // ticks per quarter (0.52 ms) the miss stays within the tolerance
    // below wherever the pause lands.
    dev.setFileName(write(QStringLiteral("a.mid"), song(2, 960)));
    dev.open();
    ASSERT_EQ(dev.error(), 0) << dev.errorMessage().toStdString();

    // Catch the song playing, somewhere after its first 300 ms. A machine
    // so busy that the song ran out before the pause came just starts it
    // again: a pause sent at the end does nothing.
    for (int attempt = 0; attempt < 5 && !dev.isPaused(); ++attempt) {
        dev.setStartPosition(0);
        dev.play();
        ASSERT_TRUE(waitFor([&] { return dev.songPosition() >= 300 || !dev.isPlaying(); }));
        dev.pause();
    }
    ASSERT_TRUE(dev.isPaused()) << "the song ran out before every pause";
    // Paused, the renderer counts nothing more: position and frames stay.
    const int64_t songMs = dev.songPosition();
    const int64_t framesBefore = dev.playedFrames();

    // The time played so far stays: the slower tempo lengthens the rest.
    const int64_t played = dev.position();
    EXPECT_NEAR(double(played), double(songMs), 1);
    dev.setTempoPercent(50);
    EXPECT_EQ(dev.songPosition(), songMs) << "a tempo change does not move the song";
    EXPECT_EQ(dev.position(), played) << "a tempo change does not move the elapsed time";
    EXPECT_EQ(dev.length(), played + (2000 - songMs) * 2);
    // Faster again: still not a millisecond back.
    dev.setTempoPercent(150);
    EXPECT_EQ(dev.position(), played);
    EXPECT_EQ(dev.length(), played + (2000 - songMs) * 100 / 150);
    dev.setTempoPercent(50);
    dev.pause();   // resumes at the new tempo
    ASSERT_TRUE(waitFor([&] { return !dev.isPlaying(); }, 15000));
    EXPECT_EQ(dev.position(), dev.length());
    // The rest of the song took twice its own time: up to 2 x (0.52 + 1) ms
    // less than the position says, and up to two 64-frame blocks (2.9 ms)
    // more, for the last events are sent at the start of the block after
    // the song's time has run out: 6 ms at most either way. The check
    // allows 10 for a busy machine; a rest played at the old tempo would
    // miss by the rest's whole length.
    const double rest = double(dev.playedFrames() - framesBefore) / dev.sampleRate() * 1000;
    EXPECT_NEAR(rest, double(2000 - songMs) * 2, 10);
}

TEST_F(Sequencer, TransposeIsKeptAndClamped)
{
    SequencerDevice dev;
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
    ASSERT_TRUE(waitFor([&] { return dev.outputLevel() > 0.001f; }));
    dev.setTranspose(-7);
    ASSERT_TRUE(waitFor([&] { return !dev.isPlaying(); }));
    EXPECT_TRUE(waitFor([&] { return dev.outputLevel() < 0.0001f; }, 5000)) << "a note still sounds";
}

TEST_F(Sequencer, DestroyingAPlayingDeviceReturns)
{
    auto dev = std::make_unique<SequencerDevice>();
    dev->setFileName(write(QStringLiteral("a.mid"), song(30)));
    dev->open();
    dev->play();
    ASSERT_TRUE(waitFor([&] { return dev->position() > 0; }));
    dev.reset();   // joins the renderer: a hang here fails the test by its timeout
    SUCCEED();
}

// Start-up loads the synthesizer on the device's worker thread: Open does
// not wait for it (the length is known without it), Play does.
TEST_F(Sequencer, OpenDoesNotWaitForTheBackgroundLoadPlayDoes)
{
    const QString large = QStringLiteral("/usr/share/sounds/sf2/FluidR3_GM.sf2");
    if (!QFileInfo::exists(large))
        GTEST_SKIP() << "needs the large GM SoundFont (fluid-soundfont-gm)";
    EnvVar font("CORVATUNE_SOUNDFONT", large.toLocal8Bit());
    SequencerDevice dev;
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
    SequencerDevice dev;
    {
        EnvVar noFont("CORVATUNE_SOUNDFONT", m_home.file(QStringLiteral("no-such.sf2")).toLocal8Bit());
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
    auto dev = std::make_unique<SequencerDevice>();
    dev->startEngineLoad();
    dev->startEngineLoad();   // a second start while loading changes nothing
    dev.reset();   // waits for the worker: a hang here fails the test by its timeout
    SUCCEED();
}

} // namespace
