/*
 * Connects a component to its object and scene: enabling changes go to the scene, routines to the
 * scene's scheduler, and the fallback hooks report whether they want calling again.
 */
#include "Component.h"

#include <algorithm>

#include "Console.h"
#include "GameObject.h"
#include "Scene.h"

namespace engine {

Component::~Component() = default;

const FrameHooks& FrameHooks::Any() {
    // Component's own hooks mark themselves idle: the scene drops the component from
    // that hook's list after the first call.
    static const FrameHooks any{
        [](Component& c) {
            c.FixedUpdate();
            return !(c.idleHooks_ & Component::kIdleFixed);
        },
        [](Component& c) {
            c.Update();
            return !(c.idleHooks_ & Component::kIdleUpdate);
        },
        [](Component& c) {
            c.LateUpdate();
            return !(c.idleHooks_ & Component::kIdleLate);
        },
    };
    return any;
}

Transform& Component::transform() const { return gameObject_->transform(); }
Scene& Component::scene() const { return gameObject_->scene(); }
const std::string& Component::name() const { return gameObject_->name(); }

void Component::SetEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    gameObject_->scene().RefreshLive(*this);
}

RoutineHandle Component::StartRoutine(Routine r) {
    if (!r.valid()) return {};
    // enabled_ is not checked, so a disabled component on an active object can still start
    // routines.
    if (!gameObject_->activeInHierarchy() || pendingDestroy_ || gameObject_->IsPendingDestroy()) {
        Console::Warn("a routine of '" + name() + "' was not started: its object is inactive");
        return {};
    }
    // The first step runs inside Start, so the returned handle may already be finished.
    return RoutineScheduler::HandleOf(scene().routines().Start(std::move(r), this));
}

void Component::StopRoutine(RoutineHandle& h) {
    // A routine that stops itself is only marked here; its frame is destroyed once the running
    // step suspends.
    if (auto life = h.life_.lock(); life && !life->finished) life->handle.promise().scheduler->Stop(life);
    h = {};
}

void Component::StopAllRoutines() {
    // Detached first, since destroying a routine's frame can run code that starts another here and
    // changes routines_.
    auto list = std::move(routines_);
    routines_.clear();
    for (auto& s : list) scene().routines().Stop(s);
}

}  // namespace engine
