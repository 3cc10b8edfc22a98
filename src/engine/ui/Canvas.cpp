/*
 * Keeps a list of enabled canvases and fits the screen-space roots among them over the main
 * camera's view. UpdateLayout walks that list and has Place turn the screen size and safe area
 * into a scale factor, bleed bands, a transform and a rectangle size; OnEnable does the same for
 * one canvas. The scale factor and bleed are stored, so after a screen change they are stale until
 * the next layout.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/ui/RectTransform.h"

namespace engine {

Canvas::Canvas() : serial_(NextDrawSerial()) {}

// Erased here as well as in OnDisable, so the list cannot keep a dangling pointer; erasing an
// absent one does nothing.
Canvas::~Canvas() { std::erase(live_, this); }

void Canvas::OnEnable() {
    if (std::find(live_.begin(), live_.end(), this) == live_.end()) live_.push_back(this);
    // Laid out at once, so code that runs before the next frame sees the screen's size.
    if (isRootCanvas()) Place();
}

void Canvas::OnDisable() { std::erase(live_, this); }

// Place divides by both sides, so each is held to at least 1: {0, 480} becomes {1, 480}.
void Canvas::SetReferenceResolution(Vector2 r) { referenceResolution_ = {std::max(1.0f, r.x), std::max(1.0f, r.y)}; }

bool Canvas::isRootCanvas() const {
    // A disabled canvas above does not count, so switching a parent canvas off makes its child a
    // root.
    for (Transform* t = transform().parent(); t; t = t->parent())
        if (auto* c = t->gameObject().GetComponent<Canvas>(); c && c->isActiveAndEnabled()) return false;
    return true;
}

Canvas* Canvas::rootCanvas() {
    Canvas* root = this;
    for (Transform* t = transform().parent(); t; t = t->parent())
        if (auto* c = t->gameObject().GetComponent<Canvas>(); c && c->isActiveAndEnabled()) root = c;
    return root;
}

float Canvas::scaleFactor() {
    Canvas* root = rootCanvas();
    // The root is its own root, so this recursion goes one level deep.
    if (root != this) return root->scaleFactor();
    if (renderMode_ == CanvasRenderMode::ScreenSpace) return scaleFactor_;
    // World space: its units in the world, seen by the camera.
    Camera* cam = Camera::main();
    float ortho = cam ? cam->orthographicSize() : Camera::kDefaultOrthographicSize;
    // With a 960 pixel screen, an orthographic size of 5 and a scale of 0.01: 0.01 * 960 / 10 =
    // 0.96 pixels per unit.
    return std::fabs(transform().lossyScale().x) * static_cast<float>(Input::screenHeight()) / (2 * ortho);
}

RectTransform* Canvas::rectTransform() const { return dynamic_cast<RectTransform*>(&transform()); }

void Canvas::Place() {
    if (renderMode_ != CanvasRenderMode::ScreenSpace) return;
    const int sw = std::max(1, Input::screenWidth()), sh = std::max(1, Input::screenHeight());
    // The safe area, never less than a quarter of the screen either way.
    const ScreenInsets in = Input::safeArea();
    // Shrinks both bands by one factor when they take too much: 300 and 100 of 400 pixels become
    // 225 and 75. What remains is at least one pixel, so the scale factor stays above zero.
    const auto clampPair = [](int a, int b, int size) {
        a = std::max(0, a), b = std::max(0, b);
        const int most = size * 3 / 4;
        if (a + b > most) {
            const float k = static_cast<float>(most) / static_cast<float>(a + b);
            a = static_cast<int>(static_cast<float>(a) * k), b = static_cast<int>(static_cast<float>(b) * k);
        }
        return std::pair{a, b};
    };
    const auto [left, right] = clampPair(in.left, in.right, sw);
    const auto [top, bottom] = clampPair(in.top, in.bottom, sh);
    const float w = static_cast<float>(sw - left - right), h = static_cast<float>(sh - top - bottom);
    // A 1080 x 2400 area gives min(4, 5) = 4, and so a rectangle of 270 x 600 units.
    scaleFactor_ = std::min(w / referenceResolution_.x, h / referenceResolution_.y);
    bleed_ = {static_cast<float>(left) / scaleFactor_, static_cast<float>(bottom) / scaleFactor_,
              static_cast<float>(right) / scaleFactor_, static_cast<float>(top) / scaleFactor_};
    Camera* cam = Camera::main();
    View view = cam ? cam->ViewFor(sw, sh) : Camera::DefaultView(sw, sh);
    float worldPerUnit = scaleFactor_ / view.pixelsPerUnit;

    Transform& t = transform();
    Vector3 parentScale = t.parent() ? t.parent()->lossyScale() : Vector3{1, 1, 1};
    // Dividing by the parent's scale cancels it out; a parent scale near zero is ignored rather
    // than giving infinity.
    auto safeDiv = [](float a, float b) { return std::fabs(b) < 1e-12f ? a : a / b; };
    Vector3 wantScale{safeDiv(worldPerUnit, parentScale.x), safeDiv(worldPerUnit, parentScale.y), 1};
    if (t.localScale() != wantScale) t.SetLocalScale(wantScale);
    if (t.rotation() != 0) t.SetRotation(0);
    // The middle of the safe area: shifted from the screen's by half the difference of the
    // opposite bands (screen y grows upward here, so a taller top band moves it down).
    Vector3 want{view.center.x + static_cast<float>(left - right) / 2 / view.pixelsPerUnit,
                 view.center.y + static_cast<float>(bottom - top) / 2 / view.pixelsPerUnit, 0};
    if (t.position() != want) t.SetPosition(want);
    if (auto* rt = rectTransform()) rt->SetSizeDelta({w / scaleFactor_, h / scaleFactor_});
}

void Canvas::UpdateLayout(Scene& scene) {
    // Place must not enable or disable a canvas, as that would change the list during this walk.
    for (Canvas* c : live_)
        if (&c->scene() == &scene && !c->gameObject().IsPendingDestroy() && c->isRootCanvas()) c->Place();
}

}  // namespace engine
