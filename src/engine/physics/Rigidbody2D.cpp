/*
 * Keeps a component's own fields and a Box2D body in step. Setters store the value first; damping
 * and velocity then go straight to the body, while mass, type and rotation lock go through
 * Refresh, which asks the world for a later Apply. Apply creates, enables, disables or updates the
 * body. Until a body exists, velocities and forces gather in fields that CreateBody and
 * ApplyPending hand over. TransformMoved carries game moves into the body and WriteBack carries
 * simulated motion out; both record the pose, so that each can tell the other's work from its own.
 * Fields hold degrees, Box2D radians.
 */
#include "Rigidbody2D.h"

#include <box2d/box2d.h>
#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {

// Keeps mass_ above zero, since AddForce divides by it and ApplyMass derives the density from it.
constexpr float kMinMass = 0.0001f;

b2BodyType ToBox2D(RigidbodyType2D t) {
    switch (t) {
        case RigidbodyType2D::Kinematic: return b2_kinematicBody;
        case RigidbodyType2D::Static: return b2_staticBody;
        default: return b2_dynamicBody;
    }
}

bool Finite(Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// Turns counter-clockwise for positive angles: {1, 0} by a quarter turn gives c = 0, s = 1 and so
// {0, 1}.
Vector2 Rotated(Vector2 v, float radians) {
    float c = std::cos(radians), s = std::sin(radians);
    return {c * v.x - s * v.y, s * v.x + c * v.y};
}

}  // namespace

// ---- fields ----------------------------------------------------------------------------

void Rigidbody2D::SetMass(float mass) {
    // NaN and infinity are dropped before the clamp, leaving the old mass in place; zero and
    // negative values become kMinMass.
    if (!std::isfinite(mass)) return;
    mass_ = std::max(mass, kMinMass);
    Refresh();
}

void Rigidbody2D::SetDrag(float drag) {
    if (!std::isfinite(drag)) return;
    drag_ = std::max(drag, 0.0f);
    // Damping is a plain value on the body, so it needs no Refresh; without a body, CreateBody
    // reads the field.
    if (body_) body_->SetLinearDamping(drag_);
}

void Rigidbody2D::SetAngularDrag(float drag) {
    if (!std::isfinite(drag)) return;
    angularDrag_ = std::max(drag, 0.0f);
    if (body_) body_->SetAngularDamping(angularDrag_);
}

void Rigidbody2D::SetFreezeRotation(bool frozen) {
    if (freezeRotation_ == frozen) return;
    freezeRotation_ = frozen;
    Refresh();
}

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
    if (type_ == type) return;
    type_ = type;
    // A static body has no motion, so stored motion is dropped here; otherwise it would come back
    // if the type changed again before a body was made.
    if (type == RigidbodyType2D::Static) {
        velocity_ = {};
        angularVelocity_ = 0;
        pendingForce_ = {};
        pendingTorque_ = pendingAngularImpulse_ = 0;
    }
    Refresh();
}

void Rigidbody2D::SetKinematic(bool kinematic) {
    SetBodyType(kinematic ? RigidbodyType2D::Kinematic : RigidbodyType2D::Dynamic);
}

Vector2 Rigidbody2D::velocity() const {
    if (!body_) return velocity_;
    b2Vec2 v = body_->GetLinearVelocity();
    return {v.x, v.y};
}

void Rigidbody2D::SetVelocity(Vector2 v) {
    if (!Finite(v) || type_ == RigidbodyType2D::Static) return;
    velocity_ = v;
    // Not a change of the world's shape: safe inside callbacks too.
    if (body_) body_->SetLinearVelocity(b2Vec2(v.x, v.y));
}

// Box2D reports radians per second: a body turning at pi reads as 180 here.
float Rigidbody2D::angularVelocity() const { return body_ ? body_->GetAngularVelocity() * kRad2Deg : angularVelocity_; }

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
    if (!std::isfinite(degreesPerSecond) || type_ == RigidbodyType2D::Static) return;
    angularVelocity_ = degreesPerSecond;
    if (body_) body_->SetAngularVelocity(degreesPerSecond * kDeg2Rad);
}

// Game code may have moved the transform since the last step; until the next step
// teleports the body, the transform is the truer answer.
bool Rigidbody2D::BodyCurrent() const { return body_ && PhysicsWorld::ChainKey(tf_, nullptr) == key_; }

