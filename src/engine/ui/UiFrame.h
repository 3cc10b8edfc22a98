// The interface as one frame sees it: every canvas of the scene laid out for the screen,
// and every graphic they draw listed in drawing order (canvases by order, then hierarchy
// order), with what the canvas groups and masks above it make of it. The renderer draws
// from it and the event system finds the element under the pointer in it.
#pragma once

#include <vector>

#include "engine/render/Painter.h"

namespace engine {

class Graphic;
class Scene;

struct UiItem {
    Graphic* graphic = nullptr;
    float alpha = 1;             // canvas groups above, multiplied
    bool interactable = true;    // every group above lets controls work
    bool blocksRaycasts = true;  // every group above lets it catch the pointer
    int mask = -1;               // the nearest mask above, an index into masks()
    float scaleFactor = 1;       // screen pixels per canvas unit
    int canvasOrder = 0;
};

struct UiMask {
    Graphic* graphic = nullptr;
    int parent = -1;  // the mask above this one
};

class UiFrame {
public:
    // Lays out the canvases of `scene` for the current screen and lists what they draw.
    static UiFrame Build(Scene& scene);

    const std::vector<UiItem>& items() const { return items_; }
    const std::vector<UiMask>& masks() const { return masks_; }
    // The view of the screen the interface is drawn through.
    const View& view() const { return view_; }

    // The topmost raycast target under a screen point (pixels from the bottom-left, y up),
    // or null.
    const UiItem* Raycast(Vector2 screen) const;
    // Every raycast target under the point, topmost first.
    std::vector<const UiItem*> RaycastAll(Vector2 screen) const;

    void Draw(Painter& painter) const;

private:
    bool Hits(const UiItem& item, Vector2 world) const;
    std::vector<MaskShape> MaskShapesOf(const UiItem& item) const;

    View view_;
    std::vector<UiItem> items_;
    std::vector<UiMask> masks_;
};

}  // namespace engine
