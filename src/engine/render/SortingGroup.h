// Sorts everything drawn below its object as one piece: the group takes its place in the
// drawing order by its own layer and order, and the drawables inside are sorted among
// themselves. Sprite masks inside a group cut only the group's own sprites.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"

namespace engine {

class SortingGroup : public Component {
public:
    SortingGroup();
    ~SortingGroup() override;

    int sortingLayer() const { return sortingLayer_; }
    void SetSortingLayer(int layer) { sortingLayer_ = layer; }
    int sortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }
    uint64_t drawSerial() const { return serial_; }

    // The nearest live group on `t` or above it; null when there is none.
    static SortingGroup* Of(const Transform& t);
    // Live groups of every scene: when there are none, nobody needs to look for one.
    static int liveCount() { return liveCount_; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    int sortingLayer_ = 0;
    int sortingOrder_ = 0;
    uint64_t serial_;
    bool counted_ = false;
    static inline int liveCount_ = 0;
};

}  // namespace engine
