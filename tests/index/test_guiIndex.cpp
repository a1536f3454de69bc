// "Create &index for selected directory" from the main window on a tree
// below the browser's folder: the main index has the batch tool's lines,
// the window shows the build (second directory list, cancel button, timers
// at rest) and comes back as it was; cancel stops the build with an index
// that does not pass for complete; a build that cannot start says why.
#include "support/guiSongsProgram.h"

#include "common/fsPath.h"
#include "settings/appSettings.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace testsupport;

namespace {

// A song of two beats at 120 BPM: one second of play.
const std::string kSong = smfHeader(1, 1, 0, 96)
    + smfTrack(std::string("\x00\x90\x3C\x40", 4) + vlq(192) + std::string("\x80\x3C\x00", 3) + endOfTrack());

// The index without its first line (the time it was made).
std::string withoutCreationLine(const std::string& index)
{
    const size_t end = index.find("\r\n");
    return end == std::string::npos ? index : index.substr(end + 2);
}

class GuiIndex : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* name : {"b.mid", "A song.kar", "Pop/c.mid", "Pop/Live/d.mid", "Pop/Live/e.mid", "Rock/f.mid"}) {
            const QString path = p.song(QString::fromLatin1(name));
            ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
            ASSERT_TRUE(writeFile(path, kSong)) << name;
        }
        ASSERT_TRUE(writeFile(p.song(QStringLiteral("notes.txt")), "not listed"));
        p.File1()->refresh();
        child<DirListBox>(p.main(), "Dir1")->refresh();
        ASSERT_TRUE(p.select(QStringLiteral("b.mid")));
    }

    template <class T = QWidget>
    T* control(const char* name) const { return child<T>(p.main(), name); }
    QString lblFile() const { return control<QLabel>("lblFile")->text(); }
    QString mainIndex() const { return p.home.file(QStringLiteral("index.lst")); }
    void indexSettings(const std::function<void(SettingsStore::Index&)>& edit) const
    {
        testProgram().settings().change([&](SettingsStore& s) { edit(s.index); });
    }
    // The window as it is between jobs.
    void expectWindowAtRest() const
    {
        EXPECT_FALSE(p.main()->isBusy());
        EXPECT_FALSE(control("Dir1")->isHidden());
        EXPECT_FALSE(control("Drive1")->isHidden());
        EXPECT_TRUE(control("Dir3")->isHidden());
        EXPECT_TRUE(control("cmdIndexCancel")->isHidden());
        EXPECT_EQ(control<QPushButton>("cmdIndexCancel")->text(), QStringLiteral("Cancel Indexing"));
        EXPECT_TRUE(control<QTimer>("Timer1")->isActive());
        EXPECT_FALSE(control<QTimer>("Timer2")->isActive());
        EXPECT_FALSE(control("lblFile")->autoFillBackground());   // its usual look
        EXPECT_TRUE(control<QMenu>("menTools")->menuAction()->isEnabled());
        EXPECT_EQ(p.File1()->path(), p.songs());
    }

    SongsProgram p;
};

} // namespace

TEST_F(GuiIndex, MenuIndexesTheTreeAsTheBatchToolDoes)
{
    control<QAction>("menIndexCreate")->trigger();
    const std::string index = readFile(mainIndex());

    // The batch tool with the same (designed) settings writes the same lines.
    const CliRun cliRun = cli({QStringLiteral("index"), p.songs()});
    ASSERT_EQ(cliRun.exitCode, 0) << cliRun.err;
    EXPECT_EQ(withoutCreationLine(index), withoutCreationLine(readFile(mainIndex())));
    EXPECT_TRUE(index.starts_with("Index created ")) << index;
    EXPECT_NE(index.find("\r\n  Index for " + p.song(QStringLiteral("Pop")).toStdString() + ":\r\n"), std::string::npos);
    EXPECT_NE(index.find("\r\nA Song  {00 KB}\r\nB  {00 KB}\r\n"), std::string::npos) << index;   // normalised, no extension
    EXPECT_TRUE(index.ends_with(std::string(80, '-') + "\r\n" + std::string(65, ' ') + " 6 MIDIs,  0 KB\r\n"))
        << index;

    EXPECT_TRUE(lblFile().startsWith(QStringLiteral("Indexing completed"))) << lblFile().toStdString();
    // The pane says where the index is and how many problems were logged.
    EXPECT_EQ(p.main()->infoBytes(), "Main index: " + mainIndex().toStdString()
                                         + "\r\nNo problems logged.\r\nOpen the index with View > Main index file.\r\n");
    expectWindowAtRest();
    EXPECT_EQ(control<QLabel>("lblFileCount")->text(), QStringLiteral("2 files in directory"));
    EXPECT_EQ(control<QLabel>("lblDirCount")->text(), QStringLiteral("2 sub-directories"));
    // The list was read anew: no file is selected, the file commands are off.
    EXPECT_EQ(p.File1()->listIndex(), -1);
    EXPECT_FALSE(control<QAction>("menFileCopy")->isEnabled());
    EXPECT_FALSE(control<QAction>("menConvertMidiToText")->isEnabled());
    // The status bar names the last file indexed.
    EXPECT_EQ(control<StatusBarText>("StatusBar1")->text(), fsys::displayPath(p.song(QStringLiteral("Rock/f.mid"))));
}

