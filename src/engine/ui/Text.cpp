/*
 * Lays text out in whole screen pixels, renders it to a picture and draws that inside the
 * rectangle. Measuring and drawing share LayoutAt and PixelSize, so preferredSize and Fits see the
 * same line breaks as DrawGraphic at the same scale. DrawGraphic keeps the last picture, its
 * layout and a key of their inputs, and renders again when the key changes; position, colour and
 * masks are applied at each draw.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

float Text::ScaleFactor() const {
    if (Canvas* c = canvas()) return c->scaleFactor();
    // Outside a canvas: as a root canvas would scale on this screen.
    return std::min(Input::screenWidth() / Canvas::kReferenceResolution.x,
                    Input::screenHeight() / Canvas::kReferenceResolution.y);
}

// Rounds to whole pixels and never below 1: size 8 at scale 1.3 is 10.4, so 10.
int Text::PixelSize(float scale) const { return std::max(1, static_cast<int>(std::lround(fontSize_ * scale))); }

TextLayout Text::LayoutAt(float scale) const {
    RectTransform* rt = rectTransform();
    // A collapsed rectangle still gives 1, because 0 is what is passed when wrapping is off.
    int maxWidth = wrap_ && rt ? std::max(1, static_cast<int>(std::floor(rt->size().x * scale + 0.5f))) : 0;
    return font_->Layout(text_, PixelSize(scale), maxWidth, lineSpacing_);
}

Rect Text::PlacedInRect(float w, float h) const {
    const RectTransform* rt = rectTransform();
    const Rect r = rt ? rt->rect() : Rect{};
    // Relies on the order of TextAnchor, three per row: MiddleRight is 5, and 5 / 3 gives row 1.
    const int row = static_cast<int>(alignment_) / 3;  // 0 upper, 1 middle, 2 lower
    const float x = r.x + (r.width - w) * HorizontalAlign();
    const float y = row == 0 ? r.yMax() - h : row == 1 ? r.y + (r.height - h) * 0.5f : r.y;
    return {x, y, w, h};
}

Rect Text::inkRect() const {
    const Vector2 size = preferredSize();
    return PlacedInRect(size.x, size.y);
}

float Text::HorizontalAlign() const {
    switch (alignment_) {
        case TextAnchor::UpperLeft:
        case TextAnchor::MiddleLeft:
        case TextAnchor::LowerLeft: return 0;
        case TextAnchor::UpperCenter:
        case TextAnchor::MiddleCenter:
        case TextAnchor::LowerCenter: return 0.5f;
        default: return 1;
    }
}

bool Text::Fits() const {
    float scale = ScaleFactor();
    TextLayout l = LayoutAt(scale);
    // Text that is not empty but got no lines counts as not fitting.
    if (!l.wordsWhole || (!text_.empty() && l.lines.empty())) return false;
    RectTransform* rt = rectTransform();
    Vector2 size = rt ? rt->size() * scale : Vector2{};
    // Half a pixel of slack: the rectangle's size in pixels is rounded the same way.
    return l.width <= size.x + 0.5f && l.height <= size.y + 0.5f;
}

Vector2 Text::preferredSize() const {
    float scale = ScaleFactor();
    TextLayout l = LayoutAt(scale);
    return {l.width / scale, l.height / scale};
}

void Text::DrawGraphic(Painter& painter, float alpha, float scaleFactor, const std::vector<MaskShape>& masks) {
    Color c = DrawColor(alpha);
    RectTransform* rt = rectTransform();
    if (c.a <= 0 || text_.empty() || !rt || scaleFactor <= 0) return;

    int px = PixelSize(scaleFactor);
    std::string key = text_;
    // The separator keeps neighbouring fields from running together. Vertical alignment and colour
    // stay out of the key, since they change only how the finished picture is drawn.
    key += '\x1f' + font_->path() + '\x1f' + std::to_string(px) + '\x1f' +
           std::to_string(wrap_ ? rt->size().x * scaleFactor : 0) + '\x1f' + std::to_string(lineSpacing_) + '\x1f' +
           std::to_string(HorizontalAlign()) + '\x1f' + std::to_string(Font::generation());
    if (key != paintedKey_ || !painted_) {
        // A character whose glyph is still on its way: nothing until it is there, rather
        // than the missing-glyph box in a name.
        if (font_->Waiting(text_)) return;
        paintedLayout_ = LayoutAt(scaleFactor);
        Picture pic = font_->Render(paintedLayout_, px, HorizontalAlign());
        if (painted_) painted_->SetPicture(std::move(pic));
        else painted_ = Texture::FromPicture(std::move(pic));
        paintedKey_ = std::move(key);
    }
    if (painted_->picture().empty()) return;

    Rect r = rt->rect();
    float pw = static_cast<float>(painted_->width()), ph = static_cast<float>(painted_->height());
    Rect source{0, 0, pw, ph};
    if (truncate_ && ph > r.height * scaleFactor + 0.5f) {
        // Whole lines only, from the top.
        const TextLayout& l = paintedLayout_;
        int room = static_cast<int>(std::lround(r.height * scaleFactor));
        // The first line needs lineHeight, each further one lineSkip: with room 35, height 10 and
        // skip 12, 25 / 12 + 1 gives 3 lines, which take 34 pixels.
        int lines = room < l.lineHeight ? 0 : (room - l.lineHeight) / l.lineSkip + 1;
        if (lines == 0) return;
        float keep = static_cast<float>(std::min(painted_->height(), (lines - 1) * l.lineSkip + l.lineHeight));
        // The source rectangle counts from the bottom, so starting at ph - keep retains the top
        // lines.
        source = {0, ph - keep, pw, keep};
    }
    float bw = source.width / scaleFactor, bh = source.height / scaleFactor;
    const Rect placed = PlacedInRect(bw, bh);
    float x = placed.x, y = placed.y;

    // Put the picture's top-left corner on a whole pixel, so glyphs keep their shape.
    Affine2 toPixels = painter.view().WorldToPixels() * transform().LocalToWorldMatrix();
    Vector2 corner = toPixels.Apply({x, y + bh});
    Vector2 snapped{std::round(corner.x), std::round(corner.y)};
    // A transform flattened to nearly no area has no usable inverse, so the unsnapped position
    // stays.
    if (std::fabs(toPixels.Determinant()) > 1e-12f) {
        Affine2 inv = toPixels.Inverse();
        Vector2 local = inv.Apply(snapped);
        x = local.x;
        // The snapped point is the top-left corner, while the rectangle starts at its bottom.
        y = local.y - bh;
    }
    DrawPicture(painter, *painted_, source, Rect{x, y, bw, bh}, c, masks);
}

}  // namespace engine
