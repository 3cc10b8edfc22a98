#include "PhysicsWorld.h"

#include <box2d/box2d.h>
#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {

namespace {

constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;

Collider2D* ColliderOf(b2Fixture* f) { return reinterpret_cast<Collider2D*>(f->GetUserData().pointer); }

Vector2 ToVector(b2Vec2 v) { return {v.x, v.y}; }

// Objects kept across a reload whose bodies went with the old world.
struct Waiting {
    const Scene* scene;
    Ref<Rigidbody2D> body;
    Ref<Collider2D> collider;
};
std::vector<Waiting>& WaitingList() {
    static std::vector<Waiting> list;
    return list;
}

void ReadManifold(b2Contact& c, int& count, ContactPoint2D* points) {
    b2WorldManifold wm;
    c.GetWorldManifold(&wm);
    count = std::min(c.GetManifold()->pointCount, 2);
    for (int i = 0; i < count; ++i) points[i] = {ToVector(wm.points[i]), ToVector(wm.normal), wm.separations[i]};
}

}  // namespace

// Box2D calls this inside the step, with the world locked: it only takes notes.
class PhysicsWorld::Listener : public b2ContactListener {
public:
    explicit Listener(PhysicsWorld& w) : w_(w) {}
    void BeginContact(b2Contact* contact) override { w_.BeginContact(contact); }
    // Also called outside the step, when a body or fixture that touches goes away.
    void EndContact(b2Contact* contact) override { w_.EndContact(contact); }

private:
    PhysicsWorld& w_;
};

PhysicsWorld::PhysicsWorld(Scene& scene)
    : scene_(scene), world_(std::make_unique<b2World>(b2Vec2(0, 0))), listener_(std::make_unique<Listener>(*this)) {
    world_->SetContactListener(listener_.get());
    // Survivors of a reload join on the first step; joining here would ask the scene for
    // this very extension before it is stored.
    auto& waiting = WaitingList();
    for (auto& w : waiting) {
        if (w.scene != &scene) continue;
        if (w.body) pendingBodies_.push_back(w.body);
        if (w.collider) pendingColliders_.push_back(w.collider);
    }
    std::erase_if(waiting, [&](const Waiting& w) { return w.scene == &scene || (!w.body && !w.collider); });
}

PhysicsWorld::~PhysicsWorld() {
    // Whatever is still registered outlives this load of the scene (kept objects): it
    // forgets its Box2D parts, which go with the world, and waits for the next world.
    auto& waiting = WaitingList();
    std::erase_if(waiting, [](const Waiting& w) { return !w.body && !w.collider; });
    for (Rigidbody2D* rb : bodies_)
        if (rb) {
            rb->Orphan();
            waiting.push_back({&scene_, rb, nullptr});
        }
    for (Collider2D* c : colliders_)
        if (c) {
            c->Orphan();
            waiting.push_back({&scene_, nullptr, c});
        }
    world_->SetContactListener(nullptr);
}

bool PhysicsWorld::HasWaiting(const Scene& scene) {
    for (auto& w : WaitingList())
        if (w.scene == &scene && (w.body || w.collider)) return true;
    return false;
}

// ---- registry --------------------------------------------------------------------------

void PhysicsWorld::Register(Rigidbody2D& rb) {
    rb.world_ = this;
    rb.tf_ = &rb.transform();
    rb.slot_ = bodies_.size();
    bodies_.push_back(&rb);
}

void PhysicsWorld::Register(Collider2D& c) {
    c.world_ = this;
    c.tf_ = &c.transform();
    c.slot_ = colliders_.size();
    c.serial_ = nextSerial_++;
    colliders_.push_back(&c);
}

void PhysicsWorld::Unregister(Rigidbody2D& rb) {
    if (rb.slot_ < bodies_.size() && bodies_[rb.slot_] == &rb) bodies_[rb.slot_] = nullptr;
    rb.slot_ = SIZE_MAX;
    rb.world_ = nullptr;
    gaps_ = true;
}

