// The one scene the game runs in: every game object, the routine scheduler, and the
// per-scene services (the physics world, say) that live and die with a load of it.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "GameObject.h"
#include "Routine.h"

namespace engine {

// A template (a prefab): a named function that fills a fresh root object with its
// components and children. `makeTransform`, if set, gives the root a transform of another
// kind (the interface's rectangle transform).
struct Template {
    std::string name;
    std::function<void(GameObject&)> build;
    std::function<std::unique_ptr<Transform>()> makeTransform;

    explicit operator bool() const { return static_cast<bool>(build); }
};

// A service that belongs to one load of a scene. It is destroyed after the scene's
// objects when the scene reloads or ends.
class SceneExtension {
public:
    virtual ~SceneExtension() = default;
};

class Scene {
public:
    using Builder = std::function<void(Scene&)>;

    explicit Scene(Builder builder = {});
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // The scene whose frames run; the last one constructed unless set.
    static Scene* Active() { return active_; }
    void MakeActive() { active_ = this; }

    // Builds the scene from its builder (the first load).
    void Load();

    // ---- objects ----
    GameObject& CreateObject(std::string name, Transform* parent = nullptr,
                             std::unique_ptr<Transform> transform = nullptr);
    // A copy of a template under `parent`, keeping the template's local placement.
    GameObject& Instantiate(const Template& t, Transform* parent = nullptr);
    // A copy placed at a world position and rotation.
    GameObject& Instantiate(const Template& t, Transform* parent, Vector3 position, float rotation = 0);

    // Destroyed at the end of the frame (or after `delay` seconds of game time).
    void Destroy(GameObject* obj);
    void Destroy(GameObject* obj, float delay);
    void Destroy(Component* c);

    void DontDestroyOnLoad(GameObject& root);

    // Active objects only. The scene keeps its objects indexed by name, tag and component
    // type as they come and go, so a look-up visits only the objects that match and a
    // visit (the ForEach forms) allocates nothing.
    GameObject* Find(std::string_view name) const;
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        T* found = nullptr;
        VisitType<T>(includeInactive, [&](T& t) {
            found = &t;
            return false;
        });
        return found;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        VisitType<T>(includeInactive, [&](T& t) {
            out.push_back(&t);
            return true;
        });
        return out;
    }
    // `f(GameObject&)` for each active object with that tag or name, in creation order;
    // `f(T&)` for each component of type T. Objects made by `f` itself may be missed.
    template <class F>
    void ForEachWithTag(std::string_view tag, F&& f) const {
        VisitObjects(byTag_, tag, false, [&](GameObject& o) {
            f(o);
            return true;
        });
    }
    template <class F>
    void ForEachNamed(std::string_view name, F&& f, bool includeInactive = false) const {
        VisitObjects(byName_, name, includeInactive, [&](GameObject& o) {
            f(o);
            return true;
        });
    }
    template <class T, class F>
    void ForEachOfType(F&& f, bool includeInactive = false) const {
        VisitType<T>(includeInactive, [&](T& t) {
            f(t);
            return true;
        });
    }
    bool AnyWithTag(std::string_view tag) const { return FindWithTag(tag) != nullptr; }
    // Every live object, in creation order (destroyed ones leave gaps until the frame ends).
    template <class F>
    void ForEachObject(F&& f) const {
        for (const auto& o : objects_)
            if (o) f(*o);
    }
    size_t ObjectCount() const;

    // ---- reload ----
    // The scene is rebuilt from its builder at the end of the frame; objects marked to
    // survive stay as they are.
    void RequestReload() { reloadRequested_ = true; }
    bool reloadRequested() const { return reloadRequested_; }
    int loadCount() const { return loadCount_; }

    // ---- per-scene services ----
    template <class T>
    T& Extension() {
        for (auto& [type, ext] : extensions_)
            if (type == std::type_index(typeid(T))) return static_cast<T&>(*ext);
        extensions_.emplace_back(std::type_index(typeid(T)), std::make_unique<T>(*this));
        return static_cast<T&>(*extensions_.back().second);
    }
    template <class T>
    T* FindExtension() const {
        for (auto& [type, ext] : extensions_)
            if (type == std::type_index(typeid(T))) return static_cast<T*>(ext.get());
        return nullptr;
    }

    RoutineScheduler& routines() { return routines_; }

    // ---- frame steps (the engine's loop calls these in its order) ----
    void RunFixedUpdate();
    void RunStart();
    void RunUpdate();
    void RunLateUpdate();
    // Destroys what was asked for and performs a requested reload. Returns true when the
    // scene was reloaded.
    bool FinishFrame();

    // Everything built between the start and the end of a build scope wakes together at
    // its end, as a template's tree does: Awake and OnEnable see every field set.
    class BuildScope {
    public:
        explicit BuildScope(Scene& s) : s_(s) { ++s_.buildDepth_; }
        ~BuildScope() { s_.EndBuild(); }
        BuildScope(const BuildScope&) = delete;
        BuildScope& operator=(const BuildScope&) = delete;

    private:
        Scene& s_;
    };

    // Called by every scene that reloads, after the old objects are gone and before the
    // new ones are built.
    std::vector<std::function<void(Scene&)>> onReload;

private:
    friend class GameObject;
    friend class Component;
    friend class Transform;

