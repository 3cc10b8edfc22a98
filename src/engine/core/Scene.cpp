#include "Scene.h"

#include <algorithm>

#include "Time.h"

namespace engine {

Scene::Scene(Builder builder) : builder_(std::move(builder)) { active_ = this; }

Scene::~Scene() {
    // Goes first, so that the OnDisable and OnDestroy hooks run while the lists, indexes and
    // services still exist.
    Unload(false);
    if (active_ == this) active_ = nullptr;
}

void Scene::Load() {
    ++loadCount_;
    if (!builder_) return;
    // Closes when Load returns, so nothing the builder makes wakes before the builder is done.
    BuildScope scope(*this);
    builder_(*this);
}

// ---- objects ---------------------------------------------------------------------------

GameObject& Scene::CreateObject(std::string name, Transform* parent, std::unique_ptr<Transform> transform) {
    std::unique_ptr<GameObject> owned(new GameObject(*this, std::move(name)));
    GameObject& o = *owned;
    // The position in `objects_`, which FreeObject uses to find the slot; Compact renumbers it.
    // The serial below is not reused, even across reloads, and is what keeps the indexes sorted.
    o.index_ = objects_.size();
    o.serial_ = nextSerial_++;
    objects_.push_back(std::move(owned));
    IndexObject(byName_, o.name_, o);
    IndexObject(byTag_, o.tag_, o);
    if (!transform) transform = std::make_unique<Transform>();
    o.transform_ = transform.get();
    o.Attach(std::move(transform));
    if (parent) {
        o.transform_->parent_ = parent;
        parent->children_.push_back(o.transform_);
        // A child of an inactive parent starts inactive, so its components do not wake until
        // ActiveChanged reaches them.
        o.activeInHierarchy_ = parent->gameObject().activeInHierarchy_;
        // A child made under a doomed parent is doomed with it. It needs no queue entry, because
        // DestroyNow on the parent goes through its children.
        if (parent->gameObject().pendingDestroy_) MarkPendingDestroy(o);
    }
    return o;
}

GameObject& Scene::Instantiate(const Template& t, Transform* parent) {
    BuildScope scope(*this);
    GameObject& o = CreateObject(t.name + "(Clone)", parent, t.makeTransform ? t.makeTransform() : nullptr);
    // The object keeps its own copy, so the caller's template need not outlive it.
    o.source_ = std::make_shared<const Template>(t);
    if (t.build) t.build(o);
    return o;
}

GameObject& Scene::Instantiate(const Template& t, Transform* parent, Vector3 position, float rotation) {
    // Holds back the wake-up that would end the inner Instantiate: the depth goes from 1 to 2 and
    // back to 1 there, and reaches 0 after the placement below. Awake thus sees the final
    // position.
    BuildScope scope(*this);
    GameObject& o = Instantiate(t, parent);
    o.transform().SetPosition(position);
    o.transform().SetRotation(rotation);
    return o;
}

// Takes effect at once for the whole subtree: look-ups skip the flagged objects and RunHook skips
// their components, though all of them stay in memory until FinishFrame.
void Scene::MarkPendingDestroy(GameObject& o) {
    o.pendingDestroy_ = true;
    for (auto& c : o.components_) MarkDying(*c);
    for (Transform* c : o.transform().children()) MarkPendingDestroy(c->gameObject());
}

void Scene::MarkDying(Component& c) {
    c.dying_ = true;
    SyncHooks(c);
    for (auto& r : c.routines_) r->MarkDying();
}

void Scene::SyncHooks(Component& c) {
    const bool runs = c.live_ && c.started_ && !c.dying_;
    for (int k = 0; k < kHookKinds; ++k)
        if (c.hookIndex_[k] < hooks_[k].size() && hooks_[k][c.hookIndex_[k]].c() == &c)
            hooks_[k][c.hookIndex_[k]].SetRuns(runs);
}

void Scene::Destroy(GameObject* obj) {
    // Also covers a child of an object already marked, which goes with its parent.
    if (!obj || obj->pendingDestroy_) return;
    MarkPendingDestroy(*obj);
    pendingDestroy_.emplace_back(obj);
}

void Scene::Destroy(GameObject* obj, float delay) {
    if (!obj) return;
    if (delay <= 0) return Destroy(obj);
    // The `Ref` lets the object go earlier by another way; FinishFrame then drops the entry. With
    // the clock at 10 and a delay of 2, the object is due in the first FinishFrame at time 12 or
    // later.
    delayedDestroy_.emplace_back(Time::timeAsDouble() + delay, Ref<GameObject>(obj));
}

void Scene::Destroy(Component* c) {
    if (!c || c->pendingDestroy_) return;
    if (c->IsTransform()) return Destroy(&c->gameObject());
    c->pendingDestroy_ = true;
    MarkDying(*c);
    pendingDestroyComponents_.emplace_back(c);
}

void Scene::DontDestroyOnLoad(GameObject& root) {
    // Unload tests the flag on roots alone, so an object left under a parent would be destroyed
    // along with it.
    if (root.transform().parent()) root.transform().SetParent(nullptr);
    root.survivesReload_ = true;
}

GameObject* Scene::Find(std::string_view name) const {
    GameObject* found = nullptr;
    VisitObjects(byName_, name, false, [&](GameObject& o) {
        found = &o;
        // Returning false ends the visit, which makes the result the oldest active match.
        return false;
    });
    return found;
}

GameObject* Scene::FindWithTag(std::string_view tag) const {
    GameObject* found = nullptr;
    VisitObjects(byTag_, tag, false, [&](GameObject& o) {
        found = &o;
        return false;
    });
    return found;
}

std::vector<GameObject*> Scene::FindGameObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    VisitObjects(byTag_, tag, false, [&](GameObject& o) {
        out.push_back(&o);
        return true;
    });
    return out;
}

