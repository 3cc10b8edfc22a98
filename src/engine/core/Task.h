// Background tasks: a result that a worker thread fills in and the main thread reads.
// A routine waits for one with `co_await task`; it resumes on the main thread in the
// routine step of a frame once the result is in.
#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <type_traits>
#include <vector>

namespace engine {

struct TaskStateBase {
    virtual ~TaskStateBase() = default;
    bool Ready() const { return ready.load(std::memory_order_acquire); }
    std::atomic<bool> ready{false};
};

template <class T>
struct TaskState : TaskStateBase {
    std::optional<T> value;

    void Set(T v) {
        std::vector<std::function<void(const T&)>> run;
        {
            std::lock_guard lock(mu);
            value.emplace(std::move(v));
            ready.store(true, std::memory_order_release);
            run.swap(continuations);
        }
        for (auto& f : run) f(*value);
    }

    // Runs `f` with the result on the thread that completes the task, or at once on
    // this thread when the result is already in.
    void OnReady(std::function<void(const T&)> f) {
        {
            std::lock_guard lock(mu);
            if (!ready.load(std::memory_order_relaxed)) {
                continuations.push_back(std::move(f));
                return;
            }
        }
        f(*value);
    }

    std::mutex mu;
    std::vector<std::function<void(const T&)>> continuations;
};

template <class T>
class Task {
public:
    Task() = default;
    explicit Task(std::shared_ptr<TaskState<T>> s) : s_(std::move(s)) {}

    // A task that is already done, for results known at once.
    static Task Done(T v) {
        auto s = std::make_shared<TaskState<T>>();
        s->Set(std::move(v));
        return Task(std::move(s));
    }

    bool Valid() const { return static_cast<bool>(s_); }
    bool Ready() const { return s_ && s_->Ready(); }
    // Only once Ready().
    const T& Result() const { return *s_->value; }
    const std::shared_ptr<TaskState<T>>& State() const { return s_; }

    // A task whose result is `f` of this one's, computed where this one completes (a
    // worker thread, usually): for work that must follow an answer whether or not anyone
    // awaits it.
    template <class F>
    auto Then(F&& f) const -> Task<decltype(f(std::declval<const T&>()))> {
        using U = decltype(f(std::declval<const T&>()));
        auto next = std::make_shared<TaskState<U>>();
        s_->OnReady([next, fn = std::forward<F>(f)](const T& v) mutable { next->Set(fn(v)); });
        return Task<U>(next);
    }

private:
    std::shared_ptr<TaskState<T>> s_;
};

// What a long job reads to learn that its pool is ending (the game quits), so that it may
// return early: nobody will read its result. An empty token never reads as stopped. Valid
// while the job runs.
class StopToken {
public:
    StopToken() = default;
    explicit StopToken(const std::atomic<bool>* stopping) : stopping_(stopping) {}
    bool stopRequested() const { return stopping_ && stopping_->load(std::memory_order_relaxed); }

private:
    const std::atomic<bool>* stopping_ = nullptr;
};

// A small pool of worker threads. Jobs must not touch scene objects: they compute a
// value and hand it back through their task.
//
// Going away drops the jobs still queued (their tasks never complete) and waits only for
// those running now. A long job takes a StopToken and returns early once it reads as
// stopped.
class WorkerPool {
public:
    using Job = std::function<void(const StopToken&)>;

    explicit WorkerPool(unsigned threads);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    void Post(Job job);
    void Post(std::function<void()> job) {
        Post(Job([f = std::move(job)](const StopToken&) { f(); }));
    }

    // `f()`, or `f(stop)` when it takes the pool's stop token, on a worker.
    template <class F>
    auto Run(F&& f) {
        if constexpr (std::is_invocable_v<F&, const StopToken&>) {
            using T = std::invoke_result_t<F&, const StopToken&>;
            auto state = std::make_shared<TaskState<T>>();
            Post(Job([state, fn = std::forward<F>(f)](const StopToken& stop) mutable { state->Set(fn(stop)); }));
            return Task<T>(state);
        } else {
            using T = std::invoke_result_t<F&>;
            auto state = std::make_shared<TaskState<T>>();
            Post(Job([state, fn = std::forward<F>(f)](const StopToken&) mutable { state->Set(fn()); }));
            return Task<T>(state);
        }
    }

    // Waits until every posted job has finished (for tests, and for an owner whose queued
    // jobs must all answer before it goes).
    void Drain();

private:
    void Loop();

    std::mutex mu_;
    std::condition_variable cv_;
    std::condition_variable idle_;
    std::deque<Job> jobs_;
    std::vector<std::thread> threads_;
    std::atomic<bool> stopping_{false};
    int busy_ = 0;
    bool quit_ = false;
};

}  // namespace engine
