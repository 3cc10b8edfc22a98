#include "Task.h"

namespace engine {

WorkerPool::WorkerPool(unsigned threads) {
    if (threads == 0) threads = 1;
    threads_.reserve(threads);
    for (unsigned i = 0; i < threads; ++i) threads_.emplace_back([this] { Loop(); });
}

WorkerPool::~WorkerPool() {
    // What is still queued is dropped, not run: a quit does not wait for work nobody will
    // use. Jobs running now are told to stop and are waited for.
    std::deque<Job> dropped;
    {
        std::lock_guard lock(mu_);
        quit_ = true;
        dropped.swap(jobs_);
    }
    stopping_.store(true, std::memory_order_relaxed);
    cv_.notify_all();
    for (auto& t : threads_) t.join();
}

void WorkerPool::Post(Job job) {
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
        Job job;
        {
            std::unique_lock lock(mu_);
            cv_.wait(lock, [this] { return quit_ || !jobs_.empty(); });
            if (quit_) return;  // the queue was dropped
            job = std::move(jobs_.front());
            jobs_.pop_front();
            ++busy_;
        }
        job(StopToken(&stopping_));
        job = nullptr;  // its captures go here, on the worker, before the pool counts it idle
        {
            std::lock_guard lock(mu_);
            --busy_;
            if (jobs_.empty() && busy_ == 0) idle_.notify_all();
        }
    }
}

}  // namespace engine