// ---- indexes ---------------------------------------------------------------------------

void Scene::IndexObject(ObjectIndex& index, const std::string& key, GameObject& o) {
    auto it = index.find(std::string_view(key));
    if (it == index.end()) it = index.emplace(key, ObjectList{}).first;
    auto& entries = it->second.entries;
    // Objects come in creation order, except one renamed or retagged later.
    if (entries.empty() || entries.back().serial < o.serial_) {
        entries.push_back({o.serial_, &o});
        return;
    }
    auto at = std::lower_bound(entries.begin(), entries.end(), o.serial_,
                               [](const ObjectEntry& e, uint64_t s) { return e.serial < s; });
    // The object is back under a key it left before the hole was closed (renamed A to B to A,
    // say), so its old entry is filled again. The list may then stand in `holed_` with no holes,
    // or twice after another removal; Compact copes with both.
    if (at != entries.end() && at->serial == o.serial_) {
        if (!at->object) --it->second.holes;
        at->object = &o;
        return;
    }
    // Keeps the serials ascending, which the binary searches rely on: 5 added to 3, 7, 9 goes
    // before 7.
    entries.insert(at, {o.serial_, &o});
}

void Scene::UnindexObject(ObjectIndex& index, const std::string& key, GameObject& o) {
    auto it = index.find(std::string_view(key));
    if (it == index.end()) return;
    auto& entries = it->second.entries;
    auto at = std::lower_bound(entries.begin(), entries.end(), o.serial_,
                               [](const ObjectEntry& e, uint64_t s) { return e.serial < s; });
    if (at == entries.end() || at->serial != o.serial_ || !at->object) return;
    // Nulled rather than erased, so that a visit in progress keeps its position.
    at->object = nullptr;
    // The first hole alone puts the list on `holed_`. The pointer stays good because an
    // unordered_map does not move its elements when it grows, and lists are not removed from it.
    if (it->second.holes++ == 0) holed_.push_back(&it->second);
}

// `o.name_` must already hold the new name; `before` is the key the object is still filed under.
void Scene::IndexRenamed(GameObject& o, const std::string& before) {
    UnindexObject(byName_, before, o);
    IndexObject(byName_, o.name_, o);
}

void Scene::IndexRetagged(GameObject& o, const std::string& before) {
    UnindexObject(byTag_, before, o);
    IndexObject(byTag_, o.tag_, o);
}

