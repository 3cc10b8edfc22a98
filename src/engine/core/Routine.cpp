#include "Routine.h"

#include <algorithm>

#include "Component.h"
#include "GameObject.h"
#include "Time.h"

namespace engine {

namespace {
// A wait for seconds of game time ends this close to its mark: frame times add up in
// binary fractions, and one second of 1/60 s frames must take 60 frames, not 61.
constexpr double kTimeSlack = 1e-6;
}  // namespace

// ---- frame pool ------------------------------------------------------------------------

namespace {
// Size classes of 64, 128, 256 and 512 bytes; larger frames go to the global heap.
constexpr std::size_t kClassCount = 4;
constexpr std::size_t kSmallest = 64;
constexpr std::size_t kChunkBytes = 64 * 1024;

struct FramePool {
    struct FreeNode {
        FreeNode* next;
    };
    FreeNode* free[kClassCount] = {};
    std::vector<std::unique_ptr<std::byte[]>> chunks;
    std::byte* cursor[kClassCount] = {};
    std::byte* end[kClassCount] = {};

    static int ClassOf(std::size_t size) {
        std::size_t c = kSmallest;
        for (int i = 0; i < static_cast<int>(kClassCount); ++i, c <<= 1)
            if (size <= c) return i;
        return -1;
    }
};

FramePool& Pool() {
    static FramePool pool;
    return pool;
}
}  // namespace

void* AllocateRoutineFrame(std::size_t size) {
    int k = FramePool::ClassOf(size);
    if (k < 0) return ::operator new(size);
    FramePool& pool = Pool();
    if (auto* node = pool.free[k]) {
        pool.free[k] = node->next;
        return node;
    }
    std::size_t bytes = kSmallest << k;
    if (pool.cursor[k] == pool.end[k]) {
        pool.chunks.emplace_back(new std::byte[kChunkBytes]);
        pool.cursor[k] = pool.chunks.back().get();
        pool.end[k] = pool.cursor[k] + kChunkBytes;
    }
    void* p = pool.cursor[k];
    pool.cursor[k] += bytes;
    return p;
}

void FreeRoutineFrame(void* p, std::size_t size) noexcept {
    int k = FramePool::ClassOf(size);
    if (k < 0) return ::operator delete(p);
    auto* node = static_cast<FramePool::FreeNode*>(p);
    node->next = Pool().free[k];
    Pool().free[k] = node;
}

bool RoutineHandle::IsRunning() const {
    auto s = life_.lock();
    return s && !s->finished;
}

bool RoutineHandle::Awaiter::await_suspend(Routine::Handle h) {
    RoutineState& self = h.promise();
    bool ended = !target || target->finished;
    if (ended && !self.stopRequested) return false;
    if (!ended) {
        self.life->awaited = target;
        target->waiters.push_back(self.life);
    }
    self.BeginWait(WaitKind::Routine);
    return true;
}

bool Routine::Awaiter::await_suspend(Handle awaiting) {
    RoutineState& self = awaiting.promise();
    auto started = self.scheduler->Start(std::move(*routine), self.life->owner);
    if (started->finished && !self.stopRequested) return false;  // ran to its end without waiting
    if (!started->finished) {
        self.life->awaited = started;
        started->waiters.push_back(self.life);
    }
    self.BeginWait(WaitKind::Routine);
    return true;
}

void EndOfFrame::await_suspend(Routine::Handle h) const { h.promise().BeginWait(WaitKind::EndOfFrame); }
void FixedStep::await_suspend(Routine::Handle h) const { h.promise().BeginWait(WaitKind::FixedStep); }

void Seconds::await_suspend(Routine::Handle h) const {
    RoutineState& s = h.promise();
    s.resumeAt = Time::timeAsDouble() + seconds;
    s.BeginWait(WaitKind::Seconds);
}

bool Until::await_suspend(Routine::Handle h) {
    RoutineState& s = h.promise();
    // The condition always leaves the awaiter here. GCC 12 destroys a temporary awaiter of
    // a co_await expression twice; an emptied one is harmless to destroy again, while a
    // condition holding shared state (a captured shared_ptr) would be released twice.
    std::function<bool()> p = std::move(pred);
    pred = nullptr;
    if (!s.stopRequested && p()) return false;
    s.life->pred = std::move(p);
    s.BeginWait(WaitKind::Until);
    return true;
}

// ---- scheduler -------------------------------------------------------------------------

RoutineScheduler::~RoutineScheduler() { StopAll(); }

size_t RoutineScheduler::Count() const {
    return static_cast<size_t>(std::count_if(list_.begin(), list_.end(), [](auto* s) { return s != nullptr; }));
}

std::shared_ptr<RoutineLife> RoutineScheduler::Start(Routine r, Component* owner) {
    auto life = std::make_shared<RoutineLife>();
    life->handle = r.Release();
    life->owner = owner;
    RoutineState& s = life->handle.promise();
    s.scheduler = this;
    s.life = life;
    s.slot = static_cast<uint32_t>(list_.size());
    list_.push_back(&s);
    if (owner) {
        // Known to the owner before its first step, so that step can stop it.
        std::erase_if(owner->routines_, [](const auto& l) { return l->finished; });
        owner->routines_.push_back(life);
    }
    Resume(&s);
    return life;
}

void RoutineScheduler::Resume(RoutineState* s) {
    // The two commonest waits keep nothing to clear, and their kind may stay: nothing reads
    // the wait of a running routine, and its next wait overwrites it.
    if (s->wait != WaitKind::NextFrame && s->wait != WaitKind::Seconds) EndWait(s);
    s->held |= RoutineState::kRunning;
    auto h = Routine::Handle::from_promise(static_cast<Routine::promise_type&>(*s));
    h.resume();
    s->held &= static_cast<uint8_t>(~RoutineState::kRunning);
    if (h.done() || s->stopRequested) Finish(s);
}

void RoutineScheduler::EndWait(RoutineState* s) {
    switch (s->wait) {
        case WaitKind::FixedStep: --fixedWaiters_; break;
        case WaitKind::EndOfFrame: --endWaiters_; break;
        case WaitKind::Until: s->life->pred = nullptr; break;
        case WaitKind::Routine: s->life->awaited.reset(); break;
        case WaitKind::Task: s->life->task.reset(); break;
        default: break;
    }
    s->wait = WaitKind::None;
}

void RoutineScheduler::Finish(RoutineState* s) {
    EndWait(s);
    std::shared_ptr<RoutineLife> life = std::move(s->life);
    bool stopped = s->stopRequested;
    auto waiters = std::move(life->waiters);
    list_[s->slot] = nullptr;
    finishedSome_ = true;
    life->finished = true;
    Routine::Handle h = life->handle;
    life->handle = {};
    h.destroy();  // `s` is gone from here on

    // Anyone awaiting a routine that ended normally carries on at once, like a call; a
    // stopped routine's waiters notice in the next frame's routine step.
    if (stopped) return;
    for (auto& weak : waiters) {
        auto w = weak.lock();
        if (!w || w->finished) continue;
        RoutineState& ws = w->state();
        if (!ws.held && ws.wait == WaitKind::Routine && w->awaited == life) Resume(&ws);
    }
}

void RoutineScheduler::Stop(const std::shared_ptr<RoutineLife>& life) {
    if (!life || life->finished) return;
    RoutineState& s = life->handle.promise();
    s.stopRequested = true;
    if (!(s.held & RoutineState::kRunning)) Finish(&s);
}

void RoutineScheduler::StopAll() {
    for (size_t i = 0; i < list_.size(); ++i) {
        RoutineState* s = list_[i];
        if (!s) continue;
        s->stopRequested = true;
        if (!(s->held & RoutineState::kRunning)) Finish(s);
    }
    Collect();
}

template <class Pred>
void RoutineScheduler::Pass(WaitKind kind, Pred&& ready) {
    ++passDepth_;
    const uint64_t barrier = ++passes_;
    // Routines started during the pass are appended and take no step in it.
    const size_t count = list_.size();
    for (size_t i = 0; i < count; ++i) {
        RoutineState* s = list_[i];
        if (!s || s->held || s->waitSeq >= barrier) continue;
        if ((kind == WaitKind::None || s->wait == kind) && ready(*s)) Resume(s);
    }
    --passDepth_;
    Collect();
}

void RoutineScheduler::ResumeFrameWaits() {
    const int64_t frame = Time::frameCount();
    const double now = Time::timeAsDouble();
    Pass(WaitKind::None, [frame, now](RoutineState& s) {
        if (s.wait == WaitKind::NextFrame) return s.waitFrame < frame;  // the common case first
        switch (s.wait) {
            case WaitKind::NextFrame: return s.waitFrame < frame;
            case WaitKind::Seconds: return s.waitFrame < frame && now + kTimeSlack >= s.resumeAt;
            case WaitKind::Until: return s.waitFrame < frame && s.life->pred();
            case WaitKind::Task: return s.life->task && s.life->task->Ready();
            case WaitKind::Routine: return !s.life->awaited || s.life->awaited->finished;
            default: return false;
        }
    });
}

void RoutineScheduler::ResumeFixedStepWaits() {
    if (fixedWaiters_ > 0) Pass(WaitKind::FixedStep, [](RoutineState&) { return true; });
}

void RoutineScheduler::ResumeEndOfFrameWaits() {
    if (endWaiters_ > 0) Pass(WaitKind::EndOfFrame, [](RoutineState&) { return true; });
}

void RoutineScheduler::Collect() {
    if (passDepth_ > 0 || !finishedSome_) return;
    finishedSome_ = false;
    size_t out = 0;
    for (size_t i = 0; i < list_.size(); ++i) {
        if (!list_[i]) continue;
        list_[i]->slot = static_cast<uint32_t>(out);
        list_[out++] = list_[i];
    }
    list_.resize(out);
}

}  // namespace engine
