// The physics of one load of the scene: a Box2D world without gravity, the bodies and
// colliders in it, and the contact callbacks of each step. It is a scene extension, so a
// reload drops it after the scene's objects; objects kept across the reload join the new
// world on its first step.
//
// One step (PhysicsModule calls it once per fixed step, after every FixedUpdate):
//  1. bodies whose transform game code moved are teleported there; colliders whose
//     scale or placement changed are rebuilt; destroyed objects leave the simulation;
//  2. one Box2D step of Time::fixedDeltaTime (8 velocity, 3 position iterations);
//  3. every moving body's pose is written to its transform;
//  4. contact callbacks: first the contacts that began in this step (collision enter or
//     trigger enter, in the order Box2D found them), then one collision stay for each
//     contact that was already touching before it. Each goes to both sides.
//  5. changes asked for inside the callbacks that would alter the Box2D world (new or
//     removed bodies and colliders, body types, enabling, mass) are applied.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collision2D.h"

class b2World;
class b2Body;
class b2Contact;

namespace engine {

class Collider2D;
class Rigidbody2D;

// Whether a query reports trigger colliders.
enum class QueryTriggers { Include, Ignore };

class PhysicsWorld : public SceneExtension {
public:
    explicit PhysicsWorld(Scene& scene);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // One physics step, its callbacks and the changes they asked for.
    void Step();

    // Teleports bodies to transforms that game code moved and rebuilds changed
    // colliders. Steps and queries do this themselves.
    void SyncTransforms();

    // Colliders overlapping the circle, oldest first. Disabled colliders and objects
    // being destroyed are never reported; triggers are unless asked otherwise.
    Collider2D* OverlapCircle(Vector2 center, float radius, QueryTriggers triggers = QueryTriggers::Include);
    std::vector<Collider2D*> OverlapCircleAll(Vector2 center, float radius,
                                              QueryTriggers triggers = QueryTriggers::Include);

    // True inside the contact callbacks, while world changes wait.
    bool dispatching() const { return dispatching_; }
    Scene& scene() const { return scene_; }
    // The Box2D world itself, for measuring and for tests.
    b2World& native() { return *world_; }

    // Objects that survived a reload of `scene` and wait for its next world.
    static bool HasWaiting(const Scene& scene);

private:
    friend class Rigidbody2D;
    friend class Collider2D;
    class Listener;

    struct Event {
        enum Kind : uint8_t { kCollisionEnter, kTriggerEnter, kCollisionStay };
        Kind kind;
        Collider2D* a;
        Collider2D* b;
        b2Contact* contact;  // stays: points are read at dispatch
        Vector2 velocityA, velocityB;
        bool pointsRead = false;
        int count = 0;
        ContactPoint2D points[2];  // normals from a toward b
    };
    // A collision contact that is touching, kept from its begin to its end.
    struct Touching {
        b2Contact* contact;
        b2Body* bodyA;
        b2Body* bodyB;
        Collider2D* a;
        Collider2D* b;
        uint64_t since;  // the step it began in
    };

    void Register(Rigidbody2D& rb);
    void Register(Collider2D& c);
    void Unregister(Rigidbody2D& rb);
    void Unregister(Collider2D& c);
    void Watch(Collider2D& c, bool on);
    void Request(Rigidbody2D& rb);
    void Request(Collider2D& c);
    void ApplyPending();
    void Compact();
    void WriteBack();
    void BeginContact(b2Contact* contact);
    void EndContact(b2Contact* contact);

    void CollectStays();
    void Dispatch();
    void Deliver(Event& e, Collider2D& self, Collider2D& other, bool sideA);
    template <class MakeCollision>
    void DeliverTo(GameObject& target, const Event& e, Collider2D& self, Collider2D& other, MakeCollision& make);
    void WakeAround(b2Body& body);
    void Query(Vector2 center, float radius, QueryTriggers triggers, std::vector<Collider2D*>& out);

    // Every change of a transform bumps its version; hashing the versions and identities
    // of the chain up to `stop` tells whether anything that places a shape changed.
    static uint64_t ChainKey(const Transform* t, const Transform* stop) {
        uint64_t h = 0xcbf29ce484222325ull;
        for (; t && t != stop; t = t->parent()) {
            h = (h ^ t->version()) * 0x100000001b3ull;
            h = (h ^ reinterpret_cast<uintptr_t>(t)) * 0x100000001b3ull;
        }
        return h;
    }

    Scene& scene_;
    std::unique_ptr<b2World> world_;
    std::unique_ptr<Listener> listener_;
    std::vector<Rigidbody2D*> bodies_;  // in joining order; null where one left
    std::vector<Collider2D*> colliders_;
    std::vector<Collider2D*> watched_;  // those that check their own transforms
    bool gaps_ = false;
    uint64_t nextSerial_ = 1;
    bool stepping_ = false;     // inside b2World::Step
    bool dispatching_ = false;  // inside the callbacks
    std::vector<Ref<Rigidbody2D>> pendingBodies_;
    std::vector<Ref<Collider2D>> pendingColliders_;
    uint64_t stepCount_ = 0;
    std::vector<Event> events_;
    std::vector<Touching> touching_;
    std::unordered_map<b2Contact*, size_t> touchingIndex_;
};

}  // namespace engine