Scene::TypeList& Scene::ListOf(size_t slot, bool (*matches)(const Component&)) const {
    // Slots of types not looked up stay null. Each list is allocated on its own, so growing this
    // vector does not move a list that a visit is walking while its callback looks up another
    // type.
    if (slot >= byType_.size()) byType_.resize(slot + 1);
    if (!byType_[slot]) {
        // The first look-up of a type reads the scene once; from then on the list follows
        // every component added and removed.
        auto list = std::make_unique<TypeList>();
        list->matches = matches;
        for (const auto& o : objects_)
            if (o)
                for (const auto& c : o->components_)
                    if (matches(*c)) list->entries.push_back({o->serial_, c->serial_, c.get()});
        byType_[slot] = std::move(list);
    }
    return *byType_[slot];
}

void Scene::IndexComponent(Component& c) {
    const GameObject& o = *c.gameObject_;
    for (auto& list : byType_) {
        if (!list || !list->matches(c)) continue;
        auto& entries = list->entries;
        ComponentEntry e{o.serial_, c.serial_, &c};
        // A component added to an older object belongs in the middle: with entries (2,5) and
        // (4,6), a new (2,7) goes between them.
        if (entries.empty() || ComponentEntry::Before(entries.back(), e)) entries.push_back(e);
        else entries.insert(std::lower_bound(entries.begin(), entries.end(), e, ComponentEntry::Before), e);
    }
}

// Needs the component still alive and attached, since `matches` casts it and the search key comes
// from its object. The hole is closed by Compact once the caller has set `gaps_`.
void Scene::UnindexComponent(Component& c) {
    const GameObject& o = *c.gameObject_;
    for (auto& list : byType_) {
        if (!list || !list->matches(c)) continue;
        auto& entries = list->entries;
        ComponentEntry e{o.serial_, c.serial_, &c};
        auto at = std::lower_bound(entries.begin(), entries.end(), e, ComponentEntry::Before);
        if (at == entries.end() || at->c != &c) continue;
        at->c = nullptr;
        ++list->holes;
    }
}

size_t Scene::ObjectCount() const {
    return static_cast<size_t>(
        std::count_if(objects_.begin(), objects_.end(), [](const auto& o) { return o != nullptr; }));
}

// ---- lifecycle -------------------------------------------------------------------------

void Scene::Register(Component& c, const FrameHooks& hooks) {
    IndexComponent(c);
    if (c.IsTransform()) {
        c.awoken_ = true;
        return;
    }
    const FrameHooks::Run runs[kHookKinds] = {hooks.fixed, hooks.update, hooks.late};
    for (int k = 0; k < kHookKinds; ++k) {
        if (!runs[k]) continue;  // the type keeps Component's hook, which does nothing
        c.hookIndex_[k] = hooks_[k].size();
        hooks_[k].push_back({reinterpret_cast<uintptr_t>(&c), runs[k]});
    }
    if (buildDepth_ > 0) pendingAwake_.emplace_back(&c);
    else WakeAndRefresh(c);
}

void Scene::EndBuild() {
    if (--buildDepth_ > 0) return;
    // Components created by the Awake of others join the same pass.
    for (size_t i = 0; i < pendingAwake_.size(); ++i)
        if (Component* c = pendingAwake_[i].Get()) WakeAndRefresh(*c);
    pendingAwake_.clear();
}

void Scene::WakeAndRefresh(Component& c) {
    // A component on an inactive object stays un-awoken; ActiveChanged comes back for it.
    if (c.pendingDestroy_ || !c.gameObject_->activeInHierarchy_) return;
    if (!c.awoken_) {
        // Set before the call, so that a nested pass over the queue does not run Awake twice.
        c.awoken_ = true;
        c.Awake();
    }
    RefreshLive(c);
}

void Scene::RefreshLive(Component& c) {
    bool want = c.awoken_ && c.enabled_ && !c.pendingDestroy_ && c.gameObject_->activeInHierarchy_;
    if (want == c.live_) return;
    c.live_ = want;
    SyncHooks(c);
    if (want) {
        if (!c.started_ && !c.queuedForStart_) {
            c.queuedForStart_ = true;
            startQueue_.push_back(&c);
        }
        c.OnEnable();
    } else {
        c.OnDisable();
    }
}

