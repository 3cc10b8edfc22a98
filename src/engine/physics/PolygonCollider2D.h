// A convex polygon collider: an outline of 3 to 8 points in the object's frame. The
// points read back as they were set; the shape that collides is their convex hull. A
// unit square until set.
#pragma once

#include <span>
#include <vector>

#include "engine/physics/Collider2D.h"

namespace engine {

class PolygonCollider2D final : public Collider2D {
public:
    static constexpr int kMaxPoints = ShapeGeometry::kMaxPoints;

    PolygonCollider2D();

    const std::vector<Vector2>& points() const { return points_; }
    // Refuses (keeping the old outline, returning false) fewer than 3 or more than 8
    // points, or points that are not finite.
    bool SetPoints(std::span<const Vector2> points);
    bool SetPoints(std::initializer_list<Vector2> points) {
        return SetPoints(std::span<const Vector2>(points.begin(), points.size()));
    }

protected:
    void BuildGeometry(const Affine2& toBody, ShapeGeometry& out) const override;

private:
    std::vector<Vector2> points_;
};

}  // namespace engine
