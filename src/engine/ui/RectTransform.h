// The place of an interface element: a rectangle laid out in its parent's rectangle.
// The anchors (0..1 of the parent's rectangle) say where it hangs from, the pivot (0..1 of
// its own rectangle) is the point its position names, the anchored position is the
// pivot's offset from the anchors, and the size grows with the parent's by the anchors'
// spread. Sizes and positions are in canvas units. When the parent's rectangle changes,
// children keep their anchored positions and margins. Under a plain Transform the parent's
// rectangle is a point at its origin.
#pragma once

#include <vector>

#include "engine/core/Transform.h"
#include "engine/render/Rect.h"

namespace engine {

class RectTransform : public Transform {
public:
    Vector2 anchorMin() const { return anchorMin_; }
    Vector2 anchorMax() const { return anchorMax_; }
    void SetAnchorMin(Vector2 a);
    void SetAnchorMax(Vector2 a);
    void SetAnchors(Vector2 min, Vector2 max);
    Vector2 pivot() const { return pivot_; }
    void SetPivot(Vector2 p);

    // The pivot's offset from the anchors' reference point.
    Vector2 anchoredPosition() const;
    void SetAnchoredPosition(Vector2 p);
    // The size beyond what the anchors' spread gives (the size itself for point anchors).
    Vector2 sizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(Vector2 d);
    // The rectangle's size; setting it keeps the anchors.
    Vector2 size() const;
    void SetSize(Vector2 s);
    // The rectangle in its own space: the pivot at the origin.
    Rect rect() const;
    // What it covers when drawn: rect(), reaching on to the screen's edges past a root
    // canvas's safe area for the root canvas itself and what is stretched over the whole
    // of it (through parents that are stretched too, unscaled and unturned): a backdrop
    // fills the bands by a notch or a home bar, while what it holds is laid out inside.
    Rect filledRect() const;

    // Anchors at the parent's corners, no margins: fills the parent.
    void StretchToParent();
    // Corners in the world: bottom-left, top-left, top-right, bottom-right.
    void GetWorldCorners(Vector2 out[4]) const;
    // Inside what it covers when drawn (filledRect).
    bool ContainsWorldPoint(Vector2 world) const;

    // The rectangle transform above, if the parent is one.
    RectTransform* parentRect() const;

private:
    Vector2 ParentSize() const;
    Vector2 Reference() const;
    // Changes the rectangle while children (and their children, where they stretch) keep
    // their anchored positions.
    template <class F>
    void ChangeRect(F&& change);

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 sizeDelta_{100, 100};
};

}  // namespace engine
