// The shape of an object for physics: what it collides with, or, as a trigger, what it
// notices. A collider belongs to the nearest Rigidbody2D on its object or its parents;
// without one it is static and stays where its transform puts it. It follows its
// transform's world scale, rebuilt whenever the scale changes.
//
// Disabling the collider (or its object) takes it out of every contact; enabling it
// puts it back.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/physics/ShapeGeometry.h"

class b2Body;
class b2Fixture;

namespace engine {

class PhysicsWorld;
class Rigidbody2D;

class Collider2D : public Component {
public:
    bool isTrigger() const { return trigger_; }
    void SetTrigger(bool trigger);
    // Shifts the shape in the object's own frame (before scale).
    Vector2 offset() const { return offset_; }
    void SetOffset(Vector2 offset);
    float friction() const { return friction_; }
    void SetFriction(float friction);  // 0.4 unless set
    float bounciness() const { return bounciness_; }
    void SetBounciness(float bounciness);  // 0 unless set; 1 bounces back at full speed

    // The body this collider is part of; null for a static collider.
    Rigidbody2D* attachedRigidbody() const { return rigidbody_; }
    // True while it takes part in contacts: enabled, active, and not too small to collide.
    bool isSimulated() const { return fixture_ != nullptr; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    // The outline placed by `toBody` (object frame -> body frame, scale included).
    virtual void BuildGeometry(const Affine2& toBody, ShapeGeometry& out) const = 0;
    // Subclasses call this when their outline changed.
    void Refresh();

private:
    friend class PhysicsWorld;
    friend class Rigidbody2D;

    bool Wanted() const;
    Rigidbody2D* FindBody() const;
    void Apply();
    void Teardown();
    void DropFixture();
    void DropStaticBody();
    void Orphan();
    uint64_t Key() const;
    bool NeedsOwnCheck() const;
    PhysicsWorld& World();

    bool trigger_ = false;
    Vector2 offset_;
    float friction_ = 0.4f;
    float bounciness_ = 0;

    PhysicsWorld* world_ = nullptr;
    Transform* tf_ = nullptr;  // its transform, kept at hand for the per-step passes
    Rigidbody2D* rigidbody_ = nullptr;
    b2Body* staticBody_ = nullptr;  // its own body when no rigidbody owns it
    b2Fixture* fixture_ = nullptr;
    ShapeGeometry built_;
    size_t slot_ = SIZE_MAX;
    size_t watchSlot_ = SIZE_MAX;
    uint64_t serial_ = 0;  // order of joining the world, for query results
    uint64_t key_ = 0;
    bool destroyed_ = false;
};

}  // namespace engine
