// Selecting files in the main window: the summary labels, the conversion
// commands, and the rule that a playing song goes on playing.
#include "player/playerDevice.h"
#include "shell/frmMain.h"
#include "widgets/guiBrowser.h"
#include "shell/guiStartProgram.h"
#include "support/guiTestSupport.h"
#include "support/testSupport.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace testsupport;

namespace {

// The player on the silent renderer with the small SoundFont.
class QuietPlayer {
public:
    // The variables are set before the program starts, so the player takes the silent driver. The
    // small SoundFont is used only if it is installed.
    QuietPlayer()
    {
        qputenv("CORVATUNE_AUDIO_DRIVER", "none");
        const QString tim = QStringLiteral("/usr/share/sounds/sf2/TimGM6mb.sf2");
        if (QFileInfo::exists(tim))
            qputenv("CORVATUNE_SOUNDFONT", tim.toLocal8Bit());
    }
    // The fixture's TearDown has already stopped the program when this runs, so the variables stay
    // in place for its whole life.
    ~QuietPlayer()
    {
        qunsetenv("CORVATUNE_AUDIO_DRIVER");
        qunsetenv("CORVATUNE_SOUNDFONT");
    }
};

// The note lasts `quarters` × division ticks. For example, 414 × 480 = 198720 ticks, which the
// tests take as 207 s at 0.5 s per quarter.
std::string song(uint16_t format, uint16_t tracks, uint32_t quarters, uint8_t divHigh = 0x01, uint8_t divLow = 0xE0)
{
    std::string file = smfHeader(format, tracks, divHigh, divLow);
    const uint32_t ticks = quarters * (divHigh * 256u + divLow);
    for (uint16_t t = 0; t < tracks; ++t)
        file += smfTrack(vlq(0) + "\x90\x3C\x64" + vlq(ticks) + "\x80\x3C\x40" + endOfTrack());
    return file;
}

// The row is set the way the list would set it on a user's choice. It returns false when the name
// is absent, so callers' asserts stop the test instead of checking the previous selection.
bool select(FrmMain* w, const QString& name)
{
    auto* files = child<FileListBox>(w, "File1");
    for (int i = 0; i < files->count(); ++i)
        if (files->item(i)->text() == name) {
            files->setListIndex(i);
            return true;
        }
    return false;
}

class GuiSelect : public ::testing::Test {
protected:
    // Declared first, so the environment is set before the home and SetUp start the program, and
    // cleared only after everything else is gone.
    QuietPlayer m_quiet;
    TempHome m_home;
    QString m_songs;
    FrmMain* w = nullptr;

    void SetUp() override
    {
        ASSERT_TRUE(QDir(m_home.path()).mkdir(QStringLiteral("songs")));
        m_songs = m_home.file(QStringLiteral("songs"));
        // The durations in the notes follow from 0.5 s per quarter. The last three files are too
        // short, carry a wrong tag, or are not MIDI at all; the seven files give the count checked
        // later.
        const struct { const char* name; std::string bytes; } files[] = {
            {"f0.mid", song(0, 1, 120)},          // 60 s
            {"f1.mid", song(1, 4, 414)},          // 207 s
            {"f2.mid", song(2, 2, 10)},
            {"long.mid", song(0, 1, 40)},         // 20 s, the one that plays
            {"short.mid", std::string(15, 'M')},
            {"riff.mid", "RIFF" + be32(6) + be16(1) + be16(3) + std::string("\x01\xE0", 2) + std::string(20, '\0')},
            {"text.kar", "Just some words, certainly not music."},
        };
        for (const auto& f : files)
            ASSERT_TRUE(writeFile(m_songs + '/' + QString::fromLatin1(f.name), f.bytes));
        testProgramStart();
        w = forms().main;
        ASSERT_NE(w, nullptr);
        // Both boxes are off, so a selection only summarises the file, with no scan and no
        // playback.
        child<QCheckBox>(w, "chkMoreInfo")->setChecked(false);
        child<QCheckBox>(w, "chkAutoPlay")->setChecked(false);
        ASSERT_TRUE(child<FileListBox>(w, "File1")->setPath(m_songs));
    }
    void TearDown() override { testProgramStop(); }

