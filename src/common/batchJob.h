// One operation applied to many files in turn, as one job: the progress bar
// counts the files, the caption names the file being worked on, a cancel
// takes effect between two files (the file under way is finished, the rest
// are left untouched), and the end result is a summary of what happened to
// each file: done, skipped (and why) or failed (and why).
//
// The operation on one file is any of the single-file operations, wrapped
// in a FileOperation (files/batchOperations.h has those of the file list).
#pragma once

#include "common/progress.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace batch {

enum class Outcome {
    Done,      // the operation did what was asked
    Skipped,   // nothing was done on purpose (a name in the way, nothing to do)
    Failed,    // the operation was tried and did not succeed; the file is as it was
    NotRun,    // the job was cancelled before this file
};

// What one file's operation reports.
struct FileOutcome {
    Outcome outcome = Outcome::Done;
    QString reason;        // why it was skipped or failed; for Done an optional note
    QStringList written;   // the files the operation wrote (copies, track files, listings)

    static FileOutcome done(const QStringList& written = {}) { return {Outcome::Done, {}, written}; }
    static FileOutcome skipped(const QString& why) { return {Outcome::Skipped, why, {}}; }
    static FileOutcome failed(const QString& why) { return {Outcome::Failed, why, {}}; }
};

struct FileEntry {
    QString path;
    FileOutcome result;
};

struct Summary {
    QList<FileEntry> files;   // every file of the job, in the order given
    bool cancelled = false;

    int count(Outcome outcome) const;
    // Every file the job wrote, in order.
    QStringList written() const;
    // The summary as lines for the information pane:
    //   "<title>: 3 done, 1 skipped, 1 failed."
    //   "Skipped: Song.mid: <reason>"
    //   "Failed: Bad.mid: <reason>"
    //   "Written: Song-Copy.mid"              (only with listWritten)
    //   "Cancelled: 2 files were not touched."
    // File names are shown without their folder (all lie in one folder in
    // the window; the batch tool prints full paths itself).
    QString text(const QString& title, bool listWritten = false) const;
};

// The work on one file. The Progress it is given counts nothing on the
// job's bar (the bar counts files) but lets the user interface breathe.
using FileOperation = std::function<FileOutcome(const QString& path, Progress& progress)>;

enum class CancelPoint {
    BetweenFiles,   // the window: the file under way is always finished
    AnyTime,        // the batch tool's stop signal: the operation sees it too
};

// Runs `operation` on each of `files` in turn. progress: range = number of
// files, value = files finished, caption = "<file name> (n of N)".
Summary runBatch(const QStringList& files, const FileOperation& operation, Progress& progress,
                 CancelPoint cancelPoint = CancelPoint::BetweenFiles);

} // namespace batch
