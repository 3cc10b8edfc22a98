/*
 * Turns what drives each steering zone into synthetic touches, at most one per zone and call,
 * appended to the caller's list. Step runs each finger through press, travel and lift, while
 * Follow writes the same stored heights between presses. Heights are kept as fractions of the
 * screen and become pixels as a touch is emitted, so a resize keeps their place.
 */
#include "engine/input/KeyboardFingers.h"

#include <algorithm>

#include "engine/input/SteeringZones.h"

namespace engine {

KeyboardFingers::Drive KeyboardFingers::Combined(Drive a, Drive b) {
    return {a.held || b.held, std::clamp(a.push + b.push, -1.0f, 1.0f)};
}

void KeyboardFingers::Step(Drive left, Drive right, float dt, int screenWidth, int screenHeight,
                           std::vector<Touch>& out) {
    const Drive drives[2] = {left, right};
    const int ids[2] = {Touch::kLeftZoneId, Touch::kRightZoneId};
    const float xs[2] = {SteeringZones::LeftFingerX(screenWidth, screenHeight),
                         SteeringZones::RightFingerX(screenWidth, screenHeight)};
    for (int i = 0; i < 2; ++i) {
        Finger& f = fingers_[i];
        bool pressed = drives[i].held;
        if (!pressed && !f.down) continue;
        Touch t;
        t.fingerId = ids[i];
        if (!f.down) {
            f.down = true;
            // The pressing frame does not travel, so Began lands at the stored height whatever the
            // push.
            t.phase = TouchPhase::Began;
        } else if (!pressed) {
            f.down = false;
            t.phase = TouchPhase::Ended;
        } else {
            float dir = std::clamp(drives[i].push, -1.0f, 1.0f);
            float before = f.height;
            // With the default limits and speed, a full push for 0.1 s takes 0.5 to about 0.556.
            // std::clamp needs ordered bounds, so min and max let the two limits be set either way
            // round.
            f.height = std::clamp(f.height + dir * speed * dt, std::min(lowest, highest), std::max(lowest, highest));
            t.phase = f.height != before ? TouchPhase::Moved : TouchPhase::Stationary;
        }
        t.position = {xs[i], f.height * static_cast<float>(screenHeight)};
        out.push_back(t);
    }
}

void KeyboardFingers::Follow(const Touch& touch, int screenWidth, int screenHeight) {
    if (screenHeight <= 0) return;
    int zone = InLeftZone(touch.position.x, screenWidth, screenHeight)    ? 0
               : InRightZone(touch.position.x, screenWidth, screenHeight) ? 1
                                                                          : -1;
    // A finger that is down keeps its own height, so a touch cannot make it jump.
    if (zone < 0 || fingers_[zone].down) return;
    float h = touch.position.y / static_cast<float>(screenHeight);
    fingers_[zone].height = std::clamp(h, std::min(lowest, highest), std::max(lowest, highest));
}

bool KeyboardFingers::InLeftZone(float x, int screenWidth, int screenHeight) {
    return SteeringZones::InLeft(x, screenWidth, screenHeight);
}

bool KeyboardFingers::InRightZone(float x, int screenWidth, int screenHeight) {
    return SteeringZones::InRight(x, screenWidth, screenHeight);
}

}  // namespace engine
