#include "index/measurePool.h"

namespace midiindex {

MeasurePool::MeasurePool(const MeasureFile& measure, int threads, size_t window)
    : m_measure(measure)
    , m_slots(window > 0 ? window : 1)
{
    for (int i = 0; i < threads; ++i)
        m_threads.emplace_back(&MeasurePool::work, this, measure);
}

MeasurePool::~MeasurePool()
{
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_workToDo.notify_all();
    for (std::thread& t : m_threads)
        t.join();
}

void MeasurePool::submit(const QString& path)
{
    {
        const std::lock_guard lock(m_mutex);
        Slot& slot = m_slots[m_submitted % m_slots.size()];
        slot.path = path;
        slot.ready = false;
        ++m_submitted;
    }
    m_workToDo.notify_one();
}

FileFacts MeasurePool::take()
{
    Slot& slot = m_slots[m_taken % m_slots.size()];
    FileFacts facts;
    if (m_threads.empty()) {
        facts = m_measure(slot.path);
        slot.path.clear();
        ++m_taken;
        return facts;
    }
    std::unique_lock lock(m_mutex);
    m_resultReady.wait(lock, [&] { return slot.ready; });
    facts = std::move(slot.facts);
    slot.ready = false;
    slot.path.clear();
    ++m_taken;
    return facts;
}

void MeasurePool::work(MeasureFile measure)
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_workToDo.wait(lock, [&] { return m_stopping || m_started < m_submitted; });
        if (m_stopping)
            return;
        const uint64_t number = m_started++;
        const QString path = m_slots[number % m_slots.size()].path;
        lock.unlock();
        FileFacts facts = measure(path);
        lock.lock();
        Slot& slot = m_slots[number % m_slots.size()];
        slot.facts = std::move(facts);
        slot.ready = true;
        if (number == m_taken)
            m_resultReady.notify_one();
    }
}

} // namespace midiindex
