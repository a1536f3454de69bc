/*
 * Runs one operation over a list of files and records each file's outcome in a Summary, in input
 * order. runBatch drives the job's Progress (range, value, caption, status) and hands each
 * operation a FileProgress instead. FileProgress forwards status text and yields to the job, and
 * the CancelPoint decides whether the operation sees a cancel. A cancel seen between files marks
 * the rest NotRun and ends the loop. Summary::text then counts the outcomes and lists skipped,
 * failed and written files by name only.
 */
#include "common/batchJob.h"

#include "common/fileSystem.h"
#include "common/fsPath.h"

namespace batch {

namespace {

// The Progress one file's operation gets: the job's bar and caption stay
// the job's own, the user interface still breathes, and a cancel reaches
// the operation only where the job allows it.
class FileProgress : public Progress {
public:
    FileProgress(Progress& job, CancelPoint cancelPoint) : m_job(job), m_cancelPoint(cancelPoint) {}
    void setStatus(const QString& text) override { m_job.setStatus(text); }
    void yield() override { m_job.yield(); }
    // With BetweenFiles the operation never sees a cancel and always runs to its end. runBatch
    // itself still checks the job's cancel before each file.
    bool cancelled() const override { return m_cancelPoint == CancelPoint::AnyTime && m_job.cancelled(); }

private:
    Progress& m_job;
    CancelPoint m_cancelPoint;
};

// Only the last path component, passed through displayPath, so folders never appear in captions or
// summary lines.
QString shownName(const QString& path)
{
    return fsys::displayPath(fsys::fileNameOf(path));
}

} // namespace

int Summary::count(Outcome outcome) const
{
    int n = 0;
    for (const FileEntry& f : files)
        n += f.result.outcome == outcome ? 1 : 0;
    return n;
}

QStringList Summary::written() const
{
    QStringList all;
    for (const FileEntry& f : files)
        all << f.result.written;
    return all;
}

QString Summary::text(const QString& title, bool listWritten) const
{
    QStringList lines;
    // Example: five files with outcomes Done, Done, Skipped, Failed, Done give "<title>: 3 done, 1
    // skipped, 1 failed."; NotRun files are in none of these counts.
    lines << QStringLiteral("%1: %2 done, %3 skipped, %4 failed.")
                 .arg(title)
                 .arg(count(Outcome::Done))
                 .arg(count(Outcome::Skipped))
                 .arg(count(Outcome::Failed));
    for (const FileEntry& f : files) {
        if (f.result.outcome == Outcome::Skipped)
            lines << QStringLiteral("Skipped: %1: %2").arg(shownName(f.path), f.result.reason);
        else if (f.result.outcome == Outcome::Failed)
            lines << QStringLiteral("Failed: %1: %2").arg(shownName(f.path), f.result.reason);
    }
    if (listWritten) {
        for (const QString& w : written())
            lines << QStringLiteral("Written: %1").arg(shownName(w));
    }
    if (cancelled) {
        // left counts the NotRun entries that runBatch added at the cancel. A count of 1 reads "1
        // file was not touched"; 0 reads "0 files were".
        const int left = count(Outcome::NotRun);
        lines << QStringLiteral("Cancelled: %1 %2 not touched.")
                     .arg(left)
                     .arg(left == 1 ? QStringLiteral("file was") : QStringLiteral("files were"));
    }
    return lines.join(QLatin1Char('\n'));
}

Summary runBatch(const QStringList& files, const FileOperation& operation, Progress& progress,
                 CancelPoint cancelPoint)
{
    Summary summary;
    summary.files.reserve(files.size());
    progress.setRange(files.size());
    progress.setValue(0);
    FileProgress fileProgress(progress, cancelPoint);
    for (qsizetype i = 0; i < files.size(); ++i) {
        const QString& path = files.at(i);
        // yield comes first so that a cancel pending in the user interface is seen before the next
        // file starts.
        progress.yield();
        if (progress.cancelled()) {
            summary.cancelled = true;
            // The file at i and every one after it are recorded as NotRun, so files still holds
            // every input in the given order.
            for (qsizetype j = i; j < files.size(); ++j)
                summary.files.push_back({files.at(j), {Outcome::NotRun, {}, {}}});
            break;
        }
        // The caption names the file; so does the status bar, which the
        // window's progress bar does not cover.
        const QString caption = QStringLiteral("%1 (%2 of %3)").arg(shownName(path)).arg(i + 1).arg(files.size());
        progress.setCaption(caption);
        progress.setStatus(caption);
        // The operation gets fileProgress, not the job's Progress, so any range or value it sets
        // never reaches the job's file count.
        summary.files.push_back({path, operation(path, fileProgress)});
        progress.setValue(i + 1);
    }
    return summary;
}

} // namespace batch
