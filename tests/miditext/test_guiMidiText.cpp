// "MIDI to Text &conversion" from the main window on files in a folder of
// the browser: the listing lands in the program folder with the batch
// tool's bytes and opens in the viewer; a file that turned out to be no
// MIDI file is still listed and the pane says so; when nothing can be
// listed the pane says why and an older listing stays as it was.
#include "support/guiSongsProgram.h"

#include "common/fsPath.h"
#include "viewer/frmTxtView.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QTextEdit>
#include <gtest/gtest.h>

using namespace testsupport;

namespace {

class GuiMidiText : public ::testing::Test {
protected:
    void SetUp() override
    {
        song = readFile(dataDir() + QStringLiteral("/04-FrereJacques.mid"));
        ASSERT_FALSE(song.empty());
        ASSERT_TRUE(p.add(QStringLiteral("Fr\u00e8re Jacques.kar"), song));
        ASSERT_TRUE(p.select(QStringLiteral("Fr\u00e8re Jacques.kar")));
    }

    QAction* action(const char* name) const { return child<QAction>(p.main(), name); }
    QLabel* lblFile() const { return child<QLabel>(p.main(), "lblFile"); }
    QString source() const { return p.song(QStringLiteral("Fr\u00e8re Jacques.kar")); }
    QString listing() const { return p.home.file(QStringLiteral("Fr\u00e8re Jacques.mtx")); }

    std::string song;
    SongsProgram p;
};

} // namespace

TEST_F(GuiMidiText, MenuWritesTheListingOfTheBatchToolAndShowsIt)
{
    ASSERT_TRUE(writeFile(listing(), "an older listing"));
    const QString caption = lblFile()->text();
    ASSERT_TRUE(action("menConvertMidiToText")->isEnabled());
    action("menConvertMidiToText")->trigger();

    // The same bytes as the batch tool's listing of the file (which replaces the older one).
    const CliRun cliRun = cli({QStringLiteral("mtx"), QStringLiteral("--out"), QStringLiteral("-"), source()});
    ASSERT_EQ(cliRun.exitCode, 0) << cliRun.err;
    EXPECT_EQ(readFile(listing()), cliRun.out);
    EXPECT_TRUE(cliRun.out.starts_with(source().toStdString() + "\r\nSize: " + std::to_string(song.size()) + " bytes.\r\n"));

    // The file caption is back; the bar counted the bytes (all but the six
    // of the header's data).
    EXPECT_EQ(lblFile()->text(), caption);
    const QProgressBar* bar = child<QProgressBar>(p.main(), "Progress1");
    EXPECT_FALSE(bar->isVisible());
    EXPECT_EQ(bar->maximum(), int(song.size()) + 1);
    EXPECT_EQ(bar->value(), int(song.size()) - 6);
    EXPECT_FALSE(p.main()->isBusy());
    EXPECT_TRUE(child<QMenu>(p.main(), "menTools")->menuAction()->isEnabled());
    EXPECT_EQ(p.main()->infoBytes(), "");

    // The viewer shows it, read-only, as the MIDI-text view.
    FrmTxtView* viewer = forms().txtView;
    ASSERT_TRUE(viewer->isVisible());
    EXPECT_EQ(viewer->viewKind(), QStringLiteral("miditext"));
    EXPECT_EQ(viewer->windowTitle(), QStringLiteral("MIDI Text file: ") + listing());
    const QTextEdit* box = child<QTextEdit>(viewer, "rtfBox1");
    EXPECT_TRUE(box->isReadOnly());
    EXPECT_TRUE(box->toPlainText().contains(QStringLiteral("\nSize: %1 bytes.\n").arg(song.size())));
    // The listing is no MIDI file: the list is as it was.
    EXPECT_EQ(p.listed(), QStringList{QStringLiteral("Fr\u00e8re Jacques.kar")});
}

TEST_F(GuiMidiText, AFileThatIsNoMidiFileIsListedAndThePaneSaysSo)
{
    // Changed on disk after it was selected (the command was on for it).
    ASSERT_TRUE(writeFile(source(), "RIFF, not a MIDI file"));
    action("menConvertMidiToText")->trigger();
    EXPECT_TRUE(readFile(listing()).ends_with("\r\nError in File Header !\r\n"));
    EXPECT_EQ(p.main()->infoBytes(), "This is NO midifile !");
    EXPECT_TRUE(forms().txtView->isVisible());
    EXPECT_EQ(forms().txtView->documentPath(), listing());
}

TEST_F(GuiMidiText, WhenNothingCanBeListedThePaneSaysWhyAndTheOlderListingStays)
{
    ASSERT_TRUE(writeFile(listing(), "an older listing"));
    ASSERT_TRUE(QFile::remove(source()));   // gone after it was selected
    const QString caption = lblFile()->text();
    action("menConvertMidiToText")->trigger();
    EXPECT_EQ(p.main()->infoBytes(), "Cannot list " + fsys::displayPath(source()).toStdString() + ": no such file.");
    EXPECT_EQ(readFile(listing()), "an older listing");
    EXPECT_FALSE(forms().txtView->isVisible());
    EXPECT_EQ(lblFile()->text(), caption);
    EXPECT_FALSE(p.main()->isBusy());

    // A folder where the listing would go is not replaced.
    ASSERT_TRUE(writeFile(source(), song));
    ASSERT_TRUE(QFile::remove(listing()));
    ASSERT_TRUE(QDir(p.home.path()).mkdir(QStringLiteral("Fr\u00e8re Jacques.mtx")));
    action("menConvertMidiToText")->trigger();
    EXPECT_TRUE(p.main()->infoBytes().starts_with("Cannot write " + fsys::displayPath(listing()).toStdString()))
        << p.main()->infoBytes();
    EXPECT_TRUE(QFileInfo(listing()).isDir());
    EXPECT_FALSE(forms().txtView->isVisible());
}
