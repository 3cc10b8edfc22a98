/*
 * Turns a radius and an offset into circle geometry in the body's frame, leaving the output
 * untouched when the circle is too small or not finite.
 */
#include "CircleCollider2D.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Smaller circles do not collide: the explosion, say, grows from nothing.
constexpr float kMinRadius = 1e-4f;
}  // namespace

void CircleCollider2D::SetRadius(float radius) {
    if (!std::isfinite(radius) || radius < 0 || radius == radius_) return;
    radius_ = radius;
    Refresh();
}

void CircleCollider2D::BuildGeometry(const Affine2& toBody, ShapeGeometry& out) const {
    Vector2 c = toBody.Apply(offset());
    // Lengths of the two transformed axes: radius 0.5 under scales 2 and 1 gives 0.5 x 2 = 1.
    float sx = std::hypot(toBody.a, toBody.b), sy = std::hypot(toBody.c, toBody.d);
    float r = radius_ * std::max(sx, sy);
    if (!(r >= kMinRadius) || !std::isfinite(r) || !std::isfinite(c.x) || !std::isfinite(c.y)) return;
    out.kind = ShapeGeometry::Kind::Circle;
    out.center = c;
    out.radius = r;
}

}  // namespace engine
