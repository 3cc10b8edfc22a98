#include "engine/ui/Graphic.h"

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

void Graphic::DrawPicture(Painter& painter, const Texture& texture, const Rect& source, const Rect& local, Color c,
                          const std::vector<MaskShape>& masks, bool flipX, bool flipY) const {
    Affine2 m = transform().LocalToWorldMatrix() * UnitToRect(local);
    if (masks.empty()) painter.DrawQuad(texture, source, m, c, flipX, flipY);
    else painter.DrawMaskedQuad(texture, source, m, c, flipX, flipY, masks, true);
}

}  // namespace engine
