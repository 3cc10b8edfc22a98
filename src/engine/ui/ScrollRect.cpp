/*
 * Slides a content rectangle vertically by a drag or a fading glide, and switches its children on
 * and off as they pass the viewport. Update takes one pointer reading, then starts or follows a
 * drag, or lets the remaining velocity carry the list; moves go through SetScrollPosition, which
 * clamps them to both ends. Culling is separate: it runs in LateUpdate, after Update has settled
 * the position, and also on enabling and on Refresh.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFrame.h"

namespace engine {

// Null when no viewport is set and this object has a plain transform; callers check for it.
RectTransform* ScrollRect::View() const {
    if (viewport) return viewport.Get();
    return dynamic_cast<RectTransform*>(&const_cast<ScrollRect*>(this)->transform());
}

float ScrollRect::scrollPosition() const { return content ? content->anchoredPosition().y : 0; }

float ScrollRect::maxScrollPosition() const {
    RectTransform* view = View();
    if (!content || !view) return 0;
    // Content 1000 tall in a viewport of 300 scrolls up to 700; content shorter than the viewport
    // gives 0 and stays at the top.
    return std::max(0.0f, content->size().y - view->size().y);
}

void ScrollRect::SetScrollPosition(float y) {
    if (!content) return;
    Vector2 at = content->anchoredPosition();
    content->SetAnchoredPosition({at.x, std::clamp(y, 0.0f, maxScrollPosition())});
}

void ScrollRect::StopMovement() {
    dragging_ = false;
    velocity_ = 0;
}

void ScrollRect::OnEnable() { Cull(); }

void ScrollRect::OnDisable() { StopMovement(); }

// If the finger that grabbed is no longer listed, all three flags stay false, which Update takes
// as the end of the drag. The mouse is read only when there are no touches.
ScrollRect::Pointer ScrollRect::ReadPointer() const {
    Pointer p;
    const InputFrame& in = Input::frame();
    if (!in.touches.empty()) {
        // While dragging, the finger that grabbed; otherwise the first that came down now.
        for (const Touch& t : in.touches) {
            bool mine = dragging_ ? t.fingerId == pointerId_ : t.phase == TouchPhase::Began;
            if (!mine) continue;
            p.id = t.fingerId;
            p.screen = t.position;
            p.down = t.phase == TouchPhase::Began;
            p.up = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
            p.held = !p.down && !p.up;
            break;
        }
    } else {
        p.id = Touch::kMouseId;
        p.screen = in.pointer;
        p.down = in.pointerPressed;
        p.up = in.pointerReleased;
        p.held = in.pointerHeld && !in.pointerPressed;
    }
    RectTransform* view = View();
    if (view && (p.down || p.held || p.up)) {
        int w = std::max(1, Input::screenWidth()), h = std::max(1, Input::screenHeight());
        Camera* cam = Camera::main();
        engine::View v = cam ? cam->ViewFor(w, h) : Camera::DefaultView(w, h);
        // The height is flipped before the camera's conversion: y = 100 on a screen 600 high
        // becomes 500. The result ends in the viewport's own space, so drag distances match canvas
        // units.
        Vector2 world = v.PixelsToWorld({p.screen.x, static_cast<float>(h) - p.screen.y});
        Vector3 local = view->InverseTransformPoint({world.x, world.y, 0});
        p.local = {local.x, local.y};
    }
    return p;
}

bool ScrollRect::IsTopmostAt(Vector2 screen) const {
    RectTransform* view = View();
    if (!view) return false;
    // This builds the interface frame for the scene, so Update asks last, only for a press already
    // inside the viewport.
    UiFrame frame = UiFrame::Build(const_cast<ScrollRect*>(this)->scene());
    const UiItem* hit = frame.Raycast(screen);
    if (!hit) return false;
    const Transform& t = hit->graphic->transform();
    // A hit on the viewport or anything below it counts, so a drag can begin on an entry.
    return &t == view || t.IsChildOf(*view);
}

void ScrollRect::Update() {
    RectTransform* view = View();
    if (!content || !view) return;
    const float dt = Time::deltaTime();
    Pointer p = ReadPointer();

    if (!dragging_ && p.down && view->rect().Contains(p.local) && IsTopmostAt(p.screen)) {
        dragging_ = true;
        pointerId_ = p.id;
        grabLocalY_ = p.local.y;
        // Both start at the current position, so the first speed sample measures only movement
        // since the grab.
        grabPosition_ = lastPosition_ = scrollPosition();
        velocity_ = 0;
    }
    if (dragging_) {
        if (p.down || p.held || p.up) {
            // The content follows the finger from where it was grabbed.
            SetScrollPosition(grabPosition_ + (p.local.y - grabLocalY_));
            if (dt > 0) {
                // Speed is smoothed over frames, so one jerky sample does not decide the glide. At
                // dt = 0.02 the blend is 0.2: from rest, a list moving at 500 units per second
                // reads 100 after one frame. From dt = 0.1 up, the new sample replaces the old
                // speed.
                float now = (scrollPosition() - lastPosition_) / dt;
                velocity_ += (now - velocity_) * std::min(1.0f, dt * 10);
            }
            lastPosition_ = scrollPosition();
        }
        // Released, or the finger went away without a release.
        if (p.up || !(p.down || p.held)) dragging_ = false;
        // The glide waits for the next update, even in the frame of the release.
        return;
    }
    if (velocity_ != 0 && dt > 0) {
        float before = scrollPosition();
        SetScrollPosition(before + velocity_ * dt);
        // Raising the rate to dt makes the fade independent of the frame rate: at 0.135, a speed
        // of 1000 is about 367 after half a second, however many frames that took.
        velocity_ *= std::pow(decelerationRate, dt);
        // Stopped by an end of the list, or slow enough to stop.
        if (std::fabs(velocity_) < 1 || scrollPosition() == before) velocity_ = 0;
    }
    // The content may have shrunk under a resting list.
    if (scrollPosition() > maxScrollPosition()) SetScrollPosition(maxScrollPosition());
}

void ScrollRect::LateUpdate() { Cull(); }

void ScrollRect::Refresh() { Cull(); }

void ScrollRect::Cull() {
    RectTransform* view = View();
    if (!cull || !content || !view) return;
    // The viewport's band in the content's own space (neither is turned or scaled).
    Rect band = view->rect();
    float offset = content->localPosition().y;
    // A viewport from -300 to 0 with the content raised by 200 and a margin of 8 gives a band from
    // -508 to -192 in the content's space.
    float low = band.yMin() - offset - cullMargin, high = band.yMax() - offset + cullMargin;
    for (Transform* child : content->children()) {
        GameObject& o = child->gameObject();
        // An object about to be destroyed is left as it is, not switched on again.
        if (o.IsPendingDestroy()) continue;
        auto* r = dynamic_cast<RectTransform*>(child);
        if (!r) continue;
        Rect own = r->rect();
        float y = r->localPosition().y;
        // An overlap test, so an entry partly inside, or just touching the band, stays on.
        // Switched-off children are visited too, which is how they come back.
        bool inView = y + own.yMax() >= low && y + own.yMin() <= high;
        if (o.activeSelf() != inView) o.SetActive(inView);
    }
}

}  // namespace engine
