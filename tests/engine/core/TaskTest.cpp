/*
 * Checks that a continuation chained onto a pool task runs when that task completes, with nobody
 * awaiting it, and runs at once when the task is already done.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <string>

#include "engine/core/Task.h"

using namespace engine;

namespace {

TEST(Task, ThenRunsWhereTheTaskCompletesEvenWithNobodyAwaiting) {
    WorkerPool pool(2);
    std::atomic<bool> release{false};
    std::atomic<int> seen{0};
    auto first = pool.Run([&] {
        while (!release) std::this_thread::yield();
        return 41;
    });
    auto second = first.Then([&](const int& v) {
        seen = v;
        return std::to_string(v + 1);
    });
    // No race here: the first task spins until release is set, so its continuation cannot have run
    // yet.
    EXPECT_FALSE(second.Ready());
    release = true;
    pool.Drain();
    EXPECT_EQ(seen.load(), 41);
    ASSERT_TRUE(second.Ready());
    EXPECT_EQ(second.Result(), "42");
    // On a task already done, the continuation runs at once.
    EXPECT_EQ(Task<int>::Done(1).Then([](const int& v) { return v * 10; }).Result(), 10);
}

}  // namespace