    void Register(Component& c, const FrameHooks& hooks);
    void EndBuild();
    void WakeAndRefresh(Component& c);
    void RefreshLive(Component& c);
    void ActiveChanged(GameObject& root);
    void MarkPendingDestroy(GameObject& o);
    void MarkDying(Component& c);
    // The hook lists' copy of whether the component's hooks run (live, started, not dying).
    void SyncHooks(Component& c);
    void DestroyNow(GameObject& o);
    void DestroyComponentNow(Component& c);
    void FreeObject(GameObject& o);
    void ForgetHooks(Component& c);
    void Compact();
    void Unload(bool keepSurvivors);

    // ---- indexes ----
    // Entries keep their creation serials, so a list stays in creation order and an entry
    // is found by binary search; a removed one leaves a hole until the frame ends.
    struct ObjectEntry {
        uint64_t serial;
        GameObject* object;
    };
    struct ObjectList {
        std::vector<ObjectEntry> entries;
        size_t holes = 0;
    };
    struct StringHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    using ObjectIndex = std::unordered_map<std::string, ObjectList, StringHash, std::equal_to<>>;
    struct ComponentEntry {
        uint64_t object, component;
        Component* c;
        // A type's list is kept in the order the components were made: by object, then
        // by component.
        static bool Before(const ComponentEntry& a, const ComponentEntry& b) {
            return a.object != b.object ? a.object < b.object : a.component < b.component;
        }
    };
    struct TypeList {
        bool (*matches)(const Component&);
        std::vector<ComponentEntry> entries;
        size_t holes = 0;
    };

    static void IndexObject(ObjectIndex& index, const std::string& key, GameObject& o);
    void UnindexObject(ObjectIndex& index, const std::string& key, GameObject& o);
    void IndexComponent(Component& c);
    void UnindexComponent(Component& c);
    void IndexRenamed(GameObject& o, const std::string& before);
    void IndexRetagged(GameObject& o, const std::string& before);
    TypeList& ListOf(size_t slot, bool (*matches)(const Component&)) const;
    static bool Visible(const GameObject& o, bool includeInactive) {
        return !o.pendingDestroy_ && (includeInactive || o.activeInHierarchy_);
    }

    template <class F>
    static void VisitObjects(const ObjectIndex& index, std::string_view key, bool includeInactive, F&& f) {
        auto it = index.find(key);
        if (it == index.end()) return;
        const auto& entries = it->second.entries;
        for (size_t i = 0; i < entries.size(); ++i)
            if (GameObject* o = entries[i].object; o && Visible(*o, includeInactive))
                if (!f(*o)) return;
    }
    template <class T>
    static bool Matches(const Component& c) {
        return dynamic_cast<const T*>(&c) != nullptr;
    }
    template <class T>
    static size_t TypeSlot() {
        static const size_t slot = nextTypeSlot_++;
        return slot;
    }
    template <class T, class F>
    void VisitType(bool includeInactive, F&& f) const {
        const TypeList& list = ListOf(TypeSlot<T>(), &Matches<T>);
        for (size_t i = 0; i < list.entries.size(); ++i) {
            Component* c = list.entries[i].c;
            if (!c || c->pendingDestroy_ || !Visible(*c->gameObject_, includeInactive)) continue;
            if (!f(*static_cast<T*>(c))) return;
        }
    }

    static inline Scene* active_ = nullptr;
    static inline size_t nextTypeSlot_ = 0;

    Builder builder_;
    std::vector<std::unique_ptr<GameObject>> objects_;  // creation order; null where freed
    // Behaviours in creation order, one list per frame hook: fixed, update, late. Each
    // entry keeps what its pass needs: the hook to call and whether it runs now, so the
    // pass skips a component without touching it.
    enum HookKind { kFixedHook, kUpdateHook, kLateHook, kHookKinds };
    // Sixteen bytes: the component's address with its lowest bit set while its hook runs
    // (live, started and not dying), and the hook.
    struct Hook {
        uintptr_t tagged = 0;  // 0 where one left, until the frame ends
        FrameHooks::Run run = nullptr;
        Component* c() const { return reinterpret_cast<Component*>(tagged & ~uintptr_t{1}); }
        bool runs() const { return tagged & 1; }
        void SetRuns(bool on) { tagged = (tagged & ~uintptr_t{1}) | (on ? 1 : 0); }
    };
    std::vector<Hook> hooks_[kHookKinds];
    template <HookKind kind>
    void RunHook();
    std::vector<Component*> startQueue_;
    std::vector<Ref<Component>> pendingAwake_;
    std::vector<Ref<GameObject>> pendingDestroy_;
    std::vector<Ref<Component>> pendingDestroyComponents_;
    std::vector<std::pair<double, Ref<GameObject>>> delayedDestroy_;
    std::vector<std::pair<std::type_index, std::unique_ptr<SceneExtension>>> extensions_;
    RoutineScheduler routines_;
    int buildDepth_ = 0;
    bool reloadRequested_ = false;
    bool gaps_ = false;
    int loadCount_ = 0;
    uint64_t nextSerial_ = 0;
    ObjectIndex byName_, byTag_;
    std::vector<ObjectList*> holed_;                         // lists with holes to close at the end of the frame
    mutable std::vector<std::unique_ptr<TypeList>> byType_;  // by type slot; made at the first look-up
};

}  // namespace engine
