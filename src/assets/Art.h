// One picture of the game with what the scene needs to show it: where its pivot sits,
// how many of its pixels make one world unit, and, for interface panels drawn as nine
// slices, how wide the border is that must not stretch.
#pragma once

#include <string>

#include "engine/core/Math.h"
#include "engine/core/Picture.h"

namespace floemark {

// Border widths in pixels (the same order as the renderer's sprite border).
struct ArtBorder {
    int left = 0, bottom = 0, right = 0, top = 0;
    constexpr bool IsZero() const { return left == 0 && bottom == 0 && right == 0 && top == 0; }
    static constexpr ArtBorder All(int n) { return {n, n, n, n}; }
};

struct Art {
    std::string name;
    engine::Picture picture;
    engine::Vector2 pivot{0.5f, 0.5f};  // 0..1 over the picture, (0, 0) its bottom-left
    float pixelsPerUnit = 100;          // world pictures; interface pictures: 1 pixel = 1 canvas unit
    ArtBorder border{};

    // Size in world units at the picture's own pixels per unit.
    engine::Vector2 size() const {
        return {static_cast<float>(picture.width()) / pixelsPerUnit,
                static_cast<float>(picture.height()) / pixelsPerUnit};
    }
};

}  // namespace floemark
