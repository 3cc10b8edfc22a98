// A vertical scroll view: a content rectangle, taller than its viewport, slides up and
// down when a finger (or the mouse) drags inside the viewport, glides on for a moment
// after the release, and stops at either end. Put a Mask on the viewport so the content
// shows only inside it.
//
//     viewport (RectTransform, Image + Mask, ScrollRect)
//       content (RectTransform anchored to the viewport's top edge, pivot on its top edge)
//         entries...
//
// The scroll position is the content's anchored height above its rest: 0 shows the top,
// content height - viewport height the bottom. A drag starts only where the viewport is
// the topmost thing under the pointer (a window drawn over it keeps its drags).
//
// Long lists: with `cull` on, the content's direct children that lie wholly outside the
// viewport are switched off and switched on again as they scroll into view, so a list of
// a thousand entries costs about what its visible ones cost. The scroll view then owns
// the active state of those children. It culls when it is shown and at the end of every
// frame's updates, so no frame ever draws the entries out of view, and an entry that was
// never in view is never switched on (nor started).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class RectTransform;

class ScrollRect : public Component {
public:
    Ref<RectTransform> content;
    Ref<RectTransform> viewport;  // empty: this object's own rectangle
    // The share of the glide's speed left after one second.
    float decelerationRate = 0.135f;
    bool cull = true;
    // Children this far outside the viewport (canvas units) still count as in view.
    float cullMargin = 8;

    // 0 at the top; the largest value shows the bottom.
    float scrollPosition() const;
    void SetScrollPosition(float y);
    float maxScrollPosition() const;
    bool isDragging() const { return dragging_; }
    float velocity() const { return velocity_; }
    // Stops a glide (and a drag) where it is.
    void StopMovement();
    // Culls at once instead of at the end of the frame (after the content changed).
    void Refresh();

protected:
    // A list shown in the middle of a frame has not started when that frame is drawn:
    // it culls as it is shown, so even its first frame draws only what is in view.
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void LateUpdate() override;

private:
    RectTransform* View() const;
    // The pointer's press, hold and release this frame, in the viewport's own space.
    struct Pointer {
        bool down = false, held = false, up = false;
        int id = 0;
        Vector2 local;
        Vector2 screen;
    };
    Pointer ReadPointer() const;
    bool IsTopmostAt(Vector2 screen) const;
    void Cull();

    bool dragging_ = false;
    int pointerId_ = 0;
    float grabLocalY_ = 0;    // the pointer's height when the drag began
    float grabPosition_ = 0;  // the scroll position then
    float lastPosition_ = 0;
    float velocity_ = 0;  // units per second, positive scrolls down the list
};

}  // namespace engine
