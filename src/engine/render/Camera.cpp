/*
 * Converts points between screen and world for an orthographic camera, and picks the camera that
 * draws the frame. Enabled cameras enter the shared live_ list in the order they were enabled, and
 * main searches it in that order. Each conversion builds a fresh View, so it follows a resized
 * screen or a new target.
 */
#include "engine/render/Camera.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"

namespace engine {

// Does nothing if OnDisable has already removed the camera.
Camera::~Camera() { std::erase(live_, this); }

void Camera::OnEnable() {
    if (std::find(live_.begin(), live_.end(), this) == live_.end()) live_.push_back(this);
}

void Camera::OnDisable() { std::erase(live_, this); }

Camera* Camera::main() {
    for (Camera* c : live_)
        if (c->gameObject().CompareTag("MainCamera") && !c->gameObject().IsPendingDestroy()) return c;
    for (Camera* c : live_)
        if (!c->gameObject().IsPendingDestroy()) return c;
    return nullptr;
}

int Camera::pixelWidth() const { return targetTexture_ ? targetTexture_->width() : std::max(1, Input::screenWidth()); }
int Camera::pixelHeight() const {
    return targetTexture_ ? targetTexture_->height() : std::max(1, Input::screenHeight());
}

View Camera::ViewFor(int w, int h) const {
    Vector3 p = transform().position();
    // The scale is pixels per world unit: 540 pixels at the default size give 540 / (2 * 2.7) =
    // 100. The floor of 1 keeps the view's size from being empty.
    return {p.xy(), static_cast<float>(h) / (2 * orthographicSize_), std::max(1, w), std::max(1, h)};
}

View Camera::DefaultView(int w, int h) {
    return {{0, 0}, static_cast<float>(h) / (2 * kDefaultOrthographicSize), std::max(1, w), std::max(1, h)};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    View v = ViewFor(pixelWidth(), pixelHeight());
    // Screen points count y up from the bottom; the view's pixels count down from the top.
    Vector2 w = v.PixelsToWorld({screen.x, static_cast<float>(v.height) - screen.y});
    return {w.x, w.y, transform().position().z + screen.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    View v = ViewFor(pixelWidth(), pixelHeight());
    Vector2 p = v.WorldToPixels().Apply(world.xy());
    return {p.x, static_cast<float>(v.height) - p.y, world.z - transform().position().z};
}

}  // namespace engine