    QString text(const char* label) const { return child<QLabel>(w, label)->text(); }
    QAction* action(const char* name) const { return child<QAction>(w, name); }
    QString header() const
    {
        // The four header labels are joined with bars so one comparison covers them; an empty
        // label shows as nothing between two bars.
        return text("lblMidiFormat") + '|' + text("lblTracks") + '|' + text("lblTimeFormat") + '|'
            + text("lblResolution");
    }
    // cleanPath removes differences in separators so the paths compare equal.
    QString selected() const { return QDir::cleanPath(w->selection().selectedPath()); }
    QString pathOf(const char* name) const { return QDir::cleanPath(m_songs + '/' + QLatin1String(name)); }
};

TEST_F(GuiSelect, LabelsAndCommandsFollowTheFile)
{
    ASSERT_TRUE(select(w, QStringLiteral("f0.mid")));
    EXPECT_EQ(selected(), pathOf("f0.mid"));
    EXPECT_EQ(QDir::cleanPath(text("lblFile")), pathOf("f0.mid"));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("F0 - Corvatune 2.0"));
    EXPECT_EQ(text("lblMidiTime"), QStringLiteral("1:00"));
    EXPECT_EQ(header(), QStringLiteral("MIDI File Format 0||Time synchronisation|480 Ticks/Quarter-Note"));
    EXPECT_EQ(action("menConvertType")->text(), QStringLiteral("KV PlugIn - &File type conversion: 0 to 1"));
    EXPECT_TRUE(action("menConvertType")->isEnabled());
    EXPECT_FALSE(action("menConvertTracksToMidi")->isEnabled());
    EXPECT_TRUE(action("menConvertMidiToText")->isEnabled());
    EXPECT_TRUE(action("menFileCopy")->isEnabled());
    EXPECT_TRUE(child<QPushButton>(w, "cmdFile_0")->isEnabled());
    // All seven files written in SetUp are counted, including those that are not MIDI.
    EXPECT_EQ(text("lblFileCount"), QStringLiteral("7 files in directory"));
    EXPECT_EQ(text("lblFileSize"), QStringLiteral("0 KB"));
    EXPECT_FALSE(text("lblFileDate").isEmpty());

    ASSERT_TRUE(select(w, QStringLiteral("f1.mid")));
    EXPECT_EQ(text("lblMidiTime"), QStringLiteral("3:27"));
    EXPECT_EQ(header(), QStringLiteral("MIDI File Format 1| 3 Tracks|Time synchronisation|480 Ticks/Quarter-Note"));
    EXPECT_EQ(action("menConvertType")->text(), QStringLiteral("KV PlugIn - &File type conversion: 1 to 0"));
    EXPECT_TRUE(action("menConvertTracksToMidi")->isEnabled());

    // Format 2: bare caption, type conversion off; the sequencer refuses it.
    ASSERT_TRUE(select(w, QStringLiteral("f2.mid")));
    EXPECT_EQ(action("menConvertType")->text(), QStringLiteral("KV PlugIn - &File type conversion: "));
    EXPECT_FALSE(action("menConvertType")->isEnabled());
    EXPECT_EQ(text("lblMidiTime"), QStringLiteral("ERROR!"));
    EXPECT_FALSE(action("menConvertMidiToText")->isEnabled());
    EXPECT_TRUE(action("menConvertRepair")->isEnabled());

    // 15 bytes: size and date set, header labels empty, play time kept.
    ASSERT_TRUE(select(w, QStringLiteral("f1.mid")));
    ASSERT_TRUE(select(w, QStringLiteral("short.mid")));
    EXPECT_EQ(text("lblFileSize"), QStringLiteral("0 KB"));
    EXPECT_EQ(header(), QStringLiteral("|||"));
    EXPECT_EQ(text("lblMidiTime"), QStringLiteral("3:27"));
    EXPECT_EQ(w->infoBytes(), "This file is too short to be a MIDI file!");
    EXPECT_FALSE(action("menConvertMidiToText")->isEnabled());
    EXPECT_TRUE(action("menConvertRepair")->isEnabled());
    // The type caption, too, stays as f1.mid left it.
    EXPECT_EQ(action("menConvertType")->text(), QStringLiteral("KV PlugIn - &File type conversion: 1 to 0"));

    // A wrong tag: the error text, the fields as read, conversions stay off.
    ASSERT_TRUE(select(w, QStringLiteral("riff.mid")));
    EXPECT_EQ(w->infoBytes(), "\r\n\r\nERROR: File Header 52H 49H 46H 46H should be 4DH 54H 68H 64H\r\n");
    EXPECT_EQ(header(), QStringLiteral("MIDI File Format 1| 2 Tracks|Time synchronisation|480 Ticks/Quarter-Note"));
    EXPECT_EQ(text("lblMidiTime"), QStringLiteral("ERROR!"));
    // The wrong tag turns off every conversion even though the header fields read as format 1.
    for (const char* name : {"menConvertMidiToText", "menConvertTracksToMidi", "menConvertType", "menConvertTrim"})
        EXPECT_FALSE(action(name)->isEnabled()) << name;
}

