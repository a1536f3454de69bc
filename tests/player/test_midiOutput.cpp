// The song's events through an output other than the synthesizer: the
// messages the key rules make, the events and times the sequencer sends to
// a fake output, the silence it sends when the song stops, pauses or
// changes, and the ALSA sequencer's ports (a real one only where the
// machine has the sequencer; its absence is tested everywhere).
#include "player/alsaMidiOutput.h"
#include "player/midiOutput.h"
#include "player/playClock.h"
#include "player/playerDevice.h"
#include "player/sequencer.h"
#include "player/soundSetup.h"
#include "support/testSupport.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

using namespace testsupport;
using namespace std::chrono_literals;
using player::SequencerDevice;

namespace {

// Each value is cast to char, so it lands as one raw byte whatever its sign. For example, {0x90,
// 60, 100} gives three bytes.
std::string bytes(std::initializer_list<int> values)
{
    std::string s;
    for (int v : values)
        s += char(v);
    return s;
}

// An output that keeps what it is sent, with the test's time of sending.
class FakeMidiOutput : public player::MidiOutput {
public:
    struct Sent {
        int64_t ms;
        std::string message;
    };
    int64_t nowMs = 0;   // set by the test as it lets time pass
    std::vector<Sent> sent;
    // Keeps a copy of each message with the time set by the test when it was sent.
    void send(std::string_view message) override { sent.push_back({nowMs, std::string(message)}); }

