// The keyboard's stand-in for the player's two thumbs: W/S move a finger up and down in
// the left steering zone, Up/Down one in the right zone, so the game plays without a
// touch screen.
//
// A finger goes down (Began) when one of its keys is pressed, at the height where it was
// last lifted (the middle of the screen the first time), moves while a key is held
// (Moved; Stationary while both keys or none push it, or at the end of its travel) and
// lifts (Ended) when its keys are released. Steering keeps the ship where the last touch
// left it, so lifting the finger leaves the ship in place. A mouse drag or a real touch
// in a zone hands its height to that zone's finger, so the keys carry on from there.
#pragma once

#include <vector>

#include "engine/input/Input.h"

namespace engine {

class KeyboardFingers {
public:
    struct Keys {
        bool leftUp = false, leftDown = false, rightUp = false, rightDown = false;
    };
    // What drives one finger in a frame: whether it is held down, and how it is pushed,
    // from -1 (down at full pace) to 1 (up at full pace).
    struct Drive {
        bool held = false;
        float push = 0;
    };
    static Drive LeftOf(const Keys& k) {
        return {k.leftUp || k.leftDown, (k.leftUp ? 1.0f : 0.0f) - (k.leftDown ? 1.0f : 0.0f)};
    }
    static Drive RightOf(const Keys& k) {
        return {k.rightUp || k.rightDown, (k.rightUp ? 1.0f : 0.0f) - (k.rightDown ? 1.0f : 0.0f)};
    }
    // Two drives of one finger together (the keys and a stick): held while either holds,
    // pushed by both, at most at full pace.
    static Drive Combined(Drive a, Drive b);

    // One frame of `dt` seconds: appends the touches of the fingers that are down or lift
    // in this frame.
    void Step(const Keys& keys, float dt, int screenWidth, int screenHeight, std::vector<Touch>& out) {
        Step(LeftOf(keys), RightOf(keys), dt, screenWidth, screenHeight, out);
    }
    void Step(Drive left, Drive right, float dt, int screenWidth, int screenHeight, std::vector<Touch>& out);
    // A real touch seen this frame: a zone's finger that is not down takes over its height.
    void Follow(const Touch& touch, int screenWidth, int screenHeight);

    // The steering zones (SteeringZones): the play area's outer quarters.
    static bool InLeftZone(float x, int screenWidth, int screenHeight);
    static bool InRightZone(float x, int screenWidth, int screenHeight);

    // Travel of the fingers, as fractions of the screen height from the bottom: the band
    // in which the ships can fly (world y -1.5 to 1.5 of the 5.4 shown), crossed in one
    // second.
    float lowest = 0.5f - 1.5f / 5.4f;
    float highest = 0.5f + 1.5f / 5.4f;
    float speed = 3.0f / 5.4f;  // screen heights per second

private:
    struct Finger {
        bool down = false;
        float height = 0.5f;  // fraction of the screen height
    };
    Finger fingers_[2];
};

}  // namespace engine
