/*
 * Checks that WorkerPool finishes what was posted without exceeding its thread count, and that
 * call() hands back its task's value or exception.
 */
#include "backend/WorkerPool.h"

#include <atomic>
#include <gtest/gtest.h>
#include <stdexcept>

namespace relmap::backend {
namespace {

TEST(WorkerPoolTest, RunsEveryTaskOnAtMostItsThreads)
{
    std::atomic<int> running{0}, most{0}, done{0};
    {
        WorkerPool pool(3);
        for (int i = 0; i < 40; ++i) {
            pool.post([&] {
                const int now = ++running;
                int seen = most;
                // Raises most to now unless it is already as high; a failed exchange reloads seen
                // with the current value, so the comparison is made afresh.
                while (now > seen && !most.compare_exchange_weak(seen, now)) {
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
                --running;
                ++done;
            });
        }
        EXPECT_EQ(pool.call([] { return 7; }), 7) << "a call waits its turn behind the posted tasks";
    } // shutdown runs what is queued
    EXPECT_EQ(done, 40);
    EXPECT_LE(most, 3);
    EXPECT_GE(most, 2) << "threads are started as the load asks";
}

TEST(WorkerPoolTest, ACallHandsBackItsException)
{
    WorkerPool pool(1);
    EXPECT_THROW(pool.call([]() -> int { throw std::runtime_error("out of memory"); }), std::runtime_error);
    // With a pool of one, this could not finish had the exception cost the pool its thread.
    EXPECT_EQ(pool.call([] { return std::string("still serving"); }), "still serving");
}

} // namespace
} // namespace relmap::backend
