// The measuring pool gives results back in submission order, whatever order
// the workers finish in, and stops cleanly with work still in flight.
#include "index/measurePool.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using namespace midiindex;

namespace {

// "Measures" a path "<number>" as size <number>, taking longer for some
// numbers so that the workers finish out of order.
FileFacts slowlyNumbered(const QString& path)
{
    const int n = path.toInt();
    if (n % 7 == 0)
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    FileFacts f;
    f.size = uint64_t(n);
    return f;
}

} // namespace

TEST(MeasurePool, ResultsComeBackInOrder)
{
    for (int threads : {0, 1, 2, 3}) {
        SCOPED_TRACE(threads);
        MeasurePool pool(slowlyNumbered, threads, 32);
        int submitted = 0;
        for (int taken = 0; taken < 1000; ++taken) {
            while (submitted < 1000 && !pool.full())
                pool.submit(QString::number(submitted++));
            ASSERT_EQ(pool.take().size, uint64_t(taken));
        }
    }
}

TEST(MeasurePool, StopsWithWorkInFlight)
{
    MeasurePool pool(slowlyNumbered, 2, 64);
    for (int i = 0; i < 64; ++i)
        pool.submit(QString::number(i));
    EXPECT_EQ(pool.take().size, 0u);
    // The destructor stops the workers and drops the other results.
}
