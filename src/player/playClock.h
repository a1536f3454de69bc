// The time that paces the silent renderer (machines without a sound card,
// where no audio callback sets the pace): real time from
// std::chrono::steady_clock, or, in tests, a time that moves only when the
// test says so, so that a test can let exactly 250 ms pass and find the
// song exactly 250 ms further on.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace player {

class PlayClock {
public:
    // Renders what is due for `elapsed` of time since the last call. False
    // when there is nothing to render (nothing plays, no note rings on):
    // the clock then rests until wake().
    using Tick = std::function<bool(std::chrono::nanoseconds elapsed)>;

    virtual ~PlayClock() = default;
    // Starts calling `tick`; at most one tick runs at a time.
    virtual void start(Tick tick) = 0;
    // There is something to render again (a song started playing).
    virtual void wake() = 0;
    // Calls no tick any more; returns once none runs.
    virtual void stop() = 0;
};

// Real time: a thread that reads the steady clock every few milliseconds
// while there is something to render, and sleeps otherwise.
class SteadyPlayClock final : public PlayClock {
public:
    ~SteadyPlayClock() override;
    void start(Tick tick) override;
    void wake() override;
    void stop() override;
    // True while the clock's thread is there.
    bool running() const { return m_thread.joinable(); }

private:
    void run();

    Tick m_tick;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_stop = false;
    bool m_woken = false;
    std::thread m_thread;
};

// A test's time: nothing moves until advance(), which renders the time it
// is given on the caller's thread before it returns. Renderers may share
// it (a synthesizer loaded anew while the one in use still plays): each
// gets the time, and stop() ends the one started first.
class ManualPlayClock final : public PlayClock {
public:
    void start(Tick tick) override;
    void wake() override {}
    void stop() override;

    // Lets `time` pass, in steps as short as the real clock's.
    void advance(std::chrono::nanoseconds time);
    // The time let pass so far.
    std::chrono::nanoseconds now() const;
    // True between start() and stop(): a renderer is paced by this clock.
    bool ticking() const;

private:
    mutable std::mutex m_mutex;
    std::vector<Tick> m_ticks;
    std::chrono::nanoseconds m_now{0};
};

} // namespace player