void PhysicsWorld::Unregister(Collider2D& c) {
    Watch(c, false);
    if (c.slot_ < colliders_.size() && colliders_[c.slot_] == &c) colliders_[c.slot_] = nullptr;
    c.slot_ = SIZE_MAX;
    c.world_ = nullptr;
    gaps_ = true;
}

void PhysicsWorld::Watch(Collider2D& c, bool on) {
    bool watched = c.watchSlot_ < watched_.size() && watched_[c.watchSlot_] == &c;
    if (on == watched) return;
    if (on) {
        c.watchSlot_ = watched_.size();
        watched_.push_back(&c);
    } else {
        watched_[c.watchSlot_] = nullptr;
        c.watchSlot_ = SIZE_MAX;
        gaps_ = true;
    }
}

void PhysicsWorld::Compact() {
    if (!gaps_) return;
    std::erase(bodies_, nullptr);
    for (size_t i = 0; i < bodies_.size(); ++i) bodies_[i]->slot_ = i;
    std::erase(colliders_, nullptr);
    for (size_t i = 0; i < colliders_.size(); ++i) colliders_[i]->slot_ = i;
    std::erase(watched_, nullptr);
    for (size_t i = 0; i < watched_.size(); ++i) watched_[i]->watchSlot_ = i;
    gaps_ = false;
}

// Changes to the Box2D world wait while callbacks run: the callbacks of the rest of the
// step still refer to its contacts.
void PhysicsWorld::Request(Rigidbody2D& rb) {
    if (dispatching_ || stepping_) pendingBodies_.emplace_back(&rb);
    else rb.Apply();
}

void PhysicsWorld::Request(Collider2D& c) {
    if (dispatching_ || stepping_) pendingColliders_.emplace_back(&c);
    else c.Apply();
}

void PhysicsWorld::ApplyPending() {
    // Bodies first, so colliders made in the same callback find theirs.
    while (!pendingBodies_.empty() || !pendingColliders_.empty()) {
        auto bodies = std::move(pendingBodies_);
        pendingBodies_.clear();
        for (auto& r : bodies)
            if (Rigidbody2D* rb = r.Get()) rb->Refresh();
        auto colliders = std::move(pendingColliders_);
        pendingColliders_.clear();
        for (auto& r : colliders)
            if (Collider2D* c = r.Get()) c->Refresh();
    }
}

// ---- transforms ------------------------------------------------------------------------

void PhysicsWorld::SyncTransforms() {
    if (dispatching_ || stepping_) return;
    ApplyPending();
    Compact();
    for (size_t i = 0; i < bodies_.size(); ++i) {
        Rigidbody2D* rb = bodies_[i];
        if (!rb || !rb->body_) continue;
        if (rb->gameObject().IsPendingDestroy()) {
            if (rb->body_->IsEnabled()) rb->Apply();  // leaves the simulation at once
            continue;
        }
        uint64_t key = ChainKey(rb->tf_, nullptr);
        if (key != rb->key_) rb->TransformMoved(key);
    }
    // Colliders on a body's own object go with the body; the rest look for themselves.
    for (size_t i = 0; i < watched_.size(); ++i) {
        Collider2D* c = watched_[i];
        if (!c) continue;
        if (c->gameObject().IsPendingDestroy() || c->Key() != c->key_) c->Apply();
    }
}

void PhysicsWorld::WriteBack() {
    for (Rigidbody2D* rb : bodies_)
        if (rb && rb->body_) rb->WriteBack();
}

// ---- the step --------------------------------------------------------------------------

void PhysicsWorld::Step() {
    if (dispatching_ || stepping_) return;  // a callback cannot step the world
    SyncTransforms();

    events_.clear();
    ++stepCount_;
    stepping_ = true;
    world_->Step(Time::fixedDeltaTime(), kVelocityIterations, kPositionIterations);
    stepping_ = false;

    WriteBack();
    CollectStays();
    dispatching_ = true;
    Dispatch();
    dispatching_ = false;
    ApplyPending();
}

