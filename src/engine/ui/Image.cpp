/*
 * Turns a sprite or a plain colour into textured rectangles handed to DrawPicture. Drawing starts
 * from the rectangle's filled area and branches on the image type: a filled image crops one quad,
 * a sliced one with a border emits up to nine, and the rest falls through to a single quad over
 * SimpleRect. The mask shape is built on the same SimpleRect, so a simple image's cut-out lines up
 * with its picture.
 */
#include "engine/ui/Image.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
// Canvas units per sprite pixel: a sprite of 100 pixels per unit shows one pixel per unit.
constexpr float kReferencePixelsPerUnit = 100;
}  // namespace

void Image::SetNativeSize() {
    RectTransform* rt = rectTransform();
    if (!rt || !sprite_) return;
    // A sprite 64 pixels wide at 50 pixels per unit gives k = 2 and a rectangle 128 canvas units
    // wide.
    float k = kReferencePixelsPerUnit / sprite_->pixelsPerUnit();
    rt->SetSize({sprite_->rect().width * k, sprite_->rect().height * k});
}

Rect Image::SimpleRect() const {
    RectTransform* rt = rectTransform();
    Rect r = rt ? rt->filledRect() : Rect{};
    // An empty sprite has no usable proportions: the steps below divide by its height and by the
    // aspect.
    if (!preserveAspect_ || !sprite_ || sprite_->rect().width <= 0 || sprite_->rect().height <= 0) return r;
    float aspect = sprite_->rect().width / sprite_->rect().height;
    // A square sprite in a 200 x 100 rectangle: 2 > 1, so the width becomes 100 and x moves in by
    // 50. The floor on the height keeps a flat rectangle from dividing by zero.
    if (r.width / std::max(r.height, 1e-6f) > aspect) {
        float w = r.height * aspect;
        return {r.x + (r.width - w) * 0.5f, r.y, w, r.height};
    }
    float h = r.width / aspect;
    return {r.x, r.y + (r.height - h) * 0.5f, r.width, h};
}

void Image::DrawGraphic(Painter& painter, float alpha, float, const std::vector<MaskShape>& masks) {
    Color c = DrawColor(alpha);
    if (c.a <= 0) return;
    const Texture& tex = sprite_ ? *sprite_->texture() : *Texture::White();
    Rect src = sprite_ ? sprite_->rect() : Rect{0, 0, 1, 1};
    RectTransform* rt = rectTransform();
    Rect r = rt ? rt->filledRect() : Rect{};

    if (type_ == ImageType::Filled) {
        float f = fillAmount_;
        if (f <= 0) return;
        Rect part = r, srcPart = src;
        // Rectangle and source are cropped by the same fraction, so the picture is uncovered
        // rather than squeezed: at 0.25 a 200-unit width draws 50 units from a quarter of the
        // sprite. Origin 1 moves both crops to the far edge.
        if (fillMethod_ == FillMethod::Horizontal) {
            part.width = r.width * f;
            srcPart.width = src.width * f;
            if (fillOrigin_ == 1) part.x = r.xMax() - part.width, srcPart.x = src.xMax() - srcPart.width;
        } else {
            part.height = r.height * f;
            srcPart.height = src.height * f;
            if (fillOrigin_ == 1) part.y = r.yMax() - part.height, srcPart.y = src.yMax() - srcPart.height;
        }
        DrawPicture(painter, tex, srcPart, part, c, masks);
        return;
    }
    // Without a sprite or a border there is nothing to slice, and the image is drawn as a simple
    // one below.
    if (type_ == ImageType::Sliced && sprite_ && !sprite_->border().IsZero()) {
        const SpriteBorder& b = sprite_->border();
        float k = kReferencePixelsPerUnit / sprite_->pixelsPerUnit();
        float l = b.left * k, rr = b.right * k, bo = b.bottom * k, t = b.top * k;
        // Borders wider than the rectangle shrink together.
        float sx = l + rr > r.width && l + rr > 0 ? r.width / (l + rr) : 1;
        float sy = bo + t > r.height && bo + t > 0 ? r.height / (bo + t) : 1;
        // Each axis shrinks by its own factor: borders of 30 + 30 in a width of 40 become 20 + 20,
        // which leaves the middle column empty.
        l *= sx, rr *= sx, bo *= sy, t *= sy;
        float dx[4] = {r.x, r.x + l, r.xMax() - rr, r.xMax()};
        float dy[4] = {r.y, r.y + bo, r.yMax() - t, r.yMax()};
        // The source cuts stay in unscaled sprite pixels; only the destination cuts carry k and
        // the shrinking.
        float ux[4] = {src.x, src.x + b.left, src.xMax() - b.right, src.xMax()};
        float uy[4] = {src.y, src.y + b.bottom, src.yMax() - b.top, src.yMax()};
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i) {
                Rect d{dx[i], dy[j], dx[i + 1] - dx[i], dy[j + 1] - dy[j]};
                Rect s{ux[i], uy[j], ux[i + 1] - ux[i], uy[j + 1] - uy[j]};
                if (d.width <= 0 || d.height <= 0 || s.width <= 0 || s.height <= 0) continue;
                DrawPicture(painter, tex, s, d, c, masks);
            }
        return;
    }
    DrawPicture(painter, tex, src, SimpleRect(), c, masks);
}

MaskShape Image::MaskShapeOf() const {
    if (!sprite_) return Graphic::MaskShapeOf();
    MaskShape s;
    s.texture = sprite_->texture().get();
    s.source = sprite_->rect();
    // Carries the unit square onto the drawn rectangle, then into the world.
    s.unitToWorld = transform().LocalToWorldMatrix() * UnitToRect(SimpleRect());
    s.alphaCutoff = 0.01f;
    return s;
}

}  // namespace engine