TEST_F(GuiSelect, APlayingSongKeepsPlayingWhileBrowsing)
{
    player::SequencerDevice& dev = player::device();
    ASSERT_TRUE(select(w, QStringLiteral("long.mid")));
    child<QPushButton>(w, "cmdPlay")->click();
    // Waits up to 20 s for the device to report Play before checking its state.
    ASSERT_TRUE(QTest::qWaitFor([&] { return dev.lastCommand() == QStringLiteral("Play"); }, 20000));
    ASSERT_EQ(dev.error(), 0) << dev.errorMessage().toStdString();
    ASSERT_TRUE(dev.isPlaying());
    const QString playing = dev.fileName();

    ASSERT_TRUE(select(w, QStringLiteral("f1.mid")));
    // While another song plays, the new file's header is summarised but its play time shows
    // "-:--", and the device keeps the playing file.
    EXPECT_EQ(text("lblMidiTime"), QStringLiteral("-:--"));
    EXPECT_EQ(header(), QStringLiteral("MIDI File Format 1| 3 Tracks|Time synchronisation|480 Ticks/Quarter-Note"));
    EXPECT_EQ(dev.fileName(), playing);
    EXPECT_TRUE(dev.isPlaying());

    // Paused and resumed: still the same song.
    child<QPushButton>(w, "cmdPause")->click();
    // Two clicks pause and then resume; the following selection must still leave the same song
    // playing.
    child<QPushButton>(w, "cmdPause")->click();
    ASSERT_TRUE(select(w, QStringLiteral("f0.mid")));
    EXPECT_EQ(dev.fileName(), playing);
    EXPECT_TRUE(dev.isPlaying());

    // With auto-play on, the selected file is opened and played.
    child<QCheckBox>(w, "chkAutoPlay")->setChecked(true);
    ASSERT_TRUE(select(w, QStringLiteral("f1.mid")));
    EXPECT_TRUE(dev.fileName().endsWith(QStringLiteral("f1.mid")));
    EXPECT_TRUE(dev.isPlaying());
    EXPECT_EQ(dev.length(), 207000);
    EXPECT_TRUE(child<QTimer>(w, "Timer1")->isActive());

    // Stopped: the next selection loads the new file.
    child<QCheckBox>(w, "chkAutoPlay")->setChecked(false);
    // Stopping turns off Timer1; after that a selection loads the new file without starting it.
    child<QPushButton>(w, "cmdStop")->click();
    EXPECT_FALSE(child<QTimer>(w, "Timer1")->isActive());
    ASSERT_TRUE(select(w, QStringLiteral("f0.mid")));
    EXPECT_TRUE(dev.fileName().endsWith(QStringLiteral("f0.mid")));
    EXPECT_FALSE(dev.isPlaying());
    EXPECT_EQ(text("lblMidiTime"), QStringLiteral("1:00"));
}

// The user's own ways of choosing a file: a mouse click on a row, and the
// arrow keys. Each must reach the summary with the file's full path.
TEST_F(GuiSelect, MouseAndKeyboardSelectTheFileUnderThem)
{
    // The window must be shown and exposed before the mouse and key events can reach the list.
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    auto* files = child<FileListBox>(w, "File1");
    const auto rowOf = [files](const char* name) {
        return files->findItems(QString::fromLatin1(name), Qt::MatchExactly).first();
    };
    const QRect f1 = files->visualItemRect(rowOf("f1.mid"));
    // visualItemRect is in viewport coordinates, so the click goes to the viewport at the centre
    // of the row.
    QTest::mouseClick(files->viewport(), Qt::LeftButton, {}, f1.center());
    EXPECT_EQ(selected(), pathOf("f1.mid"));
    EXPECT_EQ(text("lblMidiTime"), QStringLiteral("3:27"));

    // f1.mid is followed by f2.mid in the list.
    QTest::keyClick(files, Qt::Key_Down);
    EXPECT_EQ(selected(), pathOf("f2.mid"));
    // The bare caption shows that the arrow key carried the format 2 file's summary through, not
    // only the selection.
    EXPECT_EQ(action("menConvertType")->text(), QStringLiteral("KV PlugIn - &File type conversion: "));
}

} // namespace
