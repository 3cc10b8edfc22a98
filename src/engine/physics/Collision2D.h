// What a contact callback is told about a collision. The names follow the usual 2D
// engine convention, seen from the object that receives the call: `collider`,
// `rigidbody` and `gameObject` are the OTHER side; `otherCollider` and `otherRigidbody`
// are the receiver's own.
#pragma once

#include <array>
#include <span>

#include "engine/core/Math.h"

namespace engine {

class GameObject;
class Collider2D;
class Rigidbody2D;

struct ContactPoint2D {
    Vector2 point;         // world position, midway between the two surfaces
    Vector2 normal;        // unit, pointing from the other collider toward the receiver's
    float separation = 0;  // negative while the shapes overlap
};

struct Collision2D {
    // The other side: its rigidbody's object when it has one, else its collider's object.
    GameObject* gameObject = nullptr;
    Collider2D* collider = nullptr;         // the other collider
    Rigidbody2D* rigidbody = nullptr;       // the other body; null for a collider without one
    Collider2D* otherCollider = nullptr;    // the receiver's own collider
    Rigidbody2D* otherRigidbody = nullptr;  // the receiver's own body, may be null
    // The other body's velocity minus the receiver's (a static side counts as still).
    // For an enter it is taken when the contact begins, before the step resolves it.
    Vector2 relativeVelocity;

    int contactCount = 0;
    std::array<ContactPoint2D, 2> points{};

    std::span<const ContactPoint2D> contacts() const { return {points.data(), static_cast<size_t>(contactCount)}; }
    // The i-th contact point; a point at the origin when i is out of range.
    ContactPoint2D GetContact(int i) const {
        return i >= 0 && i < contactCount ? points[static_cast<size_t>(i)] : ContactPoint2D{};
    }
};

}  // namespace engine
