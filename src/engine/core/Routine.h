// Routines: work that spans frames, written as C++20 coroutines owned by a component.
//
//     Routine Door::OpenRoutine() {
//         co_await Seconds(1);                          // game time
//         co_await Until([this] { return isReady; });   // tested once per frame
//         co_await NextFrame();
//         co_await EndOfFrame();                        // after this frame is drawn
//         co_await SlideRoutine();                          // another routine, to its end
//     }
//
// `Component::StartRoutine` runs a routine at once up to its first wait and returns a
// handle. The scheduler of the scene resumes it at its wait point in the frame step the
// wait names. A routine whose owner is deactivated or destroyed is stopped at its wait
// point: its frame is freed and nothing after the wait runs. A member-function routine
// may use `this` freely for that reason; anything else it keeps across a wait that can be
// destroyed must be held through a `Ref`.
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "Task.h"
#include "Time.h"

namespace engine {

class Component;
class RoutineScheduler;
struct RoutineLife;
struct RoutineState;

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = {}; }
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            h_ = o.h_;
            o.h_ = {};
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool valid() const { return static_cast<bool>(h_); }

    // Awaiting a routine that has not been started starts it on the awaiting routine's
    // owner and waits until it ends. One that never waits does not suspend the caller.
    struct Awaiter {
        Routine* routine;
        bool await_ready() const noexcept { return false; }
        bool await_suspend(Handle awaiting);
        void await_resume() const noexcept {}
    };
    Awaiter operator co_await() && { return Awaiter{this}; }

private:
    friend class RoutineScheduler;
    explicit Routine(Handle h) : h_(h) {}
    Handle Release() {
        Handle h = h_;
        h_ = {};
        return h;
    }
    void Reset();
    Handle h_;
};

// Names a started routine. Safe to keep, copy and use after the routine ended or its
// owner is gone.
class RoutineHandle {
public:
    RoutineHandle() = default;
    bool IsRunning() const;
    explicit operator bool() const { return IsRunning(); }

    struct Awaiter {
        std::shared_ptr<RoutineLife> target;
        bool await_ready() const noexcept { return false; }
        bool await_suspend(Routine::Handle awaiting);
        void await_resume() const noexcept {}
    };
    // Waits until the named routine ends (or is stopped).
    Awaiter operator co_await() const { return Awaiter{life_.lock()}; }

private:
    friend class RoutineScheduler;
    friend class Component;
    explicit RoutineHandle(std::weak_ptr<RoutineLife> s) : life_(std::move(s)) {}
    std::weak_ptr<RoutineLife> life_;
};

// ---- waits ---------------------------------------------------------------------------
//
// Every wait suspends only through await_suspend, so that a routine stopped while it
// runs (it deactivated its own object, say) stops at its next wait even when that wait
// would not have to wait.

// Resumes in the routine step of the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    inline void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// Resumes after this frame has been drawn (or the next frame's, when already past it).
struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// Resumes after the next fixed step's physics and contact callbacks.
struct FixedStep {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// Resumes in the first frame after the wait in which `seconds` of game time have passed.
struct Seconds {
    explicit Seconds(float s) : seconds(s) {}
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// Tested at once, then once per frame in the routine step, until it holds.
//
// The condition may capture only what is trivially destroyed (pointers, references,
// plain values): GCC 12 destroys a lambda made inside a co_await expression twice, which
// would release a captured shared_ptr or string once too often. Capture a raw pointer to
// state the routine keeps alive instead; the check below makes the mistake a compile error.
struct Until {
    template <class F>
    explicit Until(F condition) : pred(std::move(condition)) {
        static_assert(std::is_trivially_destructible_v<F>,
                      "capture only pointers, references or plain values in a wait's condition");
    }
    std::function<bool()> pred;
    bool await_ready() const noexcept { return false; }
    bool await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};

// Resumes on the main thread once a background task's result is in.
template <class T>
struct TaskAwaiter {
    Task<T> task;
    bool await_ready() const noexcept { return false; }
    bool await_suspend(Routine::Handle h) const;
    T await_resume() const { return task.Result(); }
};
template <class T>
TaskAwaiter<T> operator co_await(Task<T> t) {
    return TaskAwaiter<T>{std::move(t)};
}

// ---- the scheduler -------------------------------------------------------------------

enum class WaitKind : uint8_t { None, NextFrame, EndOfFrame, FixedStep, Seconds, Until, Routine, Task };

// What the scheduler reads of a routine every frame. It lives in the coroutine's own
// frame (as its promise) and is kept small, so that resuming a routine touches as little
// memory as it can; everything else sits in the routine's RoutineLife.
struct RoutineState {
    WaitKind wait = WaitKind::None;
    // Why a pass leaves it alone, whatever its wait: it runs now, or its owner goes away
    // at the end of this frame (no more steps). One byte, so a pass tests both at once.
    enum : uint8_t { kRunning = 1, kOwnerDying = 2 };
    uint8_t held = 0;
    bool stopRequested = false;
    uint32_t slot = 0;      // index in the scheduler's list
    uint64_t waitSeq = 0;   // the pass count when the wait began; a pass takes only earlier ones
    int64_t waitFrame = 0;  // frame in which the wait began
    double resumeAt = 0;    // Seconds
    RoutineScheduler* scheduler = nullptr;
    std::shared_ptr<RoutineLife> life;  // kept as long as the frame exists

