/*
 * Turns a list of points into coloured quads, one per segment, and hands them to
 * Painter::DrawTriangles in a single call. Width and colour follow the distance along the line,
 * not the point index, so unevenly spaced points still fade evenly.
 */
#include "engine/render/LineRenderer.h"

#include "engine/core/Transform.h"

namespace engine {

Vector3 LineRenderer::GetPosition(int i) const {
    if (i < 0 || i >= positionCount()) return {};
    return positions_[static_cast<size_t>(i)];
}

void LineRenderer::SetPosition(int i, Vector3 p) {
    if (i < 0 || i >= positionCount()) return;
    positions_[static_cast<size_t>(i)] = p;
}

void LineRenderer::Render(Painter& painter, const std::vector<MaskShape>&) {
    if (positions_.size() < 2) return;
    std::vector<Vector2> pts;
    pts.reserve(positions_.size());
    // Only the points go through the object's matrix; the widths are applied afterwards, so
    // scaling the object doesn't thicken the line.
    Affine2 m = useWorldSpace_ ? Affine2{} : transform().LocalToWorldMatrix();
    for (const auto& p : positions_) pts.push_back(m.Apply(p.xy()));

    // The whole length comes first, as each end needs its share of it: points at x 0, 1 and 4 give
    // 0, 0.25 and 1.
    float total = 0;
    for (size_t i = 1; i < pts.size(); ++i) total += Vector2::Distance(pts[i - 1], pts[i]);
    std::vector<Vector2> verts;
    std::vector<Color> colors;
    std::vector<int> indices;
    float along = 0;
    for (size_t i = 1; i < pts.size(); ++i) {
        Vector2 a = pts[i - 1], b = pts[i];
        float len = Vector2::Distance(a, b);
        // Coinciding points have no direction, and the normal below divides by len.
        if (len < 1e-6f) continue;
        float t0 = total > 0 ? along / total : 0, t1 = total > 0 ? (along + len) / total : 1;
        along += len;
        Vector2 n = Vector2{-(b.y - a.y), b.x - a.x} / len;
        float w0 = mathf::Lerp(startWidth_, endWidth_, t0) * 0.5f, w1 = mathf::Lerp(startWidth_, endWidth_, t1) * 0.5f;
        Color c0 = Color::Lerp(startColor_, endColor_, t0), c1 = Color::Lerp(startColor_, endColor_, t1);
        int base = static_cast<int>(verts.size());
        verts.insert(verts.end(), {a + n * w0, a - n * w0, b - n * w1, b + n * w1});
        colors.insert(colors.end(), {c0, c0, c1, c1});
        indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    painter.DrawTriangles(verts, colors, indices);
}

}  // namespace engine
