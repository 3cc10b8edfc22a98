/*
 * Keeps one Box2D fixture in step with a collider's settings, transform and body. Changes of
 * shape, trigger or active state go through Refresh, which files a request with the PhysicsWorld;
 * Apply compares what is wanted with what exists and creates, reshapes or drops the fixture. It
 * hangs on the body of the Rigidbody2D found by FindBody, or on a static body of the collider's
 * own when there is none. Friction and bounciness go straight to an existing fixture.
 */
#include "Collider2D.h"

#include <box2d/box2d.h>
#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {

namespace {

// Writes the geometry into a Box2D shape of its kind.
void SetShape(b2Shape& shape, const ShapeGeometry& geo) {
    // The casts are unchecked: the shape must already be of geo's kind, which Apply ensures by
    // reshaping only when built_ has that kind too.
    if (geo.kind == ShapeGeometry::Kind::Circle) {
        auto& circle = static_cast<b2CircleShape&>(shape);
        circle.m_p.Set(geo.center.x, geo.center.y);
        circle.m_radius = geo.radius;
        return;
    }
    b2Vec2 v[ShapeGeometry::kMaxPoints];
    for (int i = 0; i < geo.count; ++i)
        v[i].Set(geo.points[static_cast<size_t>(i)].x, geo.points[static_cast<size_t>(i)].y);
    static_cast<b2PolygonShape&>(shape).Set(v, geo.count);
}

}  // namespace

// ---- fields ----------------------------------------------------------------------------

void Collider2D::SetTrigger(bool trigger) {
    if (trigger_ == trigger) return;
    trigger_ = trigger;
    Refresh();
}

void Collider2D::SetOffset(Vector2 offset) {
    if (!std::isfinite(offset.x) || !std::isfinite(offset.y) || offset == offset_) return;
    offset_ = offset;
    Refresh();
}

void Collider2D::SetFriction(float friction) {
    if (!std::isfinite(friction)) return;
    friction_ = std::max(friction, 0.0f);
    if (fixture_) fixture_->SetFriction(friction_);  // contacts already made keep theirs
}

void Collider2D::SetBounciness(float bounciness) {
    if (!std::isfinite(bounciness)) return;
    bounciness_ = std::max(bounciness, 0.0f);
    if (fixture_) fixture_->SetRestitution(bounciness_);
}

// ---- lifecycle -------------------------------------------------------------------------

void Collider2D::OnEnable() { Refresh(); }
void Collider2D::OnDisable() { Refresh(); }
void Collider2D::OnDestroy() { Teardown(); }

PhysicsWorld& Collider2D::World() {
    if (!world_) scene().Extension<PhysicsWorld>().Register(*this);
    return *world_;
}

bool Collider2D::Wanted() const { return !destroyed_ && isActiveAndEnabled() && !gameObject().IsPendingDestroy(); }

Rigidbody2D* Collider2D::FindBody() const {
    Rigidbody2D* rb = gameObject().GetComponentInParent<Rigidbody2D>();
    return rb && !rb->destroyed_ ? rb : nullptr;
}

void Collider2D::Refresh() {
    // A collider that is neither registered nor wanted stays out of the world. A registered one
    // must still ask when unwanted, since Apply is what takes its fixture away.
    if (destroyed_ || (!world_ && !Wanted())) return;
    World().Request(*this);
}

uint64_t Collider2D::Key() const {
    return PhysicsWorld::ChainKey(tf_, rigidbody_ ? &rigidbody_->transform() : nullptr);
}

// A collider on its body's own object moves and scales with the body, which checks it;
// the others (static ones, those on children of a body) watch their own transforms.
bool Collider2D::NeedsOwnCheck() const {
    return staticBody_ || (rigidbody_ && &rigidbody_->gameObject() != &gameObject());
}