Vector2 Rigidbody2D::position() const {
    // After a game move the body still holds the old pose, so the transform answers until the two
    // are synced again.
    if (!BodyCurrent()) return transform().position().xy();
    b2Vec2 p = body_->GetPosition();
    return {p.x, p.y};
}

float Rigidbody2D::rotation() const { return BodyCurrent() ? body_->GetAngle() * kRad2Deg : transform().rotation(); }

void Rigidbody2D::AddForce(Vector2 force, ForceMode2D mode) {
    // One NaN passed to Box2D would spread through the body's velocity and position, so such input
    // is dropped whole.
    if (!Finite(force) || type_ == RigidbodyType2D::Static) return;
    if (body_) {
        b2Vec2 f(force.x, force.y);
        if (mode == ForceMode2D::Force) body_->ApplyForceToCenter(f, true);
        else body_->ApplyLinearImpulseToCenter(f, true);
    } else if (mode == ForceMode2D::Force) {
        pendingForce_ += force;
    } else {
        // With no body the impulse becomes velocity at once, using the mass of this moment: {6, 0}
        // on mass 2 adds 3 to velocity_.x, and a later SetMass does not change that.
        velocity_ += force / mass_;
    }
}

void Rigidbody2D::AddRelativeForce(Vector2 force, ForceMode2D mode) {
    // Uses the angle that rotation() would report, in radians, so a force given just after a game
    // move follows the new heading.
    float angle = BodyCurrent() ? body_->GetAngle() : transform().rotation() * kDeg2Rad;
    AddForce(Rotated(force, angle), mode);
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
    if (!std::isfinite(torque) || type_ == RigidbodyType2D::Static) return;
    if (body_) {
        if (mode == ForceMode2D::Force) body_->ApplyTorque(torque, true);
        else body_->ApplyAngularImpulse(torque, true);
    } else if (mode == ForceMode2D::Force) {
        pendingTorque_ += torque;
    } else {
        // Unlike a linear impulse, this cannot become velocity yet: that takes the inertia, which
        // only the body has. ApplyPending delivers it.
        pendingAngularImpulse_ += torque;
    }
}

bool Rigidbody2D::IsSleeping() const { return body_ && !body_->IsAwake(); }

void Rigidbody2D::WakeUp() {
    if (body_ && body_->GetType() != b2_staticBody) body_->SetAwake(true);
}

// ---- lifecycle -------------------------------------------------------------------------

void Rigidbody2D::OnEnable() { Refresh(); }
// Makes the same request as OnEnable; Apply asks Wanted which way to go.
void Rigidbody2D::OnDisable() { Refresh(); }
void Rigidbody2D::OnDestroy() { Teardown(); }

PhysicsWorld& Rigidbody2D::World() {
    // Registration happens on first use and has to set world_, which is dereferenced right after.
    if (!world_) scene().Extension<PhysicsWorld>().Register(*this);
    return *world_;
}

bool Rigidbody2D::Wanted() const { return !destroyed_ && isActiveAndEnabled() && !gameObject().IsPendingDestroy(); }

void Rigidbody2D::Refresh() {
    // A component that was never registered and is not wanted stays out of the world. Once
    // registered it passes even when unwanted, because Apply must then disable its body.
    if (destroyed_ || (!world_ && !Wanted())) return;
    World().Request(*this);
}

void Rigidbody2D::Apply() {
    if (!world_) return;
    if (!Wanted()) {
        // Out of the simulation but kept, velocity and all, for when it comes back.
        if (body_ && body_->IsEnabled()) body_->SetEnabled(false);
        return;
    }
    if (!body_) {
        CreateBody();
        // CreateBody has already handed over every field, so the updates below are not needed.
        return;
    }
    if (!body_->IsEnabled()) {
        body_->SetEnabled(true);
        key_ = 0;  // it may have been moved while away
        // Compares poses itself, so a body that was not moved while disabled keeps its exact
        // place.
        TransformMoved(PhysicsWorld::ChainKey(tf_, nullptr));
    }
    b2BodyType type = ToBox2D(type_);
    // The check limits WakeAround to real changes of type, as Apply runs after every kind of
    // Refresh.
    if (body_->GetType() != type) {
        body_->SetType(type);
        if (type == b2_staticBody) world_->WakeAround(*body_);
    }
    body_->SetLinearDamping(drag_);
    body_->SetAngularDamping(angularDrag_);
    body_->SetFixedRotation(freezeRotation_);
    // Must follow SetType and SetFixedRotation, which make Box2D recompute the mass from the
    // fixtures, and precede ApplyPending, whose angular impulse is divided by the inertia set
    // here.
    ApplyMass();
    ApplyPending();
}

