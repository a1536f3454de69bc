// The lists follow changes made outside the program: a file added, deleted
// or renamed in the folder shown appears in the file list; the selection
// stays on a file that is still there; a selected file that vanished is
// dropped and reported.
#include "common/fileSystem.h"
#include "common/fsPath.h"
#include "widgets/guiBrowser.h"
#include "widgets/guiBrowserWatch.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <cstdio>

namespace {

QStringList rowNames(const FileListBox& list)
{
    QStringList out;
    for (int i = 0; i < list.count(); ++i)
        out << list.item(i)->text();
    return out;
}

void put(const QString& dir, const char* name)
{
    ASSERT_EQ(fsys::writeFileAtomic(fsys::joinPath(dir, QString::fromLatin1(name)), "MThd"), QString());
}

// Waits for the watcher's next report (the event loop runs meanwhile).
bool nextSync(QSignalSpy& synced)
{
    const qsizetype before = synced.count();
    return QTest::qWaitFor([&] { return synced.count() > before; }, 10000);
}

} // namespace

TEST(BrowserWatch, AnOutsideAddDeleteAndRenameAreSeen)
{
    QTemporaryDir tmp;
    const QString dir = tmp.path();
    for (const char* name : {"B.mid", "D.mid", "F.mid"})
        put(dir, name);
    DriveListBox drives;
    DirListBox dirs;
    FileListBox files;
    files.setPattern(QStringLiteral("*.mid"));
    ASSERT_TRUE(dirs.setPath(dir));
    ASSERT_TRUE(files.setPath(dir));
    BrowserWatch watch(&drives, &dirs, &files);
    EXPECT_TRUE(watch.watchedFolders().contains(dir));
    QSignalSpy synced(&watch, &BrowserWatch::folderSynced);
    QSignalSpy vanished(&watch, &BrowserWatch::selectedFileVanished);
    QSignalSpy clicked(&files, &FileListBox::clicked);
    files.setListIndex(1);   // D.mid
    clicked.clear();

    struct Step {
        const char* what;
        std::function<void()> change;
        QStringList listed;
        QString selected;
    };
    const auto path = [&](const char* name) { return fsys::toNativePath(fsys::joinPath(dir, QString::fromLatin1(name))); };
    const std::vector<Step> steps = {
        {"add", [&] { put(dir, "A.mid"); put(dir, "notes.txt"); }, {"A.mid", "B.mid", "D.mid", "F.mid"}, "D.mid"},
        {"delete another", [&] { std::remove(path("F.mid").c_str()); }, {"A.mid", "B.mid", "D.mid"}, "D.mid"},
        {"rename another", [&] { std::rename(path("B.mid").c_str(), path("E.mid").c_str()); },
         {"A.mid", "D.mid", "E.mid"}, "D.mid"},
        {"rename the selected", [&] { std::rename(path("D.mid").c_str(), path("C.mid").c_str()); },
         {"A.mid", "C.mid", "E.mid"}, ""},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        ASSERT_TRUE(nextSync(synced));
        EXPECT_EQ(synced.last().at(0).toString(), dir);
        EXPECT_EQ(rowNames(files), step.listed);
        EXPECT_EQ(files.fileName(), step.selected);
        EXPECT_EQ(files.entryCount(), step.listed.size());
    }
    // Only the vanished selection was reported, and a refresh never
    // counted as a click on a file.
    ASSERT_EQ(vanished.count(), 1);
    EXPECT_EQ(vanished.first().at(0).toString(), "D.mid");
    EXPECT_EQ(clicked.count(), 0);

    // A sub-folder made outside shows in the directory list.
    ASSERT_EQ(fsys::makeDirectory(fsys::joinPath(dir, QStringLiteral("Sub"))), QString());
    ASSERT_TRUE(nextSync(synced));
    EXPECT_EQ(dirs.entryCount(), 1);
}

TEST(BrowserWatch, FollowsTheFolderShown)
{
    QTemporaryDir a, b;
    DriveListBox drives;
    DirListBox dirs;
    FileListBox files;
    ASSERT_TRUE(dirs.setPath(a.path()));
    ASSERT_TRUE(files.setPath(a.path()));
    BrowserWatch watch(&drives, &dirs, &files);
    ASSERT_TRUE(dirs.setPath(b.path()));
    ASSERT_TRUE(files.setPath(b.path()));
    EXPECT_FALSE(watch.watchedFolders().contains(a.path()));
    EXPECT_TRUE(watch.watchedFolders().contains(b.path()));

    // A change in a folder no longer shown touches nothing.
    QSignalSpy synced(&watch, &BrowserWatch::folderSynced);
    put(a.path(), "Old.mid");
    put(b.path(), "New.mid");
    ASSERT_TRUE(nextSync(synced));
    EXPECT_EQ(synced.first().at(0).toString(), b.path());
    EXPECT_EQ(rowNames(files), QStringList({"New.mid"}));
}

TEST(BrowserWatch, WaitsWhileAJobRuns)
{
    QTemporaryDir tmp;
    put(tmp.path(), "A.mid");
    DriveListBox drives;
    DirListBox dirs;
    FileListBox files;
    ASSERT_TRUE(dirs.setPath(tmp.path()));
    ASSERT_TRUE(files.setPath(tmp.path()));
    BrowserWatch watch(&drives, &dirs, &files);
    bool busy = true;
    watch.paused = [&] { return busy; };
    QSignalSpy synced(&watch, &BrowserWatch::folderSynced);
    QSignalSpy held(&watch, &BrowserWatch::changesHeld);
    files.setListIndex(0);
    ASSERT_EQ(std::remove(fsys::toNativePath(fsys::joinPath(tmp.path(), QStringLiteral("A.mid"))).c_str()), 0);
    // The change is seen and held back twice over: nothing changes under the job.
    QTest::qWaitFor([&] { return held.count() >= 2 || synced.count() > 0; }, 10000);
    EXPECT_GE(held.count(), 2);
    EXPECT_EQ(synced.count(), 0);
    EXPECT_EQ(files.count(), 1);
    busy = false;
    ASSERT_TRUE(nextSync(synced));
    EXPECT_EQ(files.count(), 0);
}
