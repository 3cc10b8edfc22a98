/*
 * Runs posted jobs on worker threads that share one queue; mu_ guards the queue, busy_ and quit_.
 * Post wakes one worker, and Drain sleeps until the queue is empty and no job is running.
 */
#include "Task.h"

namespace engine {

WorkerPool::WorkerPool(unsigned threads) {
    if (threads == 0) threads = 1;
    threads_.reserve(threads);
    for (unsigned i = 0; i < threads; ++i) threads_.emplace_back([this] { Loop(); });
}

WorkerPool::~WorkerPool() {
    {
        // Set under the lock, so no worker misses the wake-up between its check and its sleep.
        std::lock_guard lock(mu_);
        quit_ = true;
    }
    cv_.notify_all();
    for (auto& t : threads_) t.join();
}

void WorkerPool::Post(std::function<void()> job) {
    {
        std::lock_guard lock(mu_);
        jobs_.push_back(std::move(job));
    }
    cv_.notify_one();
}

void WorkerPool::Drain() {
    std::unique_lock lock(mu_);
    idle_.wait(lock, [this] { return jobs_.empty() && busy_ == 0; });
}

void WorkerPool::Loop() {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(mu_);
            cv_.wait(lock, [this] { return quit_ || !jobs_.empty(); });
            if (jobs_.empty()) return;  // quitting, nothing left
            job = std::move(jobs_.front());
            jobs_.pop_front();
            // Same locked section as the pop, so Drain never sees an empty queue with this job
            // uncounted.
            ++busy_;
        }
        job();
        {
            std::lock_guard lock(mu_);
            --busy_;
            if (jobs_.empty() && busy_ == 0) idle_.notify_all();
        }
    }
}

}  // namespace engine
