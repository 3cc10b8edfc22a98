#include "PolygonCollider2D.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Console.h"

namespace engine {

namespace {

// Box2D merges points closer than half its linear slop (0.005) and refuses outlines
// that end up with fewer than three points or no area; such outlines do not collide
// here, rather than trip Box2D's checks.
constexpr float kWeldDistance = 0.5f * 0.005f;
constexpr float kMinArea = 1e-5f;

float Cross(Vector2 o, Vector2 a, Vector2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// Counter-clockwise convex hull without collinear points (Andrew's monotone chain).
int Hull(Vector2* p, int n, Vector2* out) {
    // Insertion sort: at most eight points.
    for (int i = 1; i < n; ++i)
        for (int j = i; j > 0 && (p[j].x < p[j - 1].x || (p[j].x == p[j - 1].x && p[j].y < p[j - 1].y)); --j)
            std::swap(p[j], p[j - 1]);
    Vector2 h[2 * ShapeGeometry::kMaxPoints];
    int k = 0;
    for (int i = 0; i < n; ++i) {
        while (k >= 2 && Cross(h[k - 2], h[k - 1], p[i]) <= 0) --k;
        h[k++] = p[i];
    }
    for (int i = n - 2, lower = k + 1; i >= 0; --i) {
        while (k >= lower && Cross(h[k - 2], h[k - 1], p[i]) <= 0) --k;
        h[k++] = p[i];
    }
    int count = std::max(k - 1, 0);
    std::copy(h, h + count, out);
    return count;
}

}  // namespace

PolygonCollider2D::PolygonCollider2D() : points_{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}} {}

bool PolygonCollider2D::SetPoints(std::span<const Vector2> points) {
    bool finite =
        std::all_of(points.begin(), points.end(), [](Vector2 p) { return std::isfinite(p.x) && std::isfinite(p.y); });
    if (points.size() < 3 || points.size() > static_cast<size_t>(kMaxPoints) || !finite) {
        Console::Warn("a polygon collider of '" + name() + "' needs 3 to 8 finite points; kept its outline");
        return false;
    }
    points_.assign(points.begin(), points.end());
    Refresh();
    return true;
}

void PolygonCollider2D::BuildGeometry(const Affine2& toBody, ShapeGeometry& out) const {
    Vector2 p[kMaxPoints];
    int n = 0;
    for (Vector2 local : points_) {
        Vector2 v = toBody.Apply(local + offset());
        if (!std::isfinite(v.x) || !std::isfinite(v.y)) return;
        bool unique =
            std::none_of(p, p + n, [&](Vector2 q) { return (v - q).SqrLength() < kWeldDistance * kWeldDistance; });
        if (unique) p[n++] = v;
    }
    if (n < 3) return;
    Vector2 hull[kMaxPoints];
    int count = Hull(p, n, hull);
    if (count < 3) return;
    float area = 0;
    for (int i = 1; i + 1 < count; ++i) area += 0.5f * Cross(hull[0], hull[i], hull[i + 1]);
    if (!(area > kMinArea)) return;
    out.kind = ShapeGeometry::Kind::Polygon;
    out.count = count;
    std::copy(hull, hull + count, out.points.begin());
}

}  // namespace engine
