// The sound options: how they are stored in "CVT Options.ini", the
// environment variables that override them for one run, and the SoundFont
// files found in a folder.
#include "player/soundChoice.h"
#include "player/soundFont.h"
#include "support/testSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

using namespace testsupport;
using player::SoundChoice;

namespace {

// The [Sound] section goes after the existing text with one blank line between, and every line
// ends in CRLF. The SoundFont path is percent-encoded, with each non-ASCII byte, the space and the
// percent sign written as %XX, so it reads back unchanged whatever CodePage the file declares.
TEST(SoundChoice, StoredInItsSectionAndReadBackWithAnyFileName)
{
    SoundChoice c;
    // A name that is not Windows-1252 text, with the escape character in it.
    c.soundFont = QFile::decodeName(QByteArray("/home/k/\xd0\xb7\xd0\xb2\xd1\x83\xd0\xba 100%.sf2"));
    c.audioDriver = QStringLiteral("pulseaudio");
    c.midiPort = QStringLiteral("24:0");
    c.midiPortName = QStringLiteral("USB Synth: Port 1 (24:0)");
    OptionsFile options;
    options.setText("[Texts]\r\nCodePage=windows-1251\r\n");
    player::setSoundChoice(options, c);
    EXPECT_EQ(options.text(),
              "[Texts]\r\nCodePage=windows-1251\r\n\r\n[Sound]\r\n"
              "SoundFont=/home/k/%D0%B7%D0%B2%D1%83%D0%BA%20100%25.sf2\r\n"
              "AudioDriver=pulseaudio\r\nMidiPort=24:0\r\nMidiPortName=USB Synth: Port 1 (24:0)\r\n");
    EXPECT_EQ(player::soundChoiceFrom(options), c);

    OptionsFile empty;
    EXPECT_EQ(player::soundChoiceFrom(empty), SoundChoice{}) << "nothing stored: the defaults";
}

// saveSoundChoice returns an empty string on success. It adds its section after the comment and
// the [Karaoke] lines and writes the fields left empty as empty keys. loadSoundChoice reads the
// same choice back from that file.
TEST(SoundChoice, SavedToTheProgramFolderKeepingOtherLines)
{
    TempHome home;
    const QString path = home.file(QStringLiteral("CVT Options.ini"));
    ASSERT_TRUE(writeFile(path, "; mine\r\n[Karaoke]\r\nFontSize=30\r\n"));
    SoundChoice c;
    c.audioDriver = QStringLiteral("none");
    EXPECT_EQ(player::saveSoundChoice(c), QString());
    EXPECT_EQ(readFile(path), "; mine\r\n[Karaoke]\r\nFontSize=30\r\n\r\n[Sound]\r\nSoundFont=\r\n"
                              "AudioDriver=none\r\nMidiPort=\r\nMidiPortName=\r\n");
    EXPECT_EQ(player::loadSoundChoice(), c);
}

// The variables are process-wide, so each is unset before the checks that must not see it and
// again before the test ends. useSoundChoice({}) at the end puts the defaults back for the tests
// that follow.
TEST(SoundChoice, EnvironmentVariablesOverrideForOneRun)
{
    TempHome home;
    const QString font = home.file(QStringLiteral("mine.sf2"));
    ASSERT_TRUE(writeFile(font, "RIFF"));
    SoundChoice c;
    c.soundFont = font;
    c.audioDriver = QStringLiteral("jack");
    player::useSoundChoice(c);
    qunsetenv("CORVATUNE_SOUNDFONT");
    qunsetenv("CORVATUNE_AUDIO_DRIVER");
    // With no variables set, the chosen file is found because it exists on disk.
    EXPECT_EQ(player::findSoundFont(), font);
    EXPECT_EQ(player::audioDriverInUse(), QStringLiteral("jack"));

    qputenv("CORVATUNE_SOUNDFONT", "/usr/share/sounds/sf2/TimGM6mb.sf2");
    qputenv("CORVATUNE_AUDIO_DRIVER", "none");
    // A SoundFont named in the variable is the only candidate, ahead of the stored choice.
    EXPECT_EQ(player::soundFontCandidates(), QStringList{QStringLiteral("/usr/share/sounds/sf2/TimGM6mb.sf2")});
    EXPECT_EQ(player::audioDriverInUse(), QStringLiteral("none"));
    qunsetenv("CORVATUNE_SOUNDFONT");
    qunsetenv("CORVATUNE_AUDIO_DRIVER");

    // A chosen file that is gone: the default SoundFont plays.
    ASSERT_TRUE(QFile::remove(font));
    EXPECT_NE(player::findSoundFont(), font);
    player::useSoundChoice({});
}

// Each folder is searched along with its subfolders, and only .sf2 and .sf3 names match, in any
// letter case. A folder that does not exist adds nothing, and the results keep the order of the
// folders given.
TEST(SoundFontFiles, FoundInFoldersAndTheirSubfoldersWhateverTheCase)
{
    TempHome home;
    const QDir dir(home.path());
    ASSERT_TRUE(dir.mkpath(QStringLiteral("a/sub")));
    ASSERT_TRUE(dir.mkpath(QStringLiteral("b")));
    for (const char* name : {"a/z.sf2", "a/B.SF3", "a/notes.txt", "a/sub/c.sf2", "b/d.sf3"})
        ASSERT_TRUE(writeFile(home.file(QLatin1String(name)), "x"));
    const QStringList found = player::findSoundFontFiles(
        {home.file(QStringLiteral("a")), home.file(QStringLiteral("missing")), home.file(QStringLiteral("b"))});
    EXPECT_EQ(found, (QStringList{home.file(QStringLiteral("a/B.SF3")), home.file(QStringLiteral("a/sub/c.sf2")),
                                  home.file(QStringLiteral("a/z.sf2")), home.file(QStringLiteral("b/d.sf3"))}));
    EXPECT_TRUE(player::soundFontFolders().contains(QDir::homePath() + QStringLiteral("/.local/share/soundfonts")));
}

} // namespace