void PhysicsWorld::BeginContact(b2Contact* contact) {
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    Collider2D* a = ColliderOf(fa);
    Collider2D* b = ColliderOf(fb);
    if (!a || !b) return;
    bool sensor = fa->IsSensor() || fb->IsSensor();
    Event e{};
    e.a = a;
    e.b = b;
    e.contact = contact;
    e.pointsRead = true;  // an enter's are read now; a trigger has none
    e.velocityA = ToVector(fa->GetBody()->GetLinearVelocity());
    e.velocityB = ToVector(fb->GetBody()->GetLinearVelocity());
    if (sensor) {
        e.kind = Event::kTriggerEnter;  // triggers only announce their start
    } else {
        e.kind = Event::kCollisionEnter;
        // Taken as the contact begins, before the solver pushes the shapes apart.
        ReadManifold(*contact, e.count, e.points);
        touchingIndex_[contact] = touching_.size();
        touching_.push_back({contact, fa->GetBody(), fb->GetBody(), a, b, stepCount_});
    }
    events_.push_back(e);
}

void PhysicsWorld::EndContact(b2Contact* contact) {
    auto it = touchingIndex_.find(contact);
    if (it == touchingIndex_.end()) return;
    size_t i = it->second;
    touchingIndex_.erase(it);
    if (i + 1 != touching_.size()) {
        touching_[i] = touching_.back();
        touchingIndex_[touching_[i].contact] = i;
    }
    touching_.pop_back();
}

void PhysicsWorld::CollectStays() {
    for (const Touching& t : touching_) {
        if (t.since == stepCount_) continue;  // its enter is this step's
        // Resting pairs that fell asleep are quiet, as they are in other 2D engines.
        if (!t.bodyA->IsAwake() && !t.bodyB->IsAwake()) continue;
        Event e{};
        e.kind = Event::kCollisionStay;
        e.a = t.a;
        e.b = t.b;
        e.contact = t.contact;
        events_.push_back(e);
    }
}

void PhysicsWorld::Dispatch() {
    // Nothing is freed while callbacks run (the scene frees objects at the end of the
    // frame, and world changes wait), so the colliders and contacts noted stay valid.
    for (size_t i = 0; i < events_.size(); ++i) {
        Event& e = events_[i];
        // A collider disabled by an earlier callback of this step takes no further part.
        if (!e.a->isActiveAndEnabled() || !e.b->isActiveAndEnabled()) continue;
        Deliver(e, *e.a, *e.b, true);
        Deliver(e, *e.b, *e.a, false);
    }
}

void PhysicsWorld::Deliver(Event& e, Collider2D& self, Collider2D& other, bool sideA) {
    // Built for the first component that listens: most objects have none besides their
    // physics components, and a stay's points are read only then.
    Collision2D col;
    bool built = false;
    auto make = [&]() -> const Collision2D& {
        if (built) return col;
        built = true;
        if (!e.pointsRead) {
            e.pointsRead = true;
            ReadManifold(*e.contact, e.count, e.points);
            e.velocityA = ToVector(e.contact->GetFixtureA()->GetBody()->GetLinearVelocity());
            e.velocityB = ToVector(e.contact->GetFixtureB()->GetBody()->GetLinearVelocity());
        }
        col.collider = &other;
        col.rigidbody = other.rigidbody_;
        col.gameObject = other.rigidbody_ ? &other.rigidbody_->gameObject() : &other.gameObject();
        col.otherCollider = &self;
        col.otherRigidbody = self.rigidbody_;
        col.relativeVelocity = sideA ? e.velocityB - e.velocityA : e.velocityA - e.velocityB;
        col.contactCount = e.count;
        for (int i = 0; i < e.count; ++i) {
            col.points[static_cast<size_t>(i)] = e.points[i];
            // Seen from the receiver: the normal points from the other side toward it.
            if (sideA) col.points[static_cast<size_t>(i)].normal = -e.points[i].normal;
        }
        return col;
    };
    DeliverTo(self.gameObject(), e, self, other, make);
    // A collider on a child of a body also tells the body's object.
    if (self.rigidbody_ && &self.rigidbody_->gameObject() != &self.gameObject())
        DeliverTo(self.rigidbody_->gameObject(), e, self, other, make);
}

