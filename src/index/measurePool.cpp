/*
 * Runs a measuring function on worker threads over paths that the caller submits and takes back in
 * the same order. Each path sits in a ring slot from submit() to take(). publish() hands batches
 * to the workers, which copy paths under the mutex, measure them unlocked and mark the slots
 * ready. take() waits on the oldest slot and notes the ready slots after it, so that most takes
 * skip the lock.
 */
#include "index/measurePool.h"

#include <algorithm>
#include <new>
#include <stdexcept>

namespace midiindex {

namespace {

// Paths handed to the workers at once, and the most a worker picks up at once.
constexpr uint64_t kPublishBatch = 16;
constexpr uint64_t kPickUpBatch = 8;

// A standard exception becomes a failed length for that one file, so it cannot end a worker or the
// caller's loop.
FileFacts measureSafely(const MeasureFile& measure, const QString& path)
{
    try {
        return measure(path);
    } catch (const std::bad_alloc&) {
        FileFacts facts;
        facts.lengthOk = false;
        facts.lengthError = "Out of memory while reading the file.";
        return facts;
    } catch (const std::exception& e) {
        FileFacts facts;
        facts.lengthOk = false;
        facts.lengthError = std::string("The file could not be measured: ") + e.what();
        return facts;
    }
}

} // namespace

// A negative thread count acts as 0 and a zero window as one slot; each worker gets its own copy
// of the function.
MeasurePool::MeasurePool(const MeasureFile& measure, int threads, size_t window)
    : m_measure(measure)
    , m_threadCount(uint64_t(std::max(threads, 0)))
    , m_slots(window > 0 ? window : 1)
{
    for (uint64_t i = 0; i < m_threadCount; ++i)
        m_threads.emplace_back(&MeasurePool::work, this, measure);
}

MeasurePool::~MeasurePool()
{
    {
        const std::lock_guard lock(m_mutex);
        // Set under the mutex so that no worker misses it between checking its condition and
        // sleeping.
        m_stopping = true;
    }
    m_workToDo.notify_all();
    for (std::thread& t : m_threads)
        t.join();
}

void MeasurePool::submit(const QString& path)
{
    // The caller must check full() first, or this slot may still hold an untaken path; workers
    // never touch an unpublished slot, so no lock is needed.
    Slot& slot = m_slots[m_queued % m_slots.size()];
    slot.path = path;
    slot.ready = false;
    ++m_queued;
    if (m_threadCount > 0 && m_queued - m_published >= kPublishBatch)
        publish();
}

void MeasurePool::publish()
{
    {
        const std::lock_guard lock(m_mutex);
        if (m_published == m_queued)
            return;
        m_published = m_queued;
    }
    m_workToDo.notify_all();
}

FileFacts MeasurePool::take()
{
    Slot& slot = m_slots[m_taken % m_slots.size()];
    FileFacts facts;
    if (m_threadCount == 0) {
        facts = measureSafely(m_measure, slot.path);
    } else {
        // Publishing first makes sure the awaited path has reached the workers, else the wait
        // could never end; m_awaited lets only the worker holding it wake the caller.
        if (m_taken >= m_knownReady) {
            publish();
            std::unique_lock lock(m_mutex);
            if (!slot.ready) {
                m_awaited = m_taken;
                m_callerWaiting = true;
                m_resultReady.wait(lock, [&] { return slot.ready; });
                m_callerWaiting = false;
            }
            // Every result ready in a row from here can be taken without the lock.
            m_knownReady = m_taken;
            while (m_knownReady < m_published && m_slots[m_knownReady % m_slots.size()].ready)
                ++m_knownReady;
        }
        facts = std::move(slot.facts);
    }
    slot.path.clear();
    slot.ready = false;
    ++m_taken;
    return facts;
}

bool MeasurePool::nextReady()
{
    if (m_threadCount == 0 || m_taken >= m_queued)
        return false;
    if (m_taken < m_knownReady)
        return true;
    publish();
    const std::lock_guard lock(m_mutex);
    return m_slots[m_taken % m_slots.size()].ready;
}

void MeasurePool::work(MeasureFile measure)
{
    std::vector<QString> paths;
    std::vector<FileFacts> results;
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_workToDo.wait(lock, [&] { return m_stopping || m_started < m_published; });
        if (m_stopping)
            return;
        // A fair share of what is waiting, so both workers stay busy.
        const uint64_t waiting = m_published - m_started;
        // With 2 workers, 16 waiting paths give 8 each and 3 give 1; a single worker with 40
        // waiting still takes 8.
        const uint64_t count = std::clamp<uint64_t>(waiting / m_threadCount, 1, kPickUpBatch);
        const uint64_t first = m_started;
        m_started += count;
        paths.clear();
        for (uint64_t n = first; n < first + count; ++n)
            paths.push_back(m_slots[n % m_slots.size()].path);
        // The caller does not touch the picked-up slots until they are marked ready, so measuring
        // needs no lock.
        lock.unlock();

        results.clear();
        for (const QString& path : paths)
            results.push_back(measureSafely(measure, path));

        lock.lock();
        for (uint64_t i = 0; i < count; ++i) {
            Slot& slot = m_slots[(first + i) % m_slots.size()];
            slot.facts = std::move(results[i]);
            slot.ready = true;
        }
        // The caller is woken only when the path it waits for is in this batch.
        if (m_callerWaiting && m_awaited >= first && m_awaited < first + count)
            m_resultReady.notify_one();
    }
}

} // namespace midiindex
