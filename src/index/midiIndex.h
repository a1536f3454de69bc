// The index builder: writes the main index of a directory tree into the
// program folder and, when so set, a sub-index into every indexed
// directory, and notes the files it cannot read in the error log.
//
// The run stays on the caller's thread from start to end, as the window's
// menu command and the batch tool expect; it measures files (size, date,
// play length) on worker threads meanwhile, and yields through Progress at
// the usual points so the window can take a click on its cancel button.
#pragma once

#include "common/progress.h"
#include "settings/iniFile.h"

#include <QLocale>
#include <QString>

#include <cstdint>

namespace midiindex {

struct IndexRequest {
    QString directory;              // the start directory (an absolute path)
    SettingsStore::Index settings;  // the index options
    QString programFolder;          // receives the main index and the error log
    QLocale locale = QLocale::system(); // day and month names of the dates
    int measureThreads = 2;         // worker threads for size, date and play time
};

// What the window shows beside the Progress while a run goes on.
class IndexObserver {
public:
    virtual ~IndexObserver() = default;
    // The builder starts on the directory `path`, `level` below the start
    // directory, with `files` MIDI files and `subDirectories` sub-directories
    // (the second directory list and the count labels show it).
    virtual void directoryEntered(const QString& /*path*/, int /*level*/, int /*files*/, int /*subDirectories*/) {}
    // One more file is in the index; `filesDone` counts the files of the run.
    virtual void fileIndexed(int64_t /*filesDone*/) {}
};

struct IndexResult {
    enum class Outcome {
        Completed,
        Cancelled,  // the main index ends where the run stopped, without grand total
        Failed,     // nothing could be indexed, or the main index could not be written
    };
    Outcome outcome = Outcome::Failed;
    QString message;            // the closing caption ("Indexing completed in 5 seconds ") or why it failed
    QString mainIndexPath;      // the main index (empty when it was not created)
    QString errorLogPath;
    int64_t files = 0;          // files indexed
    int64_t kilobyteTenths = 0; // their sizes, in tenths of a kilobyte (sizes on)
    int64_t directories = 0;    // directories with files
    int errorLogLines = 0;      // lines this run added to the error log
    int64_t elapsedSeconds = 0;
};

// Indexes the tree below request.directory. The captions it sets through
// `progress` are the ones the window shows in its file label: "Indexing MIDI
// files" at the start and IndexResult::message at the end.
IndexResult indexCreate(const IndexRequest& request, Progress& progress, IndexObserver* observer = nullptr);

} // namespace midiindex