void Scene::ActiveChanged(GameObject& root) {
    // First settle the new state of the whole subtree, then tell the components, so
    // that every hook sees the final hierarchy.
    std::vector<GameObject*> changed;
    auto settle = [&](auto&& self, GameObject& o, bool parentActive) -> void {
        bool now = parentActive && o.activeSelf_;
        // An object whose own state does not change shuts off its subtree: when a parent is
        // switched on, a child with `activeSelf_` false stays inactive, and nothing below it is
        // visited.
        if (now == o.activeInHierarchy_) return;
        o.activeInHierarchy_ = now;
        changed.push_back(&o);
        for (Transform* c : o.transform().children()) self(self, c->gameObject(), now);
    };
    Transform* p = root.transform().parent();
    settle(settle, root, p ? p->gameObject().activeInHierarchy_ : true);

    std::vector<Ref<GameObject>> refs(changed.begin(), changed.end());
    for (auto& ref : refs) {
        GameObject* o = ref.Get();
        if (!o) continue;
        // Goes by index and reads the size anew, because a hook may add components to this object.
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component& c = *o->components_[i];
            if (c.IsTransform()) continue;
            // Reads the current state rather than the one settled above, since an earlier hook may
            // have switched the object again.
            if (!o->activeInHierarchy_) {
                c.StopAllRoutines();
                RefreshLive(c);
            } else if (buildDepth_ > 0 && !c.awoken_) {
                pendingAwake_.emplace_back(&c);
            } else {
                WakeAndRefresh(c);
            }
        }
    }
}

// ---- frame steps -----------------------------------------------------------------------

template <Scene::HookKind kind>
void Scene::RunHook() {
    auto& list = hooks_[kind];
    // Components added during the pass have not started: none of them runs in it.
    const size_t count = list.size();
    for (size_t i = 0; i < count; ++i) {
        // Read before the call: the hook may add components, and the list grows.
        const uintptr_t tagged = list[i].tagged;
        if (!(tagged & 1)) continue;
        Component* c = reinterpret_cast<Component*>(tagged & ~uintptr_t{1});
        // Nothing is freed inside a hook, so `c` is still there.
        if (!list[i].run(*c)) {
            list[i] = Hook{};
            c->hookIndex_[kind] = SIZE_MAX;
            gaps_ = true;
        }
    }
}

void Scene::RunFixedUpdate() { RunHook<kFixedHook>(); }

void Scene::RunStart() {
    for (size_t i = 0; i < startQueue_.size(); ++i) {
        Component* c = startQueue_[i];
        if (!c) continue;
        c->queuedForStart_ = false;
        if (c->started_ || !c->live_ || c->gameObject_->pendingDestroy_) continue;
        c->started_ = true;
        SyncHooks(*c);
        c->Start();
    }
    // Those not live stay un-started and are queued again when they become live.
    startQueue_.clear();
}

void Scene::RunUpdate() { RunHook<kUpdateHook>(); }
void Scene::RunLateUpdate() { RunHook<kLateHook>(); }

void Scene::DestroyComponentNow(Component& c) {
    // Forces RefreshLive below to find the component not live, so OnDisable comes before
    // OnDestroy. One that never woke gets no OnDestroy.
    c.pendingDestroy_ = true;
    c.StopAllRoutines();
    RefreshLive(c);
    if (c.awoken_) c.OnDestroy();
}

void Scene::DestroyNow(GameObject& o) {
    // Children first keeps every OnDestroy able to reach its parent.
    std::vector<Ref<GameObject>> children;
    for (Transform* c : o.transform().children()) children.emplace_back(&c->gameObject());
    for (auto& c : children)
        if (GameObject* g = c.Get()) DestroyNow(*g);

    // Not yet set when Unload is the caller. With it set, a Destroy of this object from one of the
    // hooks below is ignored.
    o.pendingDestroy_ = true;
    for (size_t i = 0; i < o.components_.size(); ++i)
        if (!o.components_[i]->IsTransform()) DestroyComponentNow(*o.components_[i]);
    FreeObject(o);
}