    // The messages with status `status` (the channel included).
    std::vector<Sent> with(int status) const
    {
        // The first byte is compared whole, so 0x90 finds only note-ons on channel 0, and 0x80
        // only note-offs on that channel.
        std::vector<Sent> r;
        for (const Sent& s : sent)
            if (uint8_t(s.message[0]) == status)
                r.push_back(s);
        return r;
    }
    // True when the last 32 messages are All Notes Off and Reset All
    // Controllers on each of the 16 channels.
    bool endsSilenced() const
    {
        // Fewer than 32 messages cannot hold a full silencing.
        if (sent.size() < 32)
            return false;
        for (int ch = 0; ch < 16; ++ch) {
            // The pair for channel ch starts 2·ch messages into the last 32. For example, with 40
            // messages, channel 3 is at 14 and 15.
            const size_t at = sent.size() - 32 + size_t(2 * ch);
            if (sent[at].message != bytes({0xB0 | ch, 123, 0}) || sent[at + 1].message != bytes({0xB0 | ch, 121, 0}))
                return false;
        }
        return true;
    }
};

// ---- The key rules as messages ---------------------------------------------------

TEST(MidiOutputMessages, EventsBecomeCompleteMessagesWithTheKeyChange)
{
    // One event passed through sendEvent, and the complete messages it must produce, in order.
    struct Case {
        const char* label;
        int semitones;
        uint8_t status;
        std::string data;
        std::vector<std::string> expected;
    };
    // The cases cover four rules. A note-on of velocity 0 goes out as a note-off with status 80h
    // on its channel. Data bytes keep their low 7 bits, so 87h becomes 7 and FFh becomes 7Fh. A
    // system exclusive event gets F0h put in front of its data. Data too short for the status
    // sends nothing.
    const std::vector<Case> cases = {
        {"note-on moved up", 2, 0x91, bytes({60, 100}), {bytes({0x91, 62, 100})}},
        {"drum channel not moved", 2, 0x99, bytes({36, 100}), {bytes({0x99, 36, 100})}},
        {"note-on of velocity 0 is a note-off", 0, 0x90, bytes({60, 0}), {bytes({0x80, 60, 0})}},
        {"data bytes taken to 7 bits", 0, 0xB3, bytes({0x87, 0xFF}), {bytes({0xB3, 7, 0x7F})}},
        {"program change", 0, 0xC5, bytes({19}), {bytes({0xC5, 19})}},
        {"pitch bend", 0, 0xE0, bytes({0, 0x40}), {bytes({0xE0, 0, 0x40})}},
        {"system exclusive framed", 0, 0xF0, bytes({0x7E, 0x7F, 9, 1, 0xF7}), {bytes({0xF0, 0x7E, 0x7F, 9, 1, 0xF7})}},
        {"too short: nothing", 0, 0x90, bytes({60}), {}},
        {"escape (F7h) not sent", 0, 0xF7, bytes({0xF8}), {}},
    };
    for (const Case& c : cases) {
        // A new output and transposer for each case, so no sounding note carries from one case
        // into the next.
        FakeMidiOutput out;
        player::KeyTransposer keys;
        keys.setSemitones(c.semitones);
        player::sendEvent(out, keys, smf::TimedEvent{0, 0, c.status, c.data});
        std::vector<std::string> got;
        for (const auto& s : out.sent)
            got.push_back(s.message);
        EXPECT_EQ(got, c.expected) << c.label;
    }
}

TEST(MidiOutputMessages, NoteOffStopsTheKeyItsNoteOnWasSentAs)
{
    FakeMidiOutput out;
    player::KeyTransposer keys;
    keys.setSemitones(3);
    const std::string on = bytes({60, 90}), off = bytes({60, 64});
    player::sendEvent(out, keys, smf::TimedEvent{0, 0, 0x90, on});
    // The note-on went out as 63. The note-off must stop 63, not 55, the key it would get under
    // the new setting.
    keys.setSemitones(-5);   // changed while the note sounds
    player::sendEvent(out, keys, smf::TimedEvent{0, 0, 0x80, off});
    ASSERT_EQ(out.sent.size(), 2u);
    EXPECT_EQ(out.sent[0].message, bytes({0x90, 63, 90}));
    EXPECT_EQ(out.sent[1].message, bytes({0x80, 63, 64}));
}

// ---- The sequencer sending to an output ----------------------------------------

// A song of `seconds` seconds at 120 beats per minute: program 5, then each
// second a note (60, 61, ...) that lasts the second.
std::string song(int seconds)
{
    // The program change comes first, at delta 0. Each note-off comes 192 ticks after its note-on,
    // and the next note-on has delta 0, so the notes follow each other without a gap.
    std::string ev = vlq(0) + bytes({0xC0, 5});
    for (int i = 0; i < seconds; ++i)
        ev += vlq(0) + bytes({0x90, 60 + i, 100}) + vlq(192) + bytes({0x80, 60 + i, 64});
    return smfHeader(0, 1, 0, 96) + smfTrack(ev + endOfTrack());
}

// A sequencer on a clock the test moves by hand, with the fake output set before any song, so
// events go to it.
class PortOutput : public ::testing::Test {
public:
    void SetUp() override
    {
        const QString tim = QStringLiteral("/usr/share/sounds/sf2/TimGM6mb.sf2");
        // The SoundFont is set only where that file exists on the machine.
        if (QFileInfo::exists(tim))
            qputenv("CORVATUNE_SOUNDFONT", tim.toLocal8Bit());
        qputenv("CORVATUNE_AUDIO_DRIVER", "none");
        m_dev.setMidiOutput(m_out);
    }
    void TearDown() override
    {
        qunsetenv("CORVATUNE_SOUNDFONT");
        qunsetenv("CORVATUNE_AUDIO_DRIVER");
    }

    // Lets time pass a millisecond at a time, so each message carries the
    // millisecond it was sent in.
    void pass(std::chrono::milliseconds time)
    {
        // nowMs is updated after each clock step, so a message sent during a step carries the step
        // before. The tests measure from the first message, which cancels this out.
        for (int64_t i = 0; i < time.count(); ++i) {
            m_clock->advance(1ms);
            m_out->nowMs = ++m_now;
        }
    }
    void open(const std::string& bytes)
    {
        // Each call writes a new file (song1.mid, song2.mid, ...), so a song opened while another
        // plays is a different file.
        m_dev.setFileName(write(bytes));
        m_dev.open();
        ASSERT_EQ(m_dev.error(), 0) << m_dev.errorMessage().toStdString();
    }
    QString write(const std::string& bytes)
    {
        const QString path = m_home.file(QStringLiteral("song%1.mid").arg(++m_files));
        EXPECT_TRUE(writeFile(path, bytes));
        return path;
    }

