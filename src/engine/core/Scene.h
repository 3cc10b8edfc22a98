// The one scene the game runs in: every game object, the routine scheduler, and the
// per-scene services (the physics world, say) that live and die with a load of it.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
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

    // Active objects only.
    GameObject* Find(std::string_view name) const;
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (const auto& o : objects_)
            if (o && !o->pendingDestroy_ && (includeInactive || o->activeInHierarchy_))
                if (T* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (const auto& o : objects_)
            if (o && !o->pendingDestroy_ && (includeInactive || o->activeInHierarchy_))
                for (T* t : o->GetComponents<T>()) out.push_back(t);
        return out;
    }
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

    void Register(Component& c);
    void EndBuild();
    void WakeAndRefresh(Component& c);
    void RefreshLive(Component& c);
    void ActiveChanged(GameObject& root);
    void MarkPendingDestroy(GameObject& o);
    void MarkDying(Component& c);
    void DestroyNow(GameObject& o);
    void DestroyComponentNow(Component& c);
    void FreeObject(GameObject& o);
    void ForgetHooks(Component& c);
    void Compact();
    void Unload(bool keepSurvivors);

    static inline Scene* active_ = nullptr;

    Builder builder_;
    std::vector<std::unique_ptr<GameObject>> objects_;  // creation order; null where freed
    // Behaviours in creation order, one list per frame hook: fixed, update, late.
    enum HookKind { kFixedHook, kUpdateHook, kLateHook, kHookKinds };
    std::vector<Component*> hooks_[kHookKinds];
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
};

}  // namespace engine