    inline void BeginWait(WaitKind kind);
};

// Coroutine frames come from a pool of their own: routines start and end all the time,
// and frames that sit together in memory resume faster. Main thread only.
void* AllocateRoutineFrame(std::size_t size);
void FreeRoutineFrame(void* p, std::size_t size) noexcept;

struct Routine::promise_type : RoutineState {
    static void* operator new(std::size_t size) { return AllocateRoutineFrame(size); }
    static void operator delete(void* p, std::size_t size) noexcept { FreeRoutineFrame(p, size); }
    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
};

inline void Routine::Reset() {
    if (h_) h_.destroy();
    h_ = {};
}

// The part of a routine that outlives it: handles, owners and awaiting routines keep it.
struct RoutineLife {
    Routine::Handle handle;  // empty once finished
    bool finished = false;
    Component* owner = nullptr;
    std::function<bool()> pred;                       // waiting Until
    std::shared_ptr<RoutineLife> awaited;             // waiting for a routine
    std::shared_ptr<TaskStateBase> task;              // waiting for a task
    std::vector<std::weak_ptr<RoutineLife>> waiters;  // routines awaiting this one

    RoutineState& state() const { return handle.promise(); }
    void MarkDying() {
        if (handle) handle.promise().held |= RoutineState::kOwnerDying;
    }
};

class RoutineScheduler {
public:
    RoutineScheduler() = default;
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;
    ~RoutineScheduler();

    // Starts `r` for `owner` and runs it up to its first wait.
    std::shared_ptr<RoutineLife> Start(Routine r, Component* owner);
    static RoutineHandle HandleOf(const std::shared_ptr<RoutineLife>& s) { return RoutineHandle(s); }

    // Ends a routine at its wait point; a running routine ends at its next wait.
    void Stop(const std::shared_ptr<RoutineLife>& s);

    // The three resumption passes of the frame.
    void ResumeFrameWaits();  // next frame, seconds, conditions, tasks, stopped routines awaited
    void ResumeFixedStepWaits();
    void ResumeEndOfFrameWaits();

    size_t Count() const;
    void StopAll();

private:
    friend struct RoutineState;
    void Resume(RoutineState* s);
    void Finish(RoutineState* s);
    void EndWait(RoutineState* s);
    void Collect();
    template <class Pred>
    void Pass(WaitKind kind, Pred&& ready);

    std::vector<RoutineState*> list_;  // null where a routine finished, until collected
    // Counts the passes begun, of every scheduler. A wait records it rather than drawing
    // a number of its own, so routines resumed one after another do not queue on one
    // counter in memory; a pass takes only the waits that began before it.
    static inline uint64_t passes_ = 0;
    int passDepth_ = 0;
    bool finishedSome_ = false;
    // How many routines wait on the fixed step and on the end of the frame; a pass with
    // none to resume is skipped.
    int fixedWaiters_ = 0;
    int endWaiters_ = 0;
};

inline void RoutineState::BeginWait(WaitKind kind) {
    wait = kind;
    if (kind == WaitKind::FixedStep) ++scheduler->fixedWaiters_;
    else if (kind == WaitKind::EndOfFrame) ++scheduler->endWaiters_;
    waitSeq = RoutineScheduler::passes_;
    waitFrame = Time::frameCount();
}

inline void NextFrame::await_suspend(Routine::Handle h) const { h.promise().BeginWait(WaitKind::NextFrame); }

template <class T>
bool TaskAwaiter<T>::await_suspend(Routine::Handle h) const {
    RoutineState& s = h.promise();
    if (task.Ready() && !s.stopRequested) return false;
    s.life->task = task.State();
    s.BeginWait(WaitKind::Task);
    return true;
}

}  // namespace engine