void Rigidbody2D::CreateBody() {
    Transform& t = *tf_;
    Vector2 p = t.position().xy();
    float r = t.rotation();
    b2BodyDef def;
    def.type = ToBox2D(type_);
    def.position.Set(p.x, p.y);
    def.angle = r * kDeg2Rad;
    if (type_ != RigidbodyType2D::Static) {
        def.linearVelocity.Set(velocity_.x, velocity_.y);
        def.angularVelocity = angularVelocity_ * kDeg2Rad;
    }
    def.linearDamping = drag_;
    def.angularDamping = angularDrag_;
    def.fixedRotation = freezeRotation_;
    // Lets code that holds only the b2Body find its way back to this component.
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    body_ = world_->world_->CreateBody(&def);
    // Records the very values the body was made from, so the first comparison in TransformMoved
    // sees no move.
    writtenPosition_ = p;
    writtenRotation_ = r;
    key_ = PhysicsWorld::ChainKey(&t, nullptr);
    Vector3 s = t.lossyScale();
    scale_ = {s.x, s.y};
    ApplyMass();
    ApplyPending();
    // The colliders of the object and of its children join the new body.
    for (Collider2D* c : gameObject().GetComponentsInChildren<Collider2D>(true)) c->Refresh();
    if (def.type == b2_staticBody) world_->WakeAround(*body_);
}

void Rigidbody2D::ApplyMass() {
    // Box2D gives mass to dynamic bodies only; for the other types mass_ just waits for a change
    // of type.
    if (!body_ || body_->GetType() != b2_dynamicBody) return;
    // The mass is given; the shapes only say where it sits and how it is spread: every
    // collider gets the same density, the one that makes up the mass.
    float area = 0, inertia = 0;
    b2Vec2 center(0, 0);
    for (Collider2D* c : colliders_) {
        if (!c->fixture_) continue;
        b2MassData md;
        // At density 1 the mass equals the area, and md.I is taken about the body's origin, not
        // the shape's centre, so the inertias can simply be added up.
        c->fixture_->GetShape()->ComputeMass(&md, 1.0f);
        area += md.mass;
        center += md.mass * md.center;
        inertia += md.I;
    }
    if (area > 0) {
        // With mass 8 and colliders of area 1 and 3 the density is 2, and they weigh 2 and 6.
        float density = mass_ / area;
        center *= 1.0f / area;
        // Box2D keeps the inertia about the centre of mass (I - m c·c) and insists it
        // stays above zero, which rounding can break for a tiny shape far from the
        // origin; such a body gets its mass data set directly below.
        float aboutOrigin = inertia * density;
        // A 1 by 1 box centred at {3, 0} with mass 2 has inertia 18.33 about the origin; taking
        // off 2 × 9 leaves 0.33, far above the margin of 0.00018, so the normal path is used.
        if (aboutOrigin - mass_ * b2Dot(center, center) > 1e-5f * aboutOrigin) {
            for (Collider2D* c : colliders_)
                if (c->fixture_) c->fixture_->SetDensity(density);
            // SetDensity alone leaves the body's mass unchanged; this call makes the new densities
            // count.
            body_->ResetMassData();
            return;
        }
    }
    b2MassData data;
    data.mass = mass_;
    if (area > 0) {
        data.center = center;
        data.I = inertia * (mass_ / area);
    } else {
        // No shape yet: spin like a disc one unit across.
        data.center.SetZero();
        // A disc's inertia is half the mass times the radius squared; a radius of 0.5 gives 0.125.
        data.I = 0.125f * mass_;
    }
    float shift = mass_ * b2Dot(data.center, data.center);
    // Raises the inertia until it exceeds the shift in float arithmetic too. The added term grows
    // with each try, and the negated test also holds for NaN, so the count of 8 bounds the loop.
    for (int i = 0; i < 8 && !(data.I - shift > 0.0f); ++i) data.I = shift * 1.0001f + 1e-6f * (i + 1) * mass_;
    body_->SetMassData(&data);
}

