// A line through a few points (two for a tether), in world space or in its object's
// space, with a width and a colour that run from the start to the end.
#pragma once

#include <vector>

#include "engine/render/Renderer.h"

namespace engine {

class LineRenderer : public Renderer {
public:
    int positionCount() const { return static_cast<int>(positions_.size()); }
    void SetPositionCount(int n) { positions_.resize(static_cast<size_t>(n < 0 ? 0 : n)); }
    Vector3 GetPosition(int i) const;
    // Out-of-range indices are ignored.
    void SetPosition(int i, Vector3 p);
    void SetPositions(std::vector<Vector3> points) { positions_ = std::move(points); }

    // Points are world positions (the default) or positions in the object's own space.
    bool useWorldSpace() const { return useWorldSpace_; }
    void SetUseWorldSpace(bool on) { useWorldSpace_ = on; }

    float startWidth() const { return startWidth_; }
    float endWidth() const { return endWidth_; }
    void SetStartWidth(float w) { startWidth_ = w; }
    void SetEndWidth(float w) { endWidth_ = w; }
    void SetWidth(float w) { startWidth_ = endWidth_ = w; }
    Color startColor() const { return startColor_; }
    Color endColor() const { return endColor_; }
    void SetStartColor(Color c) { startColor_ = c; }
    void SetEndColor(Color c) { endColor_ = c; }
    void SetColor(Color c) { startColor_ = endColor_ = c; }

    void Render(Painter& painter, const std::vector<MaskShape>& masks) override;

private:
    std::vector<Vector3> positions_{Vector3{0, 0, 0}, Vector3{0, 0, 1}};
    bool useWorldSpace_ = true;
    float startWidth_ = 0.05f, endWidth_ = 0.05f;
    Color startColor_ = Color::White(), endColor_ = Color::White();
};

}  // namespace engine
