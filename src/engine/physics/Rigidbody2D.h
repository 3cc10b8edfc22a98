// A body the physics world moves: mass, drag, velocity, forces and torque. The body sits
// at its object's transform; colliders on the object and on its children (down to the
// next body) are its shape. Each physics step writes a moving body's pose back to the
// transform; game code that moves the transform teleports the body before the next step.
//
// Units: one world unit is one metre; angles are degrees about z, as transforms keep
// them (angular velocity in degrees per second).
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class b2Body;

namespace engine {

class Collider2D;
class PhysicsWorld;
class Transform;

enum class RigidbodyType2D { Dynamic, Kinematic, Static };

// Force: acts over one physics step (velocity += force / mass × 0.02 s after it).
// Impulse: changes the velocity at once (velocity += impulse / mass).
enum class ForceMode2D { Force, Impulse };

class Rigidbody2D final : public Component {
public:
    // Set explicitly, as on a hand-tuned body; the colliders only decide how the mass is
    // spread (the centre of mass and the inertia). At least 0.0001.
    float mass() const { return mass_; }
    void SetMass(float mass);
    // Linear damping: each step velocity *= 1 / (1 + 0.02 × drag).
    float drag() const { return drag_; }
    void SetDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag);
    bool freezeRotation() const { return freezeRotation_; }
    void SetFreezeRotation(bool frozen);

    RigidbodyType2D bodyType() const { return type_; }
    void SetBodyType(RigidbodyType2D type);
    bool isKinematic() const { return type_ == RigidbodyType2D::Kinematic; }
    // Kinematic when true, dynamic when false.
    void SetKinematic(bool kinematic);

    Vector2 velocity() const;
    void SetVelocity(Vector2 v);
    float angularVelocity() const;  // degrees per second
    void SetAngularVelocity(float degreesPerSecond);

    // Where the body is (its origin, not its centre of mass), in world units and
    // degrees; after game code moved the transform, where the transform puts it.
    Vector2 position() const;
    float rotation() const;  // degrees

    // Forces in the world frame, or in the body's own rotated frame. A static body takes
    // none; a body not yet in the world keeps them for its first step.
    void AddForce(Vector2 force, ForceMode2D mode = ForceMode2D::Force);
    void AddRelativeForce(Vector2 force, ForceMode2D mode = ForceMode2D::Force);
    void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);

    bool IsSleeping() const;
    void WakeUp();

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class PhysicsWorld;
    friend class Collider2D;

    bool Wanted() const;
    bool BodyCurrent() const;
    void Refresh();  // brings the Box2D body in line with the fields, now or after the callbacks
    void Apply();    // the world calls this when changes are allowed
    void Teardown();
    void CreateBody();
    void ApplyMass();
    void ApplyPending();
    void Attach(Collider2D& c);
    void Detach(Collider2D& c);
    void TransformMoved(uint64_t key);
    void WriteBack();
    void Orphan();
    PhysicsWorld& World();

    float mass_ = 1;
    float drag_ = 0;
    float angularDrag_ = 0.05f;
    bool freezeRotation_ = false;
    RigidbodyType2D type_ = RigidbodyType2D::Dynamic;
    // Kept while there is no Box2D body, handed over when it is made.
    Vector2 velocity_;
    float angularVelocity_ = 0;  // degrees per second
    Vector2 pendingForce_;
    float pendingTorque_ = 0;
    float pendingAngularImpulse_ = 0;

    PhysicsWorld* world_ = nullptr;
    Transform* tf_ = nullptr;  // its transform, kept at hand for the per-step passes
    b2Body* body_ = nullptr;
    std::vector<Collider2D*> colliders_;  // attached, with or without a fixture
    size_t slot_ = SIZE_MAX;              // index in the world's body list
    bool destroyed_ = false;
    // What physics last wrote to (or read from) the transform, to tell game moves apart.
    uint64_t key_ = 0;
    Vector2 writtenPosition_;
    float writtenRotation_ = 0;
    Vector2 scale_{1, 1};  // the world scale the colliders were built for
};

}  // namespace engine
