#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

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

// A quit does not wait for work nobody will use: the pool's end drops what is queued and
// stops what runs, and no job runs once the pool is gone.
TEST(WorkerPool, GoingAwayDropsQueuedJobsAndStopsTheRunningOne) {
    std::atomic<bool> running{false}, sawStop{false};
    std::atomic<int> queuedRan{0};
    Task<int> queued;
    {
        WorkerPool pool(1);
        pool.Post([&](const engine::StopToken& stop) {
            running = true;
            while (!stop.stopRequested()) std::this_thread::yield();
            sawStop = true;
        });
        for (int i = 0; i < 3; ++i) pool.Post([&] { ++queuedRan; });
        queued = pool.Run([&] { return ++queuedRan; });
        while (!running) std::this_thread::yield();
    }
    EXPECT_TRUE(sawStop);
    EXPECT_EQ(queuedRan.load(), 0);
    EXPECT_FALSE(queued.Ready());
}

}  // namespace
