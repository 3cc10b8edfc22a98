// What the world's drawables share: the sorting layer and the order in the layer that
// decide what is drawn over what (then the order of creation), and the list of live
// drawables the render module walks each frame.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Painter.h"

namespace engine {

// A number handed out in creation order to drawables and sorting groups: the last
// tie-breaker of the drawing order.
uint64_t NextDrawSerial();

class Renderer : public Component {
public:
    Renderer() : serial_(NextDrawSerial()) {}
    ~Renderer() override;

    // Lower layers are drawn first; inside a layer, lower orders first; then older first.
    int sortingLayer() const { return sortingLayer_; }
    void SetSortingLayer(int layer) { sortingLayer_ = layer; }
    int sortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }
    uint64_t drawSerial() const { return serial_; }

    // Draws itself. `masks` are the sprite masks that share its sorting group.
    virtual void Render(Painter& painter, const std::vector<MaskShape>& masks) = 0;

    // Every enabled drawable on an active object, of every scene.
    static const std::vector<Renderer*>& Live() { return live_; }

protected:
    void OnEnable() final;
    void OnDisable() final;

private:
    void Forget();

    int sortingLayer_ = 0;
    int sortingOrder_ = 0;
    uint64_t serial_;
    size_t liveIndex_ = SIZE_MAX;
    static inline std::vector<Renderer*> live_;
};

}  // namespace engine
