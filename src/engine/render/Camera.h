// The orthographic camera that shows the world: it looks along +z from its position,
// shows `orthographicSize` world units above and below its centre whatever the screen
// (wider screens see more at the sides), and clears to its background colour. Screen
// points are pixels from the bottom-left corner, y up, as Input reports them.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Painter.h"
#include "engine/render/RenderTexture.h"

namespace engine {

class Camera : public Component {
public:
    static constexpr float kDefaultOrthographicSize = 2.7f;
    ~Camera() override;

    float orthographicSize() const { return orthographicSize_; }
    void SetOrthographicSize(float s) { orthographicSize_ = s > 1e-4f ? s : 1e-4f; }
    Color backgroundColor() const { return backgroundColor_; }
    void SetBackgroundColor(Color c) { backgroundColor_ = c; }

    // Drawn into this instead of the screen while set (a low-resolution target).
    const std::shared_ptr<RenderTexture>& targetTexture() const { return targetTexture_; }
    void SetTargetTexture(std::shared_ptr<RenderTexture> t) { targetTexture_ = std::move(t); }

    // The size of what it draws into: its target, or the screen.
    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const { return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight()); }

    // `screen.z` is the distance in front of the camera; the result's z is the camera's z
    // plus that distance.
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    // The result's z is the distance of the point in front of the camera.
    Vector3 WorldToScreenPoint(Vector3 world) const;

    // What a target of w x h pixels shows.
    View ViewFor(int w, int h) const;
    // The same without a camera: centred on the origin, the default size.
    static View DefaultView(int w, int h);

    // The camera that draws the frame: the first live one tagged "MainCamera", else the
    // first live one; null when there is none.
    static Camera* main();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    float orthographicSize_ = kDefaultOrthographicSize;
    Color backgroundColor_ = Color::Bytes(8, 10, 24);
    std::shared_ptr<RenderTexture> targetTexture_;
    static inline std::vector<Camera*> live_;
};

// A component beside the camera that acts around its drawing: before the world is drawn,
// and after it, once the screen is the target again (to put a low-resolution target on
// the screen, for one).
class CameraEffect : public Component {
public:
    virtual void OnPreRender(Camera&) {}
    virtual void OnPostRender(Camera&) {}
};

}  // namespace engine
