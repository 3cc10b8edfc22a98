#include "engine/ui/Graphic.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

RectTransform* Graphic::rectTransform() const { return dynamic_cast<RectTransform*>(&transform()); }

Canvas* Graphic::canvas() const {
    for (Transform* t = &transform(); t; t = t->parent())
        if (auto* c = t->gameObject().GetComponent<Canvas>(); c && c->isActiveAndEnabled()) return c;
    return nullptr;
}

MaskShape Graphic::MaskShapeOf() const {
    MaskShape s;
    RectTransform* rt = rectTransform();
    Rect r = rt ? rt->rect() : Rect{};
    s.unitToWorld = transform().LocalToWorldMatrix() * UnitToRect(r);
    return s;
}

namespace {
// Where a quad lies against a mask that is a plain rectangle square to the screen (a
// scrolled list's viewport), counting the pixels whose centres lie inside, as the
// composed mask does: wholly inside, wholly outside, or across its edge. Across, too, when
// the mask is turned or is a picture's shape.
enum class Against { Inside, Outside, Across };

struct PixelBox {
    float x0, y0, x1, y1;  // the pixel centres inside lie in [x0, x1) x [y0, y1)
};

PixelBox BoxOf(const Affine2& q) {
    return {std::min(q.tx, q.tx + q.a), std::min(q.ty, q.ty + q.d), std::max(q.tx, q.tx + q.a),
            std::max(q.ty, q.ty + q.d)};
}
bool Square(const Affine2& q) { return std::fabs(q.b) < 1e-6f && std::fabs(q.c) < 1e-6f; }
// The first and one past the last pixel whose centre lies in [a, b).
std::pair<int, int> Centres(float a, float b) {
    return {static_cast<int>(std::ceil(a - 0.5f)), static_cast<int>(std::ceil(b - 0.5f))};
}

Against Place(const Painter& painter, const Affine2& quad, const std::vector<MaskShape>& masks) {
    if (masks.size() != 1 || masks[0].texture) return Against::Across;
    Affine2 toPixels = painter.view().WorldToPixels();
    Affine2 q = toPixels * quad, m = toPixels * masks[0].unitToWorld;
    if (!Square(q) || !Square(m)) return Against::Across;
    PixelBox a = BoxOf(q), b = BoxOf(m);
    auto [ax0, ax1] = Centres(a.x0, a.x1);
    auto [ay0, ay1] = Centres(a.y0, a.y1);
    auto [bx0, bx1] = Centres(b.x0, b.x1);
    auto [by0, by1] = Centres(b.y0, b.y1);
    if (ax0 >= ax1 || ay0 >= ay1 || ax1 <= bx0 || ax0 >= bx1 || ay1 <= by0 || ay0 >= by1) return Against::Outside;
    if (ax0 >= bx0 && ax1 <= bx1 && ay0 >= by0 && ay1 <= by1) return Against::Inside;
    return Against::Across;
}
}  // namespace

void Graphic::DrawPicture(Painter& painter, const Texture& texture, const Rect& source, const Rect& local, Color c,
                          const std::vector<MaskShape>& masks, bool flipX, bool flipY) const {
    Affine2 m = transform().LocalToWorldMatrix() * UnitToRect(local);
    if (masks.empty()) {
        painter.DrawQuad(texture, source, m, c, flipX, flipY);
        return;
    }
    // Composing on the CPU is costly: only the pictures across a mask's edge need it (in a
    // scrolled list, the entries at its top and bottom).
    switch (Place(painter, m, masks)) {
        case Against::Inside: painter.DrawQuad(texture, source, m, c, flipX, flipY); break;
        case Against::Outside: break;
        case Against::Across: painter.DrawMaskedQuad(texture, source, m, c, flipX, flipY, masks, true); break;
    }
}

}  // namespace engine
