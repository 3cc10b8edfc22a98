// Where things lie on the screen, for the tests that look at the interface as drawn: an
// object's path in its hierarchy, a rectangle's and the words' boxes in world units.
#pragma once

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace floemark::screen_test {

// The object's names from the top of its hierarchy: "WindowSettings/Content/Music/Label".
inline std::string PathOf(const engine::GameObject& o) {
    std::string path = o.name();
    for (const engine::Transform* t = o.transform().parent(); t; t = t->parent())
        path = t->gameObject().name() + "/" + path;
    return path;
}

// A rectangle in world units. `e` is the slack: neighbours that touch, or an outline's
// pixel, neither overlap nor stick out.
struct Box {
    float x0, y0, x1, y1;
    bool Overlaps(const Box& o, float e = 0.01f) const {
        return x0 < o.x1 - e && o.x0 < x1 - e && y0 < o.y1 - e && o.y0 < y1 - e;
    }
    bool Contains(const Box& in, float e = 0.01f) const {
        return x0 <= in.x0 + e && y0 <= in.y0 + e && in.x1 <= x1 + e && in.y1 <= y1 + e;
    }
};

inline Box RectOf(const engine::RectTransform& rt) {
    engine::Vector2 c[4];
    rt.GetWorldCorners(c);
    return {std::min(c[0].x, c[2].x), std::min(c[0].y, c[2].y), std::max(c[0].x, c[2].x), std::max(c[0].y, c[2].y)};
}

// What the words cover, placed in their box as the alignment places them.
inline Box InkOf(const engine::Text& t) {
    const engine::RectTransform& rt = *t.rectTransform();
    const engine::Rect ink = t.inkRect();
    const engine::Vector3 p0 = rt.TransformPoint({ink.x, ink.y, 0}),
                          p1 = rt.TransformPoint({ink.x + ink.width, ink.y + ink.height, 0});
    return {std::min(p0.x, p1.x), std::min(p0.y, p1.y), std::max(p0.x, p1.x), std::max(p0.y, p1.y)};
}

}  // namespace floemark::screen_test
