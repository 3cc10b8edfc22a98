// An interface picture: a sprite (or, without one, a plain rectangle of its colour) over
// its rectangle, tinted by its colour. Simple stretches the sprite; Sliced keeps the
// sprite's border unstretched (one sprite pixel is one canvas unit at 100 pixels per
// unit); Filled shows a part of it, from one side, as a gauge does.
#pragma once

#include <memory>

#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

namespace engine {

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical };

class Image : public Graphic {
public:
    Image() = default;
    explicit Image(std::shared_ptr<Sprite> sprite) : sprite_(std::move(sprite)) {}

    const std::shared_ptr<Sprite>& sprite() const { return sprite_; }
    void SetSprite(std::shared_ptr<Sprite> s) { sprite_ = std::move(s); }
    ImageType type() const { return type_; }
    void SetType(ImageType t) { type_ = t; }
    FillMethod fillMethod() const { return fillMethod_; }
    void SetFillMethod(FillMethod m) { fillMethod_ = m; }
    // 0 fills from the left (or bottom), 1 from the right (or top).
    int fillOrigin() const { return fillOrigin_; }
    void SetFillOrigin(int o) { fillOrigin_ = o; }
    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float f) { fillAmount_ = mathf::Clamp01(f); }
    // Keep the sprite's proportions inside the rectangle (Simple only).
    bool preserveAspect() const { return preserveAspect_; }
    void SetPreserveAspect(bool on) { preserveAspect_ = on; }

    // Sizes the rectangle to the sprite's pixels (one pixel per canvas unit at 100 pixels
    // per unit).
    void SetNativeSize();

    void DrawGraphic(Painter& painter, float alpha, float scaleFactor, const std::vector<MaskShape>& masks) override;
    // Masks by the sprite's opaque pixels, or by the rectangle without a sprite.
    MaskShape MaskShapeOf() const override;

private:
    Rect SimpleRect() const;

    std::shared_ptr<Sprite> sprite_;
    ImageType type_ = ImageType::Simple;
    FillMethod fillMethod_ = FillMethod::Horizontal;
    int fillOrigin_ = 0;
    float fillAmount_ = 1;
    bool preserveAspect_ = false;
};

}  // namespace engine
