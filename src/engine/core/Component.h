// A behaviour attached to a game object. The scene calls its hooks in the frame order
// (see Engine.h); a component overrides the ones it needs.
//
// Lifecycle: `Awake` once, when its object is first active in the hierarchy (for a
// template, after the whole tree is built); `OnEnable` each time it becomes enabled and
// active; `Start` once, before its first `Update`; `OnDisable` when it stops being
// enabled and active; `OnDestroy` when it goes away (only if it ever woke).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "Ref.h"
#include "Routine.h"

namespace engine {

class GameObject;
class Transform;
class Scene;
class Collider2D;
struct Collision2D;

// How the scene calls a component's per-frame hooks, made for the component's own type
// when it is added: each runs that hook and says whether the component still wants it.
// A type that keeps Component's hook (which does nothing) has none and is never listed
// for it; a type's own public hook is called directly, not through the virtual table, so
// that a pass reads nothing of a component but what the hook itself touches.
struct FrameHooks {
    using Run = bool (*)(Component&);
    Run fixed = nullptr;
    Run update = nullptr;
    Run late = nullptr;

    template <class T>
    static const FrameHooks& Of();
    // Through the virtual table, for a component whose type is not known.
    static const FrameHooks& Any();
};

class Component : public Tracked {
public:
    Component() = default;
    ~Component() override;

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;
    Scene& scene() const;
    const std::string& name() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    // Enabled, awake and on an object active in the hierarchy: the hooks run.
    bool isActiveAndEnabled() const { return live_; }
    bool started() const { return started_; }

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;

    // Routines owned by this component. They stop when its object is deactivated or
    // destroyed. Starting one on an inactive object does nothing and returns an empty
    // handle.
    RoutineHandle StartRoutine(Routine r);
    void StopRoutine(RoutineHandle& h);
    void StopAllRoutines();

    // Hooks. The scene calls them; game code does not.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // A component that does not override a per-frame hook is dropped from that hook's
    // list after its first call, so idle hooks cost nothing. An override must not call
    // these base versions.
    virtual void FixedUpdate() { idleHooks_ |= kIdleFixed; }
    virtual void Update() { idleHooks_ |= kIdleUpdate; }
    virtual void LateUpdate() { idleHooks_ |= kIdleLate; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // Contact hooks, fed by the physics world after each physics step.
    virtual void OnCollisionEnter2D(const Collision2D&) {}
    virtual void OnCollisionStay2D(const Collision2D&) {}
    virtual void OnTriggerEnter2D(Collider2D&) {}

    // Transforms take no part in the frame hooks.
    virtual bool IsTransform() const { return false; }

private:
    friend class GameObject;
    friend class Scene;
    friend class RoutineScheduler;
    friend struct FrameHooks;

    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool live_ = false;  // OnEnable has run and OnDisable not since
    bool started_ = false;
    bool pendingDestroy_ = false;
    bool queuedForStart_ = false;
    bool dying_ = false;  // its object or itself is to be destroyed this frame
    enum : uint8_t { kIdleFixed = 1, kIdleUpdate = 2, kIdleLate = 4 };
    uint8_t idleHooks_ = 0;
    uint64_t serial_ = 0;                                   // creation order, for the scene's type index
    size_t hookIndex_[3] = {SIZE_MAX, SIZE_MAX, SIZE_MAX};  // slots in the scene's hook lists
    std::vector<std::shared_ptr<RoutineLife>> routines_;
};

namespace hook_detail {
// The hooks of T itself (declared by T or by a base between it and Component), each called
// by its qualified name: T is the component's own type, so that is the hook that runs.
template <class T>
bool Fixed(Component& c) {
    static_cast<T&>(c).T::FixedUpdate();
    return true;
}
template <class T>
bool Update(Component& c) {
    static_cast<T&>(c).T::Update();
    return true;
}
template <class T>
bool Late(Component& c) {
    static_cast<T&>(c).T::LateUpdate();
    return true;
}
}  // namespace hook_detail

template <class T>
const FrameHooks& FrameHooks::Of() {
    using Kept = void (Component::*)();
    // A hook T keeps non-public is not reachable from here: it goes through the virtual
    // table, as Any's do.
    static const FrameHooks hooks = [] {
        FrameHooks h = Any();
        if constexpr (requires { &T::FixedUpdate; })
            h.fixed = std::is_same_v<decltype(&T::FixedUpdate), Kept> ? nullptr : &hook_detail::Fixed<T>;
        if constexpr (requires { &T::Update; })
            h.update = std::is_same_v<decltype(&T::Update), Kept> ? nullptr : &hook_detail::Update<T>;
        if constexpr (requires { &T::LateUpdate; })
            h.late = std::is_same_v<decltype(&T::LateUpdate), Kept> ? nullptr : &hook_detail::Late<T>;
        return h;
    }();
    return hooks;
}

}  // namespace engine
