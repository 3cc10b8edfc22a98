// What every visible interface element shares: a colour, whether it catches the pointer
// (a raycast target), and a tint that controls lay over it while pressed or disabled.
// Graphics are drawn by the canvas they belong to, in hierarchy order, parents first.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Painter.h"

namespace engine {

class Canvas;
class RectTransform;
class Texture;

class Graphic : public Component {
public:
    Color color() const { return color_; }
    void SetColor(Color c) { color_ = c; }
    bool raycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool on) { raycastTarget_ = on; }
    // Laid over the colour when drawn; set by the control the graphic shows.
    Color tint() const { return tint_; }
    void SetTint(Color c) { tint_ = c; }

    // Its rectangle; null when its object was made with a plain transform.
    RectTransform* rectTransform() const;
    // The nearest live canvas at or above its object.
    Canvas* canvas() const;

    // Draws itself. `alpha` comes from the canvas groups above, `scaleFactor` is screen
    // pixels per canvas unit, and non-empty `masks` cut what it draws.
    virtual void DrawGraphic(Painter& painter, float alpha, float scaleFactor, const std::vector<MaskShape>& masks) = 0;
    // Its shape when it masks what lies below it: its rectangle unless it says otherwise.
    virtual MaskShape MaskShapeOf() const;

protected:
    // Draws `source` of `texture` over `local` (in its own space), masked if asked.
    void DrawPicture(Painter& painter, const Texture& texture, const Rect& source, const Rect& local, Color c,
                     const std::vector<MaskShape>& masks, bool flipX = false, bool flipY = false) const;
    Color DrawColor(float alpha) const {
        return {color_.r * tint_.r, color_.g * tint_.g, color_.b * tint_.b, color_.a * tint_.a * alpha};
    }

private:
    Color color_ = Color::White();
    Color tint_ = Color::White();
    bool raycastTarget_ = true;
};

}  // namespace engine
