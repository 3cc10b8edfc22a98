// The worker pool in a page without threads: the jobs run on the main thread, one at a
// time, each from the browser's event loop between two frames, in the order they were
// posted. Tasks complete as they do on the desktop; the frames wait while a job runs.
#include <emscripten.h>

#include <set>

#include "Task.h"

namespace engine {

namespace {
std::set<WorkerPool*>& LivePools() {
    static std::set<WorkerPool*> pools;
    return pools;
}
}  // namespace

WorkerPool::WorkerPool(unsigned) { LivePools().insert(this); }

WorkerPool::~WorkerPool() {
    // As on the desktop, what is still queued is dropped, not run.
    quit_ = true;
    stopping_.store(true, std::memory_order_relaxed);
    jobs_.clear();
    LivePools().erase(this);
}

void WorkerPool::Post(Job job) {
    jobs_.push_back(std::move(job));
    if (jobs_.size() == 1) emscripten_async_call([](void* pool) { static_cast<WorkerPool*>(pool)->Loop(); }, this, 0);
}

void WorkerPool::Drain() {
    // A job that drains its own pool runs what follows it at once.
    while (!jobs_.empty()) {
        Job job = std::move(jobs_.front());
        jobs_.pop_front();
        ++busy_;
        job(StopToken(&stopping_));
        --busy_;
    }
}

// One job, then the next one later, so that frames run in between.
void WorkerPool::Loop() {
    if (!LivePools().count(this) || quit_ || jobs_.empty()) return;
    Job job = std::move(jobs_.front());
    jobs_.pop_front();
    ++busy_;
    job(StopToken(&stopping_));
    --busy_;
    if (!jobs_.empty()) emscripten_async_call([](void* pool) { static_cast<WorkerPool*>(pool)->Loop(); }, this, 0);
}

}  // namespace engine