void Scene::FreeObject(GameObject& o) {
    Transform& t = o.transform();
    if (t.parent_) std::erase(t.parent_->children_, &t);
    for (Transform* c : t.children_) c->parent_ = nullptr;  // already freed children leave no trace
    t.children_.clear();
    // The hook lists, indexes and start queue hold raw pointers, so they are cleared while the
    // components and the object's name and tag can still be read.
    for (auto& c : o.components_) ForgetHooks(*c);
    UnindexObject(byName_, o.name_, o);
    UnindexObject(byTag_, o.tag_, o);
    objects_[o.index_].reset();
    gaps_ = true;
}

void Scene::ForgetHooks(Component& c) {
    UnindexComponent(c);
    for (int k = 0; k < kHookKinds; ++k)
        if (c.hookIndex_[k] < hooks_[k].size() && hooks_[k][c.hookIndex_[k]].c() == &c)
            hooks_[k][c.hookIndex_[k]] = Hook{};
    if (c.queuedForStart_) std::replace(startQueue_.begin(), startQueue_.end(), &c, static_cast<Component*>(nullptr));
}

void Scene::Compact() {
    if (!gaps_) return;
    // (An emptied list is kept: the same names and tags come back.)
    for (ObjectList* list : holed_) {
        std::erase_if(list->entries, [](const ObjectEntry& e) { return !e.object; });
        list->holes = 0;
    }
    holed_.clear();
    for (auto& list : byType_)
        if (list && list->holes > 0) {
            std::erase_if(list->entries, [](const ComponentEntry& e) { return !e.c; });
            list->holes = 0;
        }
    std::erase(objects_, nullptr);
    for (size_t i = 0; i < objects_.size(); ++i) objects_[i]->index_ = i;
    for (int k = 0; k < kHookKinds; ++k) {
        std::erase_if(hooks_[k], [](const Hook& h) { return !h.tagged; });
        for (size_t i = 0; i < hooks_[k].size(); ++i) hooks_[k][i].c()->hookIndex_[k] = i;
    }
    gaps_ = false;
}

bool Scene::FinishFrame() {
    for (auto& [at, ref] : delayedDestroy_)
        if (ref && Time::timeAsDouble() + 1e-9 >= at) Destroy(ref.Get());
    std::erase_if(delayedDestroy_, [](auto& d) { return !d.second || d.second->IsPendingDestroy(); });

    // Destroying may ask for more destruction (an OnDestroy that removes a partner).
    while (!pendingDestroyComponents_.empty() || !pendingDestroy_.empty()) {
        // Taken out first, because an OnDestroy may append to the member list; such requests are
        // handled in the next round.
        auto comps = std::move(pendingDestroyComponents_);
        pendingDestroyComponents_.clear();
        for (auto& ref : comps) {
            Component* c = ref.Get();
            if (!c) continue;
            DestroyComponentNow(*c);
            GameObject& o = c->gameObject();
            // Must come before the erase, which frees the component.
            ForgetHooks(*c);
            std::erase_if(o.components_, [c](const auto& p) { return p.get() == c; });
            gaps_ = true;
        }
        auto objs = std::move(pendingDestroy_);
        pendingDestroy_.clear();
        for (auto& ref : objs)
            if (GameObject* o = ref.Get()) DestroyNow(*o);
    }

    bool reloaded = false;
    if (reloadRequested_) {
        // Cleared before Load, so a request made while rebuilding holds for the next frame.
        reloadRequested_ = false;
        Unload(true);
        for (auto& f : onReload) f(*this);
        Load();
        reloaded = true;
    }
    Compact();
    return reloaded;
}

void Scene::Unload(bool keepSurvivors) {
    std::vector<Ref<GameObject>> roots;
    for (auto& o : objects_)
        if (o && !o->transform().parent() && !(keepSurvivors && o->survivesReload_)) roots.emplace_back(o.get());
    for (auto& r : roots)
        if (GameObject* o = r.Get()) DestroyNow(*o);
    pendingDestroy_.clear();
    pendingDestroyComponents_.clear();
    delayedDestroy_.clear();
    pendingAwake_.clear();
    // Services go last, in the reverse order of their creation.
    while (!extensions_.empty()) extensions_.pop_back();
    Compact();
}

}  // namespace engine