// Box2D does not allow bodies or fixtures to be created, destroyed or repositioned during its
// step, so this must run outside one, not from a contact callback.
void Collider2D::Apply() {
    if (!world_) return;
    bool want = Wanted();
    Rigidbody2D* rb = want ? FindBody() : nullptr;
    if (rb != rigidbody_) {
        // Has to precede the change of rigidbody_: DropFixture uses the old pointer to recompute
        // the mass of the body that loses the shape.
        DropFixture();
        if (rigidbody_) rigidbody_->Detach(*this);
        rigidbody_ = rb;
        if (rb) rb->Attach(*this);
    }
    if (!want || rb) DropStaticBody();
    if (!want) {
        DropFixture();
        world_->Watch(*this, false);
        return;
    }

    Transform& t = *tf_;
    b2Body* host = nullptr;
    Affine2 toBody;
    bool moved = false;
    if (rb) {
        // Its body's frame carries the body's position and rotation but not its scale;
        // the scale and any child placement go into the shape.
        host = rb->body_;  // null until the body joins; its arrival refreshes us
        // The loop collects local matrices from the collider up to, but not including, the body's
        // object, and the body's scale is applied last. A child at local x 1 under a body scaled
        // by 2 thus has its origin 2 away from the body's.
        Vector3 s = rb->transform().lossyScale();
        Affine2 chain;
        for (const Transform* x = &t; x && x != &rb->transform(); x = x->parent()) chain = x->LocalMatrix() * chain;
        toBody = Affine2{s.x, 0, 0, s.y, 0, 0} * chain;
    } else {
        Vector2 p = t.position().xy();
        float angle = t.rotation() * kDeg2Rad;
        if (!staticBody_) {
            b2BodyDef def;
            def.type = b2_staticBody;
            def.position.Set(p.x, p.y);
            def.angle = angle;
            staticBody_ = world_->world_->CreateBody(&def);
        } else if (staticBody_->GetPosition().x != p.x || staticBody_->GetPosition().y != p.y ||
                   staticBody_->GetAngle() != angle) {
            staticBody_->SetTransform(b2Vec2(p.x, p.y), angle);
            moved = true;
        }
        host = staticBody_;
        Vector3 s = t.lossyScale();
        toBody = Affine2{s.x, 0, 0, s.y, 0, 0};
    }
    // Key reads rigidbody_, so it is taken only once that is up to date.
    key_ = Key();
    world_->Watch(*this, NeedsOwnCheck());

    ShapeGeometry geo;
    // Without a host the geometry stays empty, which below drops any old fixture and builds no new
    // one.
    if (host) BuildGeometry(toBody, geo);
    bool same = fixture_ && fixture_->GetBody() == host && geo == built_ && fixture_->IsSensor() == trigger_;
    // The shape object can be reused only for the same kind on the same body: a circle growing
    // from radius 1 to 2 qualifies, while a changed trigger flag needs a new fixture.
    bool reshape = !same && fixture_ && fixture_->GetBody() == host && fixture_->IsSensor() == trigger_ &&
                   !geo.empty() && built_.kind == geo.kind;
    if (reshape) {
        // Only the size or place changed (the ice melting, the blast growing): the
        // fixture keeps its contacts, which go on instead of ending and beginning anew.
        SetShape(*fixture_->GetShape(), geo);
        built_ = geo;
        host->SetTransform(host->GetPosition(), host->GetAngle());  // refreshes its bounds
        if (rb) rb->ApplyMass();
        moved = true;
    } else if (!same) {
        DropFixture();
        if (host && !geo.empty()) {
            b2FixtureDef def;
            def.friction = friction_;
            def.restitution = bounciness_;
            def.isSensor = trigger_;
            def.density = 0;  // the body sets its mass itself
            def.userData.pointer = reinterpret_cast<uintptr_t>(this);
            b2CircleShape circle;
            b2PolygonShape polygon;
            b2Shape& shape = geo.kind == ShapeGeometry::Kind::Circle ? static_cast<b2Shape&>(circle) : polygon;
            SetShape(shape, geo);
            // CreateFixture clones the shape, so the local circle and polygon may go out of scope
            // afterwards.
            def.shape = &shape;
            fixture_ = host->CreateFixture(&def);
            built_ = geo;
            if (rb) rb->ApplyMass();
            moved = true;
        }
    } else {
        fixture_->SetFriction(friction_);
        fixture_->SetRestitution(bounciness_);
    }
    if (moved && host) {
        // Moving a static body does not wake what sleeps on it; a box at rest on shifted ground
        // would stay where it was, so the world is asked to wake the surroundings.
        if (host->GetType() == b2_staticBody) world_->WakeAround(*host);
        else host->SetAwake(true);
    }
}

void Collider2D::DropFixture() {
    if (!fixture_) return;
    b2Body* body = fixture_->GetBody();
    body->DestroyFixture(fixture_);
    fixture_ = nullptr;
    built_ = {};
    if (rigidbody_ && rigidbody_->body_ == body) rigidbody_->ApplyMass();
}

void Collider2D::DropStaticBody() {
    if (!staticBody_) return;
    if (fixture_ && fixture_->GetBody() == staticBody_) {
        fixture_ = nullptr;  // goes with the body
        built_ = {};
    }
    world_->world_->DestroyBody(staticBody_);
    staticBody_ = nullptr;
}

void Collider2D::Teardown() {
    // Set first, so that Refresh does nothing from here on. The fixture then goes before the body
    // is detached, because DropFixture needs rigidbody_ to correct the mass.
    destroyed_ = true;
    if (!world_) return;
    DropFixture();
    if (rigidbody_) rigidbody_->Detach(*this);
    rigidbody_ = nullptr;
    DropStaticBody();
    world_->Unregister(*this);
}

// Forgets the Box2D objects without destroying them, so their owner must see to that. destroyed_
// stays as it is: a living collider that is still wanted registers again on its next Refresh.
void Collider2D::Orphan() {
    world_ = nullptr;
    rigidbody_ = nullptr;
    staticBody_ = nullptr;
    fixture_ = nullptr;
    built_ = {};
    slot_ = SIZE_MAX;
    watchSlot_ = SIZE_MAX;
    key_ = 0;
    tf_ = nullptr;
}

}  // namespace engine
