/*
 * SteadyPlayClock runs the tick on its own thread and hands it the steady-clock time since the
 * previous call. It pauses kRound between ticks while busy and blocks on the condition variable
 * while resting. stop() and wake() set m_stop and m_woken under m_mutex before notifying.
 * ManualPlayClock keeps the started ticks in a list; advance() cuts the given time into kRound
 * steps and runs every tick on the caller's thread under its mutex.
 */
#include "player/playClock.h"

#include <algorithm>

namespace player {

namespace {
// How often the real clock renders while something plays: short enough
// for smooth positions, long enough to cost little.
constexpr std::chrono::milliseconds kRound{5};
} // namespace

// ---- Real time ------------------------------------------------------------------

SteadyPlayClock::~SteadyPlayClock()
{
    // Joining here keeps the thread from outliving m_tick, the mutex and the condition variable it
    // uses.
    stop();
}

void SteadyPlayClock::start(Tick tick)
{
    m_tick = std::move(tick);
    m_thread = std::thread(&SteadyPlayClock::run, this);
}

void SteadyPlayClock::wake()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_woken = true;
    }
    m_changed.notify_all();
}

void SteadyPlayClock::stop()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
    }
    m_changed.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

void SteadyPlayClock::run()
{
    using Clock = std::chrono::steady_clock;
    Clock::time_point last = Clock::now();
    std::unique_lock<std::mutex> lock(m_mutex);
    while (!m_stop) {
        // The lock is not held during a tick, so wake() and stop() never wait for a render to
        // finish.
        lock.unlock();
        const Clock::time_point now = Clock::now();
        const bool busy = m_tick(now - last);
        last = now;
        lock.lock();
        if (busy) {
            // A wake() that comes while busy leaves m_woken set, so the next rest ends at once
            // instead of missing it.
            m_changed.wait_for(lock, kRound, [this] { return m_stop; });
        } else {
            // Resting: the time spent here is not to be rendered.
            m_changed.wait(lock, [this] { return m_stop || m_woken; });
            m_woken = false;
            // Restarting from now keeps the resting time out of the next tick's elapsed time.
            last = Clock::now();
        }
    }
}

// ---- A test's time ------------------------------------------------------------------

void ManualPlayClock::start(Tick tick)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_ticks.push_back(std::move(tick));
}

void ManualPlayClock::stop()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // The first started tick is erased, so the renderer started later keeps running.
    if (!m_ticks.empty())
        m_ticks.erase(m_ticks.begin());
}

void ManualPlayClock::advance(std::chrono::nanoseconds time)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    while (time.count() > 0) {
        // Example: advance(12 ms) gives every tick 5 ms, then 5 ms, then 2 ms, and now() grows by
        // 12 ms.
        const std::chrono::nanoseconds step = std::min<std::chrono::nanoseconds>(time, kRound);
        for (const Tick& tick : m_ticks)
            tick(step);
        m_now += step;
        time -= step;
    }
}

bool ManualPlayClock::ticking() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return !m_ticks.empty();
}

std::chrono::nanoseconds ManualPlayClock::now() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_now;
}

} // namespace player
