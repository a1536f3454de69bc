// Daily work in the main window: several files selected and worked on as
// one job, each key reaching its command, and the lists following changes
// made outside the program.
#include "files/guiBatchCommands.h"
#include "settings/appSettings.h"
#include "shell/frmMain.h"
#include "support/guiTestSupport.h"
#include "support/testSupport.h"
#include "widgets/guiBrowser.h"
#include "widgets/guiBrowserWatch.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

using namespace testsupport;

namespace {

// A type 0 song with one note, so that the summary can read it.
std::string song()
{
    return smfHeader(0, 1, 0, 96)
        + smfTrack(std::string("\x00\x90\x3C\x40\x60\x80\x3C\x00", 8) + endOfTrack());
}

class DailyWork : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The files are written before the window is built, so the first listing of the folder
        // already holds all four; listed by name they come out as A.mid, B.mid, C.kar, D.mid,
        // which the row numbers in the tests rely on.
        for (const char* name : {"A.mid", "B.mid", "C.kar", "D.mid"})
            ASSERT_TRUE(writeFile(QDir(tmp.path()).filePath(QString::fromLatin1(name)), song()));
        // The window gets the fixture's settings object, so a test can read back what the window
        // stores.
        w = std::make_unique<FrmMain>(settings);
        w->show();
        // Key clicks and shortcuts reach only the active window, so the set-up waits for
        // activation before any test sends a key.
        QApplication::setActiveWindow(w.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
        File1 = child<FileListBox>(w.get(), "File1");
        // dirListOpen returns false when the folder cannot be opened, and the assertion then stops
        // the test before it works on an empty list.
        ASSERT_TRUE(w->dirListOpen(tmp.path()));
        // The delete test swaps out this object's confirmDelete hook, so the fixture fails at once
        // if the window has none.
        batch = w->findChild<BatchCommands*>();
        ASSERT_NE(batch, nullptr);
    }
    // The window goes first, before the folder and settings it works on are destroyed with the
    // fixture's members.
    void TearDown() override { w.reset(); }

    // infoBytes gives the information pane as bytes with "\r\n" line ends; the tests cut it at the
    // first "\r\n" to read a job's one-line result.
    std::string pane() const { return w->infoBytes(); }
    QString status() const { return child<QStatusBar>(w.get(), "StatusBar1")->findChild<QLabel*>("StatusBar1Text")->text(); }
    // An absolute path in the temporary folder, used both to look at the disk and to compare with
    // the selection's path.
    QString path(const char* name) const { return QDir(tmp.path()).filePath(QString::fromLatin1(name)); }

    // Members are built in this order and destroyed in reverse, so home exists before settings is
    // built and outlives it.
    TempHome home;
    QTemporaryDir tmp;
    AppSettings settings;
    std::unique_ptr<FrmMain> w;
    FileListBox* File1 = nullptr;
    BatchCommands* batch = nullptr;
};

} // namespace

