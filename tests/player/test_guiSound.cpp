// The sound options window on a machine without the ALSA sequencer (as a
// test names a missing device file): what it lists, and a choice taken at
// once, stored, and put into effect.
#include "player/frmSound.h"
#include "player/playerDevice.h"
#include "player/soundChoice.h"
#include "support/testSupport.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace testsupport;

namespace {

// Every test gets its own temporary home. The sound choice in use is cleared before each test, so
// none carries over from an earlier one. It is cleared again afterwards, before the device is
// released and the driver variable is unset.
class GuiSound : public ::testing::Test {
protected:
    TempHome m_home;
    void SetUp() override
    {
        // "none" is the value the audio list offers as its silent last entry, so the device these
        // tests make plays to no output.
        qputenv("CORVATUNE_AUDIO_DRIVER", "none");
        player::useSoundChoice({});
    }
    void TearDown() override
    {
        player::useSoundChoice({});
        // Releases the device that a chosen sound or an opened window may have made, so the next
        // test starts without one.
        player::deviceRelease();
        qunsetenv("CORVATUNE_AUDIO_DRIVER");
    }
    // Finds a child widget by its object name. A missing one is recorded as a failure with the
    // name, but null is still returned, so callers assert on the result before using it.
    template <class W>
    static W* control(QWidget& w, const char* name)
    {
        auto* c = w.findChild<W*>(QLatin1String(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
};

TEST_F(GuiSound, WithoutTheSequencerOnlyTheBuiltInSynthesizerIsOffered)
{
    // The second argument is a sequencer device path that does not exist, so the window finds no
    // ALSA sequencer.
    FrmSound w(nullptr, "/nonexistent/snd/seq");
    // Shown because a label only reports isVisible when its window is visible too.
    w.show();
    auto* ports = control<QComboBox>(w, "cmbMidiOutput");
    auto* why = control<QLabel>(w, "lblMidiPorts");
    ASSERT_TRUE(ports && why);
    EXPECT_EQ(why->text(), QStringLiteral("No MIDI ports (the ALSA sequencer is not available)"));
    EXPECT_TRUE(why->isVisible());
    ASSERT_EQ(ports->count(), 1);
    EXPECT_EQ(ports->currentText(), QStringLiteral("Built-in synthesizer"));
    // Refreshing with the sequencer still missing leaves the one entry.
    QTest::mouseClick(control<QPushButton>(w, "cmdRefreshPorts"), Qt::LeftButton);
    EXPECT_EQ(ports->count(), 1);

    // The audio outputs: automatic first, silent last, FluidSynth's between.
    auto* drivers = control<QComboBox>(w, "cmbAudioOutput");
    ASSERT_TRUE(drivers);
    // Empty data stands for the automatic choice.
    EXPECT_EQ(drivers->itemData(0).toString(), QString());
    EXPECT_EQ(drivers->itemData(drivers->count() - 1).toString(), QStringLiteral("none"));
    EXPECT_EQ(drivers->findData(QStringLiteral("file")), -1) << "the file writer is no audio output";
}

TEST_F(GuiSound, AChoiceIsStoredAndTakenAtOnce)
{
    const QString font = m_home.file(QStringLiteral("my font.sf2"));
    // A link to the system SoundFont under a name with a space, so the stored path shows the space
    // written as %20.
    ASSERT_TRUE(QFile::link(QStringLiteral("/usr/share/sounds/sf2/TimGM6mb.sf2"), font));
    const QString notAFont = m_home.file(QStringLiteral("notes.sf2"));
    // Has the .sf2 ending and a RIFF start, yet it is not a SoundFont.
    ASSERT_TRUE(writeFile(notAFont, "RIFF...."));
    FrmSound w(nullptr, "/nonexistent/snd/seq");
    auto* fonts = control<QComboBox>(w, "cmbSoundFont");
    ASSERT_TRUE(fonts);

    // A file that is no SoundFont is refused.
    w.chooseSoundFontFile = [&] { return notAFont; };
    // Browse takes its path from chooseSoundFontFile, which the test has set.
    QTest::mouseClick(control<QPushButton>(w, "cmdSoundFontBrowse"), Qt::LeftButton);
    EXPECT_EQ(fonts->currentData().toString(), QString());
    EXPECT_TRUE(control<QLabel>(w, "lblStatus")->text().contains(QStringLiteral("is not a SoundFont file")));
    // A refused file writes nothing: the options file is not even created.
    EXPECT_FALSE(QFile::exists(m_home.file(QStringLiteral("CVT Options.ini"))));

    w.chooseSoundFontFile = [&] { return font; };
    QTest::mouseClick(control<QPushButton>(w, "cmdSoundFontBrowse"), Qt::LeftButton);
    // An accepted file is at once shown in the list, put in use and stored.
    EXPECT_EQ(fonts->currentData().toString(), font);
    EXPECT_EQ(player::soundChoiceInUse().soundFont, font);
    EXPECT_EQ(player::loadSoundChoice().soundFont, font);
    // The file gets CRLF line ends, and all four keys under [Sound], with empty values for the
    // ones never chosen.
    EXPECT_EQ(readFile(m_home.file(QStringLiteral("CVT Options.ini"))),
              "[Sound]\r\nSoundFont=" + m_home.path().toStdString() + "/my%20font.sf2\r\n"
              "AudioDriver=\r\nMidiPort=\r\nMidiPortName=\r\n");

    // Back to the default, chosen from the list.
    fonts->setCurrentIndex(0);
    // Picking the first entry, whose data is empty, is stored at once.
    EXPECT_EQ(player::loadSoundChoice().soundFont, QString());

    // A stored port that is not there: shown as missing, the synthesizer plays.
    player::SoundChoice withPort;
    withPort.midiPort = QStringLiteral("20:0");
    withPort.midiPortName = QStringLiteral("Keys: Port (20:0)");
    // The port is put in use, though the missing sequencer cannot offer it.
    player::useSoundChoice(withPort);
    FrmSound again(nullptr, "/nonexistent/snd/seq");
    auto* ports = control<QComboBox>(again, "cmbMidiOutput");
    ASSERT_TRUE(ports);
    EXPECT_EQ(ports->currentText(), QStringLiteral("Keys: Port (20:0) (not found)"));
    // No MIDI output is set, so the built-in synthesizer stays.
    EXPECT_EQ(player::device().midiOutput(), nullptr);
}

} // namespace
