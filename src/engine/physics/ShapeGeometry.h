// A collider's outline as the physics world builds it: a circle or a convex polygon in
// its body's frame, already scaled and placed. Colliders compare the new geometry with
// the one their fixture was made from and rebuild only when it differs.
#pragma once

#include <array>

#include "engine/core/Math.h"

namespace engine {

struct ShapeGeometry {
    static constexpr int kMaxPoints = 8;  // Box2D's b2_maxPolygonVertices

    enum class Kind { None, Circle, Polygon };
    Kind kind = Kind::None;  // None: too small or flat to collide
    Vector2 center;          // circle
    float radius = 0;        // circle
    int count = 0;           // polygon, counter-clockwise, no three in a line
    std::array<Vector2, kMaxPoints> points{};

    bool empty() const { return kind == Kind::None; }
    bool operator==(const ShapeGeometry& o) const {
        if (kind != o.kind) return false;
        if (kind == Kind::Circle) return center == o.center && radius == o.radius;
        if (kind == Kind::Polygon) {
            if (count != o.count) return false;
            for (int i = 0; i < count; ++i)
                if (!(points[static_cast<size_t>(i)] == o.points[static_cast<size_t>(i)])) return false;
        }
        return true;
    }
};

}  // namespace engine