void Rigidbody2D::ApplyPending() {
    // Forces gathered for a body that turned out not to be dynamic are dropped, not kept for a
    // later change of type.
    if (!body_ || body_->GetType() != b2_dynamicBody) {
        pendingForce_ = {};
        pendingTorque_ = pendingAngularImpulse_ = 0;
        return;
    }
    if (pendingForce_.x != 0 || pendingForce_.y != 0)
        body_->ApplyForceToCenter(b2Vec2(pendingForce_.x, pendingForce_.y), true);
    if (pendingTorque_ != 0) body_->ApplyTorque(pendingTorque_, true);
    if (pendingAngularImpulse_ != 0) body_->ApplyAngularImpulse(pendingAngularImpulse_, true);
    // Cleared once delivered, as Apply runs again on later changes and would push the body twice.
    pendingForce_ = {};
    pendingTorque_ = pendingAngularImpulse_ = 0;
}

void Rigidbody2D::Attach(Collider2D& c) {
    // A collider listed twice would count twice in ApplyMass and skew the density. The pointers
    // are not owned.
    if (std::find(colliders_.begin(), colliders_.end(), &c) == colliders_.end()) colliders_.push_back(&c);
}

void Rigidbody2D::Detach(Collider2D& c) { std::erase(colliders_, &c); }

void Rigidbody2D::Teardown() {
    // Set first, so that Wanted turns false and Refresh does nothing while the colliders are moved
    // on below.
    destroyed_ = true;
    if (!world_) return;
    // Its colliders go to the next body up the hierarchy, or become static.
    auto attached = std::move(colliders_);
    // The member is empty before the loop, so an Attach or Detach made during it cannot disturb
    // the iteration.
    colliders_.clear();
    for (Collider2D* c : attached) c->Apply();
    // Comes after the colliders have been re-applied, because destroying a body also destroys the
    // fixtures still on it.
    if (body_) world_->world_->DestroyBody(body_);
    body_ = nullptr;
    world_->Unregister(*this);
}

void Rigidbody2D::Orphan() {
    if (body_) {
        // Read while body_ is still set, so the motion survives in the fields and a later
        // CreateBody can resume it.
        velocity_ = velocity();
        angularVelocity_ = angularVelocity();
    }
    body_ = nullptr;
    world_ = nullptr;
    colliders_.clear();
    slot_ = SIZE_MAX;
    key_ = 0;
    tf_ = nullptr;
}

// ---- transform sync --------------------------------------------------------------------

void Rigidbody2D::TransformMoved(uint64_t key) {
    Transform& t = *tf_;
    Vector2 p = t.position().xy();
    float r = t.rotation();
    // The key can change while the world pose stays the same; the body is then neither teleported
    // nor woken.
    if (!(p == writtenPosition_) || r != writtenRotation_) {
        body_->SetTransform(b2Vec2(p.x, p.y), r * kDeg2Rad);
        if (body_->GetType() == b2_staticBody) world_->WakeAround(*body_);
        else body_->SetAwake(true);
        writtenPosition_ = p;
        writtenRotation_ = r;
    }
    key_ = key;
    Vector3 s = t.lossyScale();
    if (s.x != scale_.x || s.y != scale_.y) {
        scale_ = {s.x, s.y};
        // Iterates over a copy, since a collider's Apply may change colliders_ through Attach or
        // Detach.
        auto attached = colliders_;
        for (Collider2D* c : attached) c->Apply();
    }
}

void Rigidbody2D::WriteBack() {
    if (body_->GetType() == b2_staticBody || !body_->IsEnabled()) return;
    b2Vec2 p = body_->GetPosition();
    float deg = body_->GetAngle() * kRad2Deg;
    // A body at rest ends here, leaving its transform untouched.
    if (p.x == writtenPosition_.x && p.y == writtenPosition_.y && deg == writtenRotation_) return;
    Transform& t = *tf_;
    // Without a parent, local and world pose are the same, so the local setters are enough. Both
    // branches keep z, which physics does not know.
    if (!t.parent()) {
        t.SetLocalPosition({p.x, p.y, t.localPosition().z});
        t.SetLocalRotation(deg);
        writtenPosition_ = {p.x, p.y};
        writtenRotation_ = deg;
    } else {
        t.SetPosition({p.x, p.y, t.position().z});
        t.SetRotation(deg);
        // Read back: through the parents the stored values round differently.
        writtenPosition_ = t.position().xy();
        writtenRotation_ = t.rotation();
    }
    // Taken after the write, so that BodyCurrent does not mistake physics' own change for a game
    // move.
    key_ = PhysicsWorld::ChainKey(&t, nullptr);
}

}  // namespace engine
