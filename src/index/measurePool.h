// Measures files on worker threads while the caller walks the tree and
// writes the index: the caller hands in paths in index order and takes the
// results back in the same order. At most `window` paths are in flight, so
// memory stays bounded however many files the tree holds.
//
// Paths and results cross between the threads in small batches, so the
// threads meet at the lock a few times per batch rather than for every file.
#pragma once

#include <QString>

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace midiindex {

// What an index line shows of a file besides its name.
struct FileFacts {
    uint64_t size = 0;
    std::string dateText;      // the formatted date, Windows-1252; empty when not asked for
    bool lengthOk = true;      // false: the play length could not be measured
    int64_t lengthMs = 0;
    std::string lengthError;   // why, when the length could not be measured (the index shows only the marker)
    std::string readProblem;   // why the file itself could not be read; empty when it could
};

// Measures one file. Each worker thread gets its own copy of the function,
// so what it captures is never shared between threads. An exception it
// throws (running out of memory on one file) becomes that file's failed
// length, never the end of the program.
using MeasureFile = std::function<FileFacts(const QString& path)>;

class MeasurePool {
public:
    // `threads` 0 measures on the caller's thread inside take().
    MeasurePool(const MeasureFile& measure, int threads, size_t window);
    // Stops the workers; results not taken are dropped.
    ~MeasurePool();
    MeasurePool(const MeasurePool&) = delete;
    MeasurePool& operator=(const MeasurePool&) = delete;

    // True when `window` paths are in flight: take() one before submitting more.
    bool full() const { return m_queued - m_taken >= m_slots.size(); }
    void submit(const QString& path);
    // The result of the oldest path not yet taken (there must be one);
    // waits until it is ready.
    FileFacts take();
    // True when take() would return at once (false with no worker threads:
    // take() then measures the file itself).
    bool nextReady();

private:
    // Path number n lives in slot n % size from submit() to take(). A worker
    // touches a slot only between picking its path up and marking it ready,
    // both under the mutex; the caller only outside that span.
    struct Slot {
        QString path;
        FileFacts facts;
        bool ready = false;
    };
    void publish();
    void work(MeasureFile measure);

    MeasureFile m_measure;     // the caller's copy (threads == 0)
    const uint64_t m_threadCount;
    std::vector<Slot> m_slots;
    std::vector<std::thread> m_threads;
    std::mutex m_mutex;
    std::condition_variable m_workToDo;
    std::condition_variable m_resultReady;
    // Counts of paths, all in submission order.
    uint64_t m_queued = 0;     // submitted (caller only)
    uint64_t m_taken = 0;      // returned by take() (caller only)
    uint64_t m_knownReady = 0; // up to here the caller has seen the results ready (caller only)
    uint64_t m_published = 0;  // handed to the workers (under the mutex)
    uint64_t m_started = 0;    // picked up by a worker (under the mutex)
    uint64_t m_awaited = 0;    // the path the caller waits for (under the mutex)
    bool m_callerWaiting = false;
    bool m_stopping = false;
};

} // namespace midiindex
