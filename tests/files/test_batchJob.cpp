// One operation over many files as one job: a name clash and an unreadable
// file are reported and cost nothing, and a cancel in the middle leaves the
// files done as done and the rest untouched.
#include "common/batchJob.h"
#include "common/fileSystem.h"
#include "common/fsPath.h"
#include "files/batchOperations.h"
#include "support/testSupport.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using batch::Outcome;
using testsupport::putFile;
using testsupport::folderNames;

namespace {

// Asks the job to stop once `after` files are finished, and records what
// the job showed.
class StopAfter : public Progress {
public:
    explicit StopAfter(int after) : m_after(after) {}
    void setRange(int64_t maximum) override { range = maximum; }
    void setValue(int64_t value) override { finished = value; }
    void setCaption(const QString& text) override { captions << text; }
    bool cancelled() const override { return m_after >= 0 && finished >= m_after; }
    int64_t range = 0, finished = 0;
    QStringList captions;
private:
    int m_after;
};

} // namespace

TEST(BatchJob, CopyReportsTheClashAndTheUnreadableFileAndLosesNothing)
{
    QTemporaryDir dir;
    const QString a = putFile(dir.path(), "A.mid", "song a");
    const QString b = putFile(dir.path(), "B.mid", "song b");
    putFile(dir.path(), "B-Copy.mid", "an older copy");   // in the way of B's copy
    const QString c = putFile(dir.path(), "C.kar", "song c");
    const QString unreadable = fsys::joinPath(dir.path(), "D.mid");
    ASSERT_TRUE(QDir().mkdir(unreadable));   // a name that reads as no file

    StopAfter progress(-1);
    const batch::Summary s = batch::runBatch({a, b, unreadable, c}, files::copyEach(), progress);

    ASSERT_EQ(s.files.size(), 4);
    EXPECT_EQ(s.files[0].result.outcome, Outcome::Done);
    EXPECT_EQ(s.files[1].result.outcome, Outcome::Skipped);
    EXPECT_EQ(s.files[2].result.outcome, Outcome::Failed);
    EXPECT_EQ(s.files[3].result.outcome, Outcome::Done);
    EXPECT_FALSE(s.cancelled);
    EXPECT_EQ(s.written(), QStringList({fsys::joinPath(dir.path(), "A-Copy.mid"), fsys::joinPath(dir.path(), "C-Copy.kar")}));

    // The older copy stays as it was, every source is intact, nothing half-written lies about.
    EXPECT_EQ(fsys::readFile(fsys::joinPath(dir.path(), "B-Copy.mid")).bytes, "an older copy");
    EXPECT_EQ(fsys::readFile(b).bytes, "song b");
    EXPECT_EQ(fsys::readFile(fsys::joinPath(dir.path(), "C-Copy.kar")).bytes, "song c");
    EXPECT_EQ(folderNames(dir.path()),
              QStringList({"A-Copy.mid", "A.mid", "B-Copy.mid", "B.mid", "C-Copy.kar", "C.kar", "D.mid"}));

    // The bar counted the files and the caption named each one.
    EXPECT_EQ(progress.range, 4);
    EXPECT_EQ(progress.finished, 4);
    EXPECT_EQ(progress.captions.first(), "A.mid (1 of 4)");

    const QStringList lines = s.text("Copy").split('\n');
    ASSERT_EQ(lines.size(), 3) << s.text("Copy").toStdString();
    EXPECT_EQ(lines[0], "Copy: 2 done, 1 skipped, 1 failed.");
    EXPECT_EQ(lines[1], "Skipped: B.mid: B-Copy.mid already exists; it was left as it is");
    EXPECT_TRUE(lines[2].startsWith("Failed: D.mid: Cannot copy")) << lines[2].toStdString();
}

TEST(BatchJob, CancelInTheMiddleKeepsTheFilesDoneAndTouchesNoOther)
{
    QTemporaryDir from, to;
    QStringList sources;
    for (const char* name : {"1.mid", "2.mid", "3.mid", "4.mid", "5.mid"})
        sources << putFile(from.path(), name, name);

    StopAfter progress(2);
    const batch::Summary s = batch::runBatch(sources, files::moveEach(to.path()), progress);

    EXPECT_TRUE(s.cancelled);
    EXPECT_EQ(s.count(Outcome::Done), 2);
    EXPECT_EQ(s.count(Outcome::NotRun), 3);
    EXPECT_EQ(folderNames(to.path()), QStringList({"1.mid", "2.mid"}));
    EXPECT_EQ(folderNames(from.path()), QStringList({"3.mid", "4.mid", "5.mid"}));
    EXPECT_EQ(fsys::readFile(fsys::joinPath(to.path(), "2.mid")).bytes, "2.mid");
    EXPECT_TRUE(s.text("Move").endsWith("Cancelled: 3 files were not touched.")) << s.text("Move").toStdString();
}

TEST(BatchJob, MoveAndDeleteSkipOrFailWithoutLosingAFile)
{
    QTemporaryDir from, to;
    const QString kept = putFile(from.path(), "Same.mid", "mine");
    putFile(to.path(), "Same.mid", "theirs");
    const QString vanished = fsys::joinPath(from.path(), "Gone.mid");

    const batch::Summary moved = batch::runBatch({kept, vanished}, files::moveEach(to.path()), silentProgress());
    EXPECT_EQ(moved.files[0].result.outcome, Outcome::Skipped);
    EXPECT_EQ(moved.files[1].result.outcome, Outcome::Failed);
    EXPECT_EQ(moved.files[1].result.reason, "the file no longer exists");
    EXPECT_EQ(fsys::readFile(kept).bytes, "mine");
    EXPECT_EQ(fsys::readFile(fsys::joinPath(to.path(), "Same.mid")).bytes, "theirs");

    const batch::Summary deleted = batch::runBatch({vanished}, files::deleteEach(), silentProgress());
    EXPECT_EQ(deleted.files[0].result.outcome, Outcome::Failed);
}
