// Measures files on worker threads while the caller walks the tree and
// writes the index: the caller hands in paths in index order and takes the
// results back in the same order. At most `window` paths are in flight, so
// memory stays bounded however many files the tree holds.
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
};

// Measures one file. Each worker thread gets its own copy of the function,
// so what it captures is never shared between threads.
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
    bool full() const { return m_submitted - m_taken >= m_slots.size(); }
    void submit(const QString& path);
    // The result of the oldest path not yet taken (there must be one);
    // waits until it is ready.
    FileFacts take();

private:
    struct Slot {
        QString path;
        FileFacts facts;
        bool ready = false;
    };
    void work(MeasureFile measure);

    MeasureFile m_measure;     // the caller's copy (threads == 0)
    std::vector<Slot> m_slots; // ring: path number n lives in slot n % size
    std::vector<std::thread> m_threads;
    std::mutex m_mutex;
    std::condition_variable m_workToDo;
    std::condition_variable m_resultReady;
    uint64_t m_submitted = 0;  // written by the caller only, under the mutex
    uint64_t m_taken = 0;      // written by the caller only, under the mutex
    uint64_t m_started = 0;    // next path a worker picks up (under the mutex)
    bool m_stopping = false;
};

} // namespace midiindex
