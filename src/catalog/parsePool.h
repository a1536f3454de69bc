// Reads catalogue entries on worker threads while the caller walks the
// tree and writes the database: the one writer never waits for the disk or
// the parser, and the readers never wait for SQLite. The same threads list
// the folders of the walk (catalog/folderScan.h). At most
// `window` jobs are in flight, so memory stays bounded whatever the tree
// holds. Results come back in the order they are finished (the database
// needs no order).
#pragma once

#include "catalog/catalogEntry.h"
#include "catalog/contentCache.h"
#include "catalog/folderScan.h"
#include "common/textCodec.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <variant>
#include <vector>

namespace catalog {

struct ParseJob {
    QString path;
    bool update = false;       // replaces an earlier entry
};

using PoolJob = std::variant<ParseJob, FolderJob>;
using PoolResult = std::variant<CatalogEntry, FolderScan>;

class ParsePool {
public:
    // `threads` 0 reads on the caller's thread inside take().
    ParsePool(int threads, size_t window, const textcodec::TextDecoding& decoding);
    // Stops the workers; jobs not started are dropped.
    ~ParsePool();
    ParsePool(const ParsePool&) = delete;
    ParsePool& operator=(const ParsePool&) = delete;

    bool full() const { return m_inFlight >= m_window; }
    size_t inFlight() const { return m_inFlight; }
    void submit(PoolJob job);
    // Moves the finished results into `out`; with `wait`, waits for at
    // least one when any is in flight.
    void take(std::vector<PoolResult>& out, bool wait);

private:
    void work();
    PoolResult run(PoolJob& job);
    CatalogEntry read(const ParseJob& job);

    const textcodec::TextDecoding m_decoding;
    ContentCache m_contents;   // byte-identical copies are parsed once
    const size_t m_window;
    size_t m_inFlight = 0;          // caller only
    std::mutex m_mutex;
    std::condition_variable m_workToDo;
    std::condition_variable m_resultReady;
    std::deque<PoolJob> m_jobs;
    std::vector<PoolResult> m_done;
    bool m_stopping = false;
    std::vector<std::thread> m_threads;
};

} // namespace catalog