TEST_F(DailyWork, SeveralSelectedFilesAreCopiedAsOneJobAndTheSummaryFollowsTheFocus)
{
    // Row 0 is made current first, so Ctrl+A works from a known focus and the list already has a
    // current file.
    File1->setFocus();
    File1->setListIndex(0);
    QTest::keyClick(File1, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(File1->selectedNames(), QStringList({"A.mid", "B.mid", "C.kar", "D.mid"}));
    EXPECT_TRUE(status().startsWith("4 files selected, ")) << status().toStdString();
    // The focus moves with Shift+Down: the summary follows it.
    QTest::keyClick(File1, Qt::Key_Up, Qt::ShiftModifier);
    QTest::keyClick(File1, Qt::Key_Down, Qt::ShiftModifier);
    // The expected path is built from whichever name has the focus after Shift+Down, so the check
    // holds whatever row that is.
    EXPECT_EQ(w->selection().selectedPath(), path(File1->fileName().toLatin1().constData()));

    // Shift+Up and Shift+Down may have changed which rows are selected, so all four are selected
    // again before the copy.
    File1->selectAll();
    ASSERT_TRUE(QFile::exists(path("A.mid")));
    // With B-Copy.mid already holding "older", the copy of B.mid is skipped and the file keeps its
    // content: 4 selected gives 3 done, 1 skipped, 0 failed.
    ASSERT_TRUE(writeFile(path("B-Copy.mid"), "older"));   // in the way of one copy
    // The checks right after the trigger rely on the copy having finished when trigger returns.
    child<QAction>(w.get(), "menFileCopy")->trigger();
    for (const char* copy : {"A-Copy.mid", "C-Copy.kar", "D-Copy.mid"})
        EXPECT_TRUE(QFile::exists(path(copy))) << copy;
    EXPECT_EQ(readFile(path("B-Copy.mid")), "older");
    // find returns npos when the pane has no "\r\n", and substr then takes the whole pane.
    EXPECT_EQ(pane().substr(0, pane().find("\r\n")), "Copy: 3 done, 1 skipped, 0 failed.");
    EXPECT_NE(pane().find("Skipped: B.mid: B-Copy.mid already exists"), std::string::npos) << pane();
    // The counts match what is listed.
    EXPECT_EQ(child<QLabel>(w.get(), "lblFileCount")->text(), QStringLiteral("%1 files in directory").arg(File1->count()));
}

TEST_F(DailyWork, SeveralSelectedFilesAreDeletedAfterOneConfirmation)
{
    int asked = 0;
    // The hook stands in for the question to the user: it records the count it is asked about and
    // answers yes. If it is never called, asked stays 0.
    batch->confirmDelete = [&](int count) {
        asked = count;
        return true;
    };
    // setListIndex(1) makes B.mid current, and selecting row 3 adds D.mid, so two files are
    // selected out of four.
    File1->setListIndex(1);
    File1->item(3)->setSelected(true);   // B.mid and D.mid
    child<QAction>(w.get(), "menFileDelete")->trigger();
    EXPECT_EQ(asked, 2);
    EXPECT_FALSE(QFile::exists(path("B.mid")));
    EXPECT_FALSE(QFile::exists(path("D.mid")));
    EXPECT_TRUE(QFile::exists(path("A.mid")));
    // Only A.mid and C.kar are left; the list drops deleted rows without reopening the folder.
    EXPECT_EQ(File1->count(), 2);
    EXPECT_EQ(pane().substr(0, pane().find("\r\n")), "Delete: 2 done, 0 skipped, 0 failed.");
    // The file with the focus is gone: no summary, no file commands.
    EXPECT_EQ(File1->listIndex(), -1);
    EXPECT_EQ(w->selection().selectedPath(), QString());
    EXPECT_FALSE(child<QAction>(w.get(), "menFileCopy")->isEnabled());
    EXPECT_EQ(child<QLabel>(w.get(), "lblFileCount")->text(), "2 files in directory");
}

TEST_F(DailyWork, EachKeyReachesItsCommand)
{
    // menFileDelete and the others are object names of the actions; menParentFolder appears twice
    // because it answers to two keys.
    const struct {
        const char* action;
        QKeySequence key;
    } keys[] = {
        {"menFileDelete", QKeySequence(Qt::Key_Delete)},
        {"menFileRename", QKeySequence(Qt::Key_F2)},
        {"menFileCopy", QKeySequence(Qt::CTRL | Qt::Key_C)},
        {"menFileMove", QKeySequence(Qt::CTRL | Qt::Key_M)},
        {"menRefresh", QKeySequence(Qt::Key_F5)},
        {"menParentFolder", QKeySequence(Qt::ALT | Qt::Key_Up)},
        {"menParentFolder", QKeySequence(Qt::Key_Backspace)},
        {"menCatalogFind", QKeySequence(Qt::CTRL | Qt::Key_F)},
        {"menKaraoke", QKeySequence(Qt::CTRL | Qt::Key_K)},
    };
    for (const auto& k : keys) {
        // The trace names the action and the key, so a failure says which pair did not meet.
        SCOPED_TRACE(k.action + (" " + k.key.toString().toStdString()));
        // Each round starts from the same folder, focus and row, so no earlier round decides
        // whether the next key arrives.
        ASSERT_TRUE(w->dirListOpen(tmp.path()));
        File1->setFocus();
        File1->setListIndex(0);
        QAction* a = child<QAction>(w.get(), k.action);
        ASSERT_NE(a, nullptr);
        EXPECT_TRUE(a->shortcuts().contains(k.key));   // and so the menu shows it
        // Only the key is wanted here, not what the command does.
        QObject::disconnect(a, &QAction::triggered, nullptr, nullptr);
        QSignalSpy reached(a, &QAction::triggered);
        // A disabled action ignores its shortcut, so it is switched on for the key and put back
        // afterwards.
        const bool wasEnabled = a->isEnabled();
        a->setEnabled(true);
        // If two actions held the same key, Qt would report the key as ambiguous and neither would
        // trigger, so a count of exactly 1 also rules out a clash.
        QTest::keySequence(w.get(), k.key);
        EXPECT_EQ(reached.count(), 1);
        a->setEnabled(wasEnabled);
    }
}

TEST_F(DailyWork, ListKeysPlayGoUpAndFindANameAsTyped)
{
    File1->setFocus();
    File1->setListIndex(0);
    // playKey's first argument tells the two keys apart: false for Return and true for Space, as
    // the checks below expect.
    QSignalSpy play(File1, &FileListBox::playKey);
    QTest::keyClick(File1, Qt::Key_Return);
    QTest::keyClick(File1, Qt::Key_Space);
    ASSERT_EQ(play.count(), 2);
    EXPECT_FALSE(play.at(0).at(0).toBool());
    EXPECT_TRUE(play.at(1).at(0).toBool());

    // Type-ahead: "c" finds C.kar.
    QTest::keyClicks(File1, "c");
    // Only C.kar begins with "c", so one typed letter is enough to move the focus there.
    EXPECT_EQ(File1->fileName(), "C.kar");
    // Moving the focus by typing also moves the summary's selection.
    EXPECT_EQ(w->selection().selectedPath(), path("C.kar"));

    // Backspace goes to the parent folder.
    QTest::keyClick(File1, Qt::Key_Backspace);
    // cleanPath resolves the trailing "/..", so the check compares against the parent folder's
    // plain path.
    EXPECT_EQ(w->dirListFolder(), QDir::cleanPath(tmp.path() + "/.."));
}

TEST_F(DailyWork, ASelectedFileDeletedOutsideIsDroppedAndSaysSo)
{
    auto* watch = w->findChild<BrowserWatch*>();
    ASSERT_NE(watch, nullptr);
    // The spy exists before the disk changes, so a signal sent early is not missed.
    QSignalSpy synced(watch, &BrowserWatch::folderSynced);
    File1->setListIndex(1);   // B.mid
    ASSERT_TRUE(QFile::remove(path("B.mid")));
    // One file removed and one added leaves the count at 4, so the count alone would not show the
    // change; rowOf confirms that B.mid is gone.
    ASSERT_TRUE(writeFile(path("E.mid"), song()));
    // wait runs the event loop for up to 10 seconds, because the watcher reports changes on the
    // disk later and not at once.
    ASSERT_TRUE(synced.wait(10000));
    // The list may be refreshed after folderSynced, so the count is polled until it settles or 10
    // seconds pass.
    QTRY_COMPARE_WITH_TIMEOUT(File1->count(), 4, 10000);
    EXPECT_EQ(File1->rowOf("B.mid"), -1);
    // The pane reports the loss because B.mid was the file with the focus.
    EXPECT_NE(pane().find("The file no longer exists"), std::string::npos) << pane();
    EXPECT_EQ(child<QLabel>(w.get(), "lblFileCount")->text(), "4 files in directory");
}

TEST_F(DailyWork, TheCancelButtonStopsAJobOfSeveralFiles)
{
    File1->setListIndex(0);
    File1->selectAll();
    auto* cancel = child<QPushButton>(w.get(), "cmdIndexCancel");
    bool shown = false;
    QString caption;
    // Clicked at the job's first chance to serve events, before the first file.
    QTimer::singleShot(0, w.get(), [&] {
        shown = cancel->isVisible();
        caption = cancel->text();
        cancel->click();
    });
    // trigger returns only when the job has ended, so the captured values and the checks below see
    // the job's start and its end.
    child<QAction>(w.get(), "menFileCopy")->trigger();
    EXPECT_TRUE(shown);
    EXPECT_EQ(caption, "Cancel");
    EXPECT_TRUE(cancel->isHidden());
    // The cancel button is shared with indexing: a job shows it with the caption "Cancel" and
    // hands back the indexing caption when it ends.
    EXPECT_EQ(cancel->text(), "Cancel Indexing");
    // The click came before the first file, so no copy exists and all 4 files are reported as
    // untouched.
    EXPECT_FALSE(QFile::exists(path("A-Copy.mid")));
    EXPECT_NE(pane().find("Cancelled: 4 files were not touched."), std::string::npos) << pane();
}
