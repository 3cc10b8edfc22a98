// A layer of the interface. A root canvas (one with no canvas above it) covers the screen's
// safe area (Input::safeArea: the screen less a notch, rounded corners, a home bar): its
// rectangle is that area measured in canvas units, a reference of 270 x 480 units scaled
// to fit it (the whole reference stays visible; the longer side of an area that is not
// 9:16 gets more units). Only backdrops reach past it to the screen's edges
// (RectTransform::filledRect). It sits over the main camera's view, so an
// element's world position is the world point under it on the screen, and is drawn over
// the world. Canvases are drawn by their sorting order, lowest first; a canvas inside
// another is drawn as part of it unless it overrides the order with one of its own.
// A world-space root canvas is placed by its own transform instead of over the view.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class RectTransform;
class Scene;

enum class CanvasRenderMode { ScreenSpace, WorldSpace };

class Canvas : public Component {
public:
    static constexpr Vector2 kReferenceResolution{270, 480};

    Canvas();
    ~Canvas() override;

    int sortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }
    // Only for a canvas inside another: draw by its own order, not as part of the parent.
    bool overrideSorting() const { return overrideSorting_; }
    void SetOverrideSorting(bool on) { overrideSorting_ = on; }
    CanvasRenderMode renderMode() const { return renderMode_; }
    void SetRenderMode(CanvasRenderMode m) { renderMode_ = m; }
    Vector2 referenceResolution() const { return referenceResolution_; }
    void SetReferenceResolution(Vector2 r);

    // No live canvas above it.
    bool isRootCanvas() const;
    Canvas* rootCanvas();
    // Screen pixels per canvas unit (of the root canvas).
    float scaleFactor();
    // Its rectangle; null when its object was made with a plain transform.
    RectTransform* rectTransform() const;

    uint64_t drawSerial() const { return serial_; }
    // How far the screen reaches past a root canvas's rectangle on each side, in canvas
    // units: the bands outside the safe area (zero on a screen without one).
    struct Bleed {
        float left = 0, bottom = 0, right = 0, top = 0;
    };
    Bleed bleed() const { return bleed_; }

    // Places every screen-space root canvas of the scene over the main camera's view at
    // the current screen size. The event system and the renderer call it each frame.
    static void UpdateLayout(Scene& scene);
    // Live canvases of every scene.
    static const std::vector<Canvas*>& Live() { return live_; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Place();

    int sortingOrder_ = 0;
    bool overrideSorting_ = false;
    CanvasRenderMode renderMode_ = CanvasRenderMode::ScreenSpace;
    Vector2 referenceResolution_ = kReferenceResolution;
    float scaleFactor_ = 1;
    Bleed bleed_;
    uint64_t serial_;
    static inline std::vector<Canvas*> live_;
};

}  // namespace engine
