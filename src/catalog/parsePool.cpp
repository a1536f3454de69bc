/*
 * Runs parse and folder-scan jobs on a fixed set of worker threads fed from a mutex-guarded queue,
 * or on the caller's thread when there are none. submit() counts a job in flight and queues it;
 * workers pop a job, run it and push the result to m_done. take() hands the done results to the
 * caller and lowers the in-flight count by as many. submit() does not enforce the window itself;
 * full() reports it.
 */
#include "catalog/parsePool.h"

#include <new>

namespace catalog {

ParsePool::ParsePool(int threads, size_t window, const textcodec::TextDecoding& decoding)
    : m_decoding(decoding), m_window(window < 1 ? 1 : window)
{
    for (int i = 0; i < threads; ++i)
        m_threads.emplace_back([this] { work(); });
}

ParsePool::~ParsePool()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
        // Jobs still queued are dropped under the lock; a worker busy on a job finishes it, then
        // sees m_stopping and returns.
        m_jobs.clear();
    }
    m_workToDo.notify_all();
    for (std::thread& t : m_threads)
        t.join();
}

CatalogEntry ParsePool::read(const ParseJob& job)
{
    try {
        CatalogEntry entry = readCatalogEntry(job.path, m_decoding, &m_contents);
        entry.update = job.update;
        return entry;
    } catch (const std::bad_alloc&) {
        // One file too big for the memory left: that file fails, the walk goes on.
        CatalogEntry entry;
        entry.path = job.path;
        entry.update = job.update;
        entry.title = titleFromFileName(job.path);
        entry.damaged = true;
        entry.error = QStringLiteral("Not enough memory to read the file.");
        return entry;
    }
}

PoolResult ParsePool::run(PoolJob& job)
{
    if (const auto* parse = std::get_if<ParseJob>(&job))
        return read(*parse);
    return scanFolder(std::move(std::get<FolderJob>(job)));
}

void ParsePool::submit(PoolJob job)
{
    ++m_inFlight;
    if (m_threads.empty()) {
        // With no threads the job runs right here, so take() finds its result without waiting.
        m_done.push_back(run(job));
        return;
    }
    {
        std::lock_guard lock(m_mutex);
        m_jobs.push_back(std::move(job));
    }
    m_workToDo.notify_one();
}

void ParsePool::take(std::vector<PoolResult>& out, bool wait)
{
    std::unique_lock lock(m_mutex);
    if (wait && !m_threads.empty())
        m_resultReady.wait(lock, [this] { return !m_done.empty() || m_inFlight == 0; });
    for (PoolResult& r : m_done)
        out.push_back(std::move(r));
    m_inFlight -= m_done.size();
    m_done.clear();
}

void ParsePool::work()
{
    for (;;) {
        PoolJob job;
        {
            std::unique_lock lock(m_mutex);
            m_workToDo.wait(lock, [this] { return m_stopping || !m_jobs.empty(); });
            if (m_stopping)
                return;
            job = std::move(m_jobs.front());
            m_jobs.pop_front();
        }
        PoolResult result = run(job);
        {
            std::lock_guard lock(m_mutex);
            m_done.push_back(std::move(result));
        }
        m_resultReady.notify_one();
    }
}

} // namespace catalog