template <class MakeCollision>
void PhysicsWorld::DeliverTo(GameObject& target, const Event& e, Collider2D& self, Collider2D& other,
                             MakeCollision& make) {
    if (target.IsPendingDestroy() || !target.activeInHierarchy()) return;
    // Components added by a callback wait for the next contact. Nothing leaves the list
    // before the frame ends, so indexing stays valid while callbacks add to it.
    const auto& components = target.components();
    const size_t count = components.size();
    const Component* transform = &target.transform();
    for (size_t i = 0; i < count; ++i) {
        if (target.IsPendingDestroy()) return;  // destroyed by one of its own callbacks
        Component* c = components[i].get();
        // The receiver's own collider and body have nothing to hear.
        if (c == transform || c == &self || c == self.rigidbody_ || !c->isActiveAndEnabled()) continue;
        switch (e.kind) {
            case Event::kCollisionEnter: c->OnCollisionEnter2D(make()); break;
            case Event::kCollisionStay: c->OnCollisionStay2D(make()); break;
            case Event::kTriggerEnter: c->OnTriggerEnter2D(other); break;
        }
    }
}

// A static or kinematic shape that appears or jumps does not wake sleeping bodies by
// itself in Box2D; they would sleep through it.
void PhysicsWorld::WakeAround(b2Body& body) {
    struct Waker : b2QueryCallback {
        bool ReportFixture(b2Fixture* f) override {
            b2Body* b = f->GetBody();
            if (b->GetType() == b2_dynamicBody && !b->IsAwake()) b->SetAwake(true);
            return true;
        }
    } waker;
    for (b2Fixture* f = body.GetFixtureList(); f; f = f->GetNext()) {
        b2AABB box;
        f->GetShape()->ComputeAABB(&box, body.GetTransform(), 0);
        world_->QueryAABB(&waker, box);
    }
}

// ---- queries ---------------------------------------------------------------------------

void PhysicsWorld::Query(Vector2 center, float radius, QueryTriggers triggers, std::vector<Collider2D*>& out) {
    out.clear();
    if (!(radius >= 0) || !std::isfinite(radius) || !std::isfinite(center.x) || !std::isfinite(center.y)) return;
    SyncTransforms();
    b2CircleShape circle;
    circle.m_radius = radius;
    b2Transform at(b2Vec2(center.x, center.y), b2Rot(0));

    struct Finder : b2QueryCallback {
        const b2CircleShape* circle;
        const b2Transform* at;
        bool includeTriggers;
        std::vector<Collider2D*>* out;
        bool ReportFixture(b2Fixture* f) override {
            Collider2D* c = ColliderOf(f);
            if (!c || (f->IsSensor() && !includeTriggers)) return true;
            if (!c->isActiveAndEnabled() || c->gameObject().IsPendingDestroy()) return true;
            if (b2TestOverlap(circle, 0, f->GetShape(), 0, *at, f->GetBody()->GetTransform())) out->push_back(c);
            return true;
        }
    } finder;
    finder.circle = &circle;
    finder.at = &at;
    finder.includeTriggers = triggers == QueryTriggers::Include;
    finder.out = &out;
    b2AABB box;
    box.lowerBound = b2Vec2(center.x - radius, center.y - radius);
    box.upperBound = b2Vec2(center.x + radius, center.y + radius);
    world_->QueryAABB(&finder, box);
    std::sort(out.begin(), out.end(), [](const Collider2D* x, const Collider2D* y) { return x->serial_ < y->serial_; });
}

Collider2D* PhysicsWorld::OverlapCircle(Vector2 center, float radius, QueryTriggers triggers) {
    std::vector<Collider2D*> found;
    Query(center, radius, triggers, found);
    return found.empty() ? nullptr : found.front();
}

std::vector<Collider2D*> PhysicsWorld::OverlapCircleAll(Vector2 center, float radius, QueryTriggers triggers) {
    std::vector<Collider2D*> found;
    Query(center, radius, triggers, found);
    return found;
}

}  // namespace engine