TEST_F(GuiIndex, TheWindowShowsTheBuildAndCancelStopsIt)
{
    // With play times the build lets the window take a click before every second file.
    indexSettings([](SettingsStore::Index& x) { x.fileTime = 1; });
    struct During {
        bool ran = false, busy = false, dir1Hidden = false, drive1Hidden = false, dir3Shown = false, cancelShown = false;
        bool timer1 = true, stillBusyAfterDoubleClick = false;
        QString caption, dir3, files, cancelCaption;
    } during;
    QTimer::singleShot(0, p.main(), [&] {
        during.ran = true;
        during.busy = p.main()->isBusy();
        during.dir1Hidden = control("Dir1")->isHidden();
        during.drive1Hidden = control("Drive1")->isHidden();
        during.dir3Shown = !control("Dir3")->isHidden();
        during.cancelShown = !control("cmdIndexCancel")->isHidden();
        during.timer1 = control<QTimer>("Timer1")->isActive();
        during.caption = lblFile();
        during.dir3 = control<DirListBox>("Dir3")->path();
        during.files = p.File1()->path();
        // A double click in the file list starts no scan in the middle of the build.
        if (p.File1()->count() > 0)
            QTest::mouseDClick(p.File1()->viewport(), Qt::LeftButton, {},
                               p.File1()->visualItemRect(p.File1()->item(0)).center());
        during.stillBusyAfterDoubleClick = p.main()->isBusy();
        QTest::mouseClick(control<QPushButton>("cmdIndexCancel"), Qt::LeftButton);
        during.cancelCaption = control<QPushButton>("cmdIndexCancel")->text();
    });
    control<QAction>("menIndexCreate")->trigger();

    ASSERT_TRUE(during.ran);
    EXPECT_TRUE(during.busy);
    EXPECT_TRUE(during.dir1Hidden);
    EXPECT_TRUE(during.drive1Hidden);
    EXPECT_TRUE(during.dir3Shown);
    EXPECT_TRUE(during.cancelShown);
    EXPECT_FALSE(during.timer1);
    EXPECT_EQ(during.caption, QStringLiteral("Indexing MIDI files\nThis may hurt your patience..."));
    EXPECT_TRUE(during.dir3.startsWith(p.songs())) << during.dir3.toStdString();
    EXPECT_EQ(during.files, during.dir3);   // the file list follows the second directory list
    EXPECT_TRUE(during.stillBusyAfterDoubleClick);
    EXPECT_EQ(during.cancelCaption, QStringLiteral("Wait..."));

    // Stopped: nothing in the index passes for a finished run.
    EXPECT_EQ(lblFile(), QStringLiteral("Indexing canceled by user!"));
    const std::string index = readFile(mainIndex());
    size_t lines = 0;
    for (size_t at = index.find("}\r\n"); at != std::string::npos; at = index.find("}\r\n", at + 1))
        ++lines;
    EXPECT_LT(lines, 6u) << index;
    EXPECT_TRUE(index.ends_with("}\r\n")) << index;   // the last directory has no summary, no grand total
    EXPECT_EQ(index.find(" MIDIs,"), std::string::npos) << index;
    expectWindowAtRest();
    // No scan ran: the pane only says where the index is.
    EXPECT_EQ(p.main()->infoBytes(), "Main index: " + mainIndex().toStdString()
                                         + "\r\nThe run was cancelled: the index ends where it stopped.\r\nNo problems "
                                           "logged.\r\nOpen the index with View > Main index file.\r\n");
}

TEST_F(GuiIndex, ABuildThatCannotStartSaysWhy)
{
    ASSERT_TRUE(writeFile(mainIndex(), "the index of last week"));
    indexSettings([](SettingsStore::Index& x) { x.indexExtension = QStringLiteral(" mid"); });
    control<QAction>("menIndexCreate")->trigger();
    EXPECT_EQ(lblFile(), QStringLiteral("Index files cannot have a MIDI file extension (index.mid)."));
    EXPECT_FALSE(QFile::exists(p.home.file(QStringLiteral("index.mid"))));
    EXPECT_EQ(readFile(mainIndex()), "the index of last week");
    expectWindowAtRest();

    // The browser's folder vanished under it.
    indexSettings([](SettingsStore::Index& x) { x.indexExtension = QStringLiteral(" lst"); });
    ASSERT_TRUE(QDir(p.songs()).removeRecursively());
    control<QAction>("menIndexCreate")->trigger();
    EXPECT_TRUE(lblFile().contains(fsys::displayPath(p.songs()))) << lblFile().toStdString();
    EXPECT_EQ(readFile(mainIndex()), "the index of last week");
    EXPECT_FALSE(p.main()->isBusy());
    EXPECT_FALSE(control("Dir1")->isHidden());
}