    TempHome m_home;
    // Clock and output are declared before m_dev, so both exist when m_dev is built with the
    // clock.
    std::shared_ptr<player::ManualPlayClock> m_clock = std::make_shared<player::ManualPlayClock>();
    std::shared_ptr<FakeMidiOutput> m_out = std::make_shared<FakeMidiOutput>();
    SequencerDevice m_dev{m_clock};
    int64_t m_now = 0;
    int m_files = 0;
};

TEST_F(PortOutput, EventsArriveAtTheSongsTimesWithTempoAndKey)
{
    struct Case {
        const char* label;
        int tempoPercent;
        int semitones;
    };
    // One device for all cases. Each case opens a new song and closes it at the end.
    for (const Case c : {Case{"as written", 100, 0}, Case{"twice as fast, up 2", 200, 2}, Case{"half as fast, down 1", 50, -1}}) {
        SCOPED_TRACE(c.label);
        m_dev.setTempoPercent(c.tempoPercent);
        m_dev.setTranspose(c.semitones);
        open(song(3));
        // Messages sent on opening are dropped, so timing counts from play.
        m_out->sent.clear();
        m_dev.play();
        // The 3000 ms song, scaled by 100/tempo, plus 20 ms to let it end. For example, at 200 %
        // this is 1520 ms; at 50 % it is 6020 ms.
        pass(std::chrono::milliseconds(3000 * 100 / c.tempoPercent + 20));
        EXPECT_FALSE(m_dev.isPlaying());
        // The first message sent, the program change, marks the start.
        const int64_t start = m_out->sent.empty() ? 0 : m_out->sent.front().ms;

        const auto programs = m_out->with(0xC0);
        ASSERT_EQ(programs.size(), 1u);
        EXPECT_EQ(programs[0].message, bytes({0xC0, 5}));
        const auto ons = m_out->with(0x90);
        const auto offs = m_out->with(0x80);
        ASSERT_EQ(ons.size(), 3u);
        ASSERT_EQ(offs.size(), 3u);
        for (int i = 0; i < 3; ++i) {
            // Within the millisecond steps the test lets pass.
            EXPECT_NEAR(ons[i].ms - start, i * 1000 * 100 / c.tempoPercent, 2) << "note " << i;
            EXPECT_NEAR(offs[i].ms - start, (i + 1) * 1000 * 100 / c.tempoPercent, 2) << "note " << i;
            // Channel 0 is not the drum channel, so each key moves by the semitones.
            EXPECT_EQ(ons[i].message, bytes({0x90, 60 + i + c.semitones, 100}));
            EXPECT_EQ(offs[i].message, bytes({0x80, 60 + i + c.semitones, 64}));
        }
        m_dev.close();
    }
}

TEST_F(PortOutput, StopPauseAndAnotherSongSilenceEveryChannel)
{
    struct Case {
        const char* label;
        std::function<void(PortOutput&)> command;
    };
    // "another song" opens a new file while the first one plays.
    const std::vector<Case> cases = {
        {"Stop", [](PortOutput& t) { t.m_dev.stop(); }},
        {"Pause", [](PortOutput& t) { t.m_dev.pause(); }},
        {"another song", [](PortOutput& t) { t.open(song(2)); }},
        {"Close", [](PortOutput& t) { t.m_dev.close(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        open(song(3));
        m_dev.play();
        pass(500ms);   // the first note sounds
        ASSERT_EQ(m_out->with(0x90).size(), 1u);
        // Without this, an earlier silencing could make the next check pass.
        ASSERT_FALSE(m_out->endsSilenced());
        c.command(*this);
        EXPECT_TRUE(m_out->endsSilenced());
        // Nothing more is sent while it rests.
        const size_t count = m_out->sent.size();
        // These 1500 ms would have covered the second note-on, at 1 s.
        pass(1500ms);
        EXPECT_EQ(m_out->sent.size(), count);
        // Closed again, and messages cleared, so the next case starts from nothing.
        m_dev.close();
        m_out->sent.clear();
    }
}

TEST_F(PortOutput, AnOutputTakenWhilePlayingGetsTheProgramsAndTheRest)
{
    open(song(3));
    m_dev.play();
    pass(500ms);
    auto second = std::make_shared<FakeMidiOutput>();
    // The output is changed while the first note sounds.
    m_dev.setMidiOutput(second);
    EXPECT_TRUE(m_out->endsSilenced()) << "the output left is silenced";
    ASSERT_FALSE(second->sent.empty());
    // The program in force is the last message the new output gets on taking over.
    EXPECT_EQ(second->sent.back().message, bytes({0xC0, 5})) << "the program in force";
    const size_t left = m_out->sent.size();
    // Runs past the second note-on, at 1 s.
    pass(1000ms);
    EXPECT_EQ(m_out->sent.size(), left);
    EXPECT_EQ(second->with(0x90).size(), 1u) << "the next note goes to the new output";
    EXPECT_LT(m_dev.outputLevel(), 1e-5f) << "the synthesizer is not heard while a port plays";
    // Null hands the song back to the synthesizer.
    m_dev.setMidiOutput(nullptr);   // the synthesizer again
    EXPECT_TRUE(second->endsSilenced());
    // This reaches 2.1 s, so the third note, which starts at 2 s, sounds.
    pass(600ms);   // into the third note
    EXPECT_GT(m_dev.outputLevel(), 1e-3f) << "the synthesizer is heard again";
}

// Waits for the synthesizer loading on the device's worker thread.
bool loaded(const SequencerDevice& dev)
{
    // Up to 1000 waits of 10 ms, about 10 s, before giving up.
    for (int i = 0; i < 1000 && !dev.engineReady(); ++i)
        std::this_thread::sleep_for(10ms);
    return dev.engineReady();
}

TEST_F(PortOutput, ASynthesizerLoadedAnewTakesOverWhereTheSongWas)
{
    struct Case {
        const char* label;
        QByteArray soundFont;   // for the new synthesizer
        bool fails;
    };
    TempHome home;
    const QString broken = home.file(QStringLiteral("broken.sf2"));
    ASSERT_TRUE(writeFile(broken, "not a SoundFont"));
    // The first case uses the SoundFont from the environment; the second, a file that is not a
    // SoundFont.
    for (const Case& c : {Case{"loaded", qgetenv("CORVATUNE_SOUNDFONT"), false},
                          Case{"broken: the synthesizer in use plays on", broken.toLocal8Bit(), true}}) {
        SCOPED_TRACE(c.label);
        open(song(3));
        m_dev.play();
        pass(1500ms);
        // The environment value is saved, to be put back at the end of each case.
        const QByteArray font = qgetenv("CORVATUNE_SOUNDFONT");
        qputenv("CORVATUNE_SOUNDFONT", c.soundFont);
        // Starts loading a new synthesizer. reloadTake later puts it in use.
        m_dev.reloadEngine();
        EXPECT_TRUE(m_dev.isPlaying()) << "the song plays on while the new synthesizer loads";
        ASSERT_TRUE(loaded(m_dev));
        const size_t before = m_out->sent.size();
        std::string error;
        // Returns true in both cases. An empty error means the new synthesizer was taken.
        EXPECT_TRUE(m_dev.reloadTake(error));
        EXPECT_EQ(error.empty(), !c.fails) << error;
        EXPECT_TRUE(m_dev.isPlaying());
        // The song stays where it was, within 5 ms.
        EXPECT_NEAR(double(m_dev.songPosition()), 1500.0, 5.0);
        if (!c.fails) {
            // The old synthesizer silenced the port, the new one brought
            // the program back for the rest of the song.
            ASSERT_GT(m_out->sent.size(), before + 32);
            EXPECT_EQ(m_out->sent[before].message, bytes({0xB0, 123, 0}));
            EXPECT_EQ(m_out->sent.back().message, bytes({0xC0, 5}));
        } else {
            // On failure the port gets nothing more.
            EXPECT_EQ(m_out->sent.size(), before);
        }
        qputenv("CORVATUNE_SOUNDFONT", font);
        m_dev.stop();
        m_dev.close();
        m_out->sent.clear();
    }
}

// ---- The ALSA sequencer ------------------------------------------------------------

TEST(AlsaSequencer, WithoutTheSequencerThereAreNoPortsAndOpeningFailsCleanly)
{
    const std::string missing = "/nonexistent/snd/seq";
    const player::MidiPortList list = player::listMidiPorts(missing);
    EXPECT_FALSE(list.available);
    EXPECT_TRUE(list.ports.empty());
    EXPECT_EQ(list.message, "No MIDI ports (the ALSA sequencer is not available)");

    std::string error;
    // Opening fails with a null result and fills in the error text.
    EXPECT_EQ(player::AlsaMidiOutput::open("128:0", error, missing), nullptr);
    EXPECT_EQ(error, "The MIDI port 128:0 cannot be used: the ALSA sequencer is not available.");
}

TEST(AlsaSequencer, AChosenPortIsFoundByItsNameFirst)
{
    // A list made by hand, so no sequencer is needed.
    player::MidiPortList list;
    list.available = true;
    list.ports = {{14, 0, "Midi Through", "Midi Through Port-0"}, {28, 0, "USB Synth", "USB Synth MIDI 1"}};
    struct Case {
        const char* label;
        std::string address, name, expected;
    };
    for (const Case& c : {
             // A stored name that matches a listed port gives that port's current address,
             // whatever address was stored. Otherwise the stored address is returned as it stands.
             Case{"plugged in again under another number", "24:0", "USB Synth: USB Synth MIDI 1 (24:0)", "28:0"},
             Case{"its number now another device's", "14:0", "USB Synth: USB Synth MIDI 1 (14:0)", "28:0"},
             Case{"name not listed: the address", "14:0", "Gone: Port (14:0)", "14:0"},
             Case{"no name stored", "14:0", "", "14:0"},
         })
        EXPECT_EQ(player::currentAddress(list, c.address, c.name), c.expected) << c.label;
}

TEST(AlsaSequencer, ChoosingAPortWithoutTheSequencerKeepsTheBuiltInSynthesizer)
{
    TempHome home;
    qputenv("CORVATUNE_AUDIO_DRIVER", "none");
    player::SoundChoice choice;
    choice.midiPort = QStringLiteral("128:0");
    // The message returned describes the port that could not be used.
    const QString message = player::applySoundChoice(choice, "/nonexistent/snd/seq");
    EXPECT_EQ(message, QStringLiteral("The MIDI port 128:0 cannot be used: the ALSA sequencer is not available."));
    EXPECT_EQ(player::device().midiOutput(), nullptr);
    // The choice stays in use though it failed.
    EXPECT_EQ(player::soundChoiceInUse(), choice) << "the choice stays, to be tried again";
    player::useSoundChoice({});
    player::deviceRelease();
    qunsetenv("CORVATUNE_AUDIO_DRIVER");
}

TEST(AlsaSequencer, ARealPortTakesTheSongsMessages)
{
    if (!std::filesystem::exists(player::kAlsaSequencerDevice))
        GTEST_SKIP() << "this machine has no ALSA sequencer (" << player::kAlsaSequencerDevice
                     << " is missing); WithoutTheSequencerThereAreNoPortsAndOpeningFailsCleanly covers its absence";
    const player::MidiPortList list = player::listMidiPorts();
    ASSERT_TRUE(list.available) << list.message;
    // A sequencer with no port to send to cannot run the test.
    if (list.ports.empty())
        GTEST_SKIP() << "the ALSA sequencer lists no MIDI port to send to (load snd-seq-dummy for \"Midi Through\")";
    std::string error;
    auto out = player::AlsaMidiOutput::open(list.ports.front().address(), error);
    ASSERT_NE(out, nullptr) << error;
    out->send(bytes({0xC0, 0}));
    out->send(bytes({0x90, 60, 1}));
    out->send(bytes({0x80, 60, 0}));
    out->send(bytes({0xF0, 0x7E, 0x7F, 9, 1, 0xF7}));
    out->silence();
    // No port at 250:250 here, so opening fails and the error says it cannot be used.
    EXPECT_EQ(player::AlsaMidiOutput::open("250:250", error), nullptr) << "a port that is not there";
    EXPECT_NE(error.find("cannot be used"), std::string::npos) << error;
}

} // namespace
