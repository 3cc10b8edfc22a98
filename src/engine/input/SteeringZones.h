// Where a finger steers. The game is laid out for a phone held upright: its play area is
// a 9:16 column as tall as the screen, in the middle of a wider screen (a tablet, a phone
// on its side, a desktop window), or the whole of a narrower one. The ships fly inside
// that area wherever it sits, so the zones are its outer quarters, each reaching on to
// its edge of the screen: a finger on the left quarter of the area, or anywhere left of
// it, steers the left ship; the right quarter, or anywhere right of it, the right ship.
// The middle half of the area, bounds included, steers nothing. Quarters are counted in
// whole pixels, as the rig has always counted them.
#pragma once

namespace engine {

class SteeringZones {
public:
    // The play area's left edge and width, in whole screen pixels.
    struct Area {
        int left = 0;
        int width = 1;
    };
    static Area PlayArea(int screenWidth, int screenHeight) {
        const int tall = screenHeight > 0 ? screenHeight * 9 / 16 : screenWidth;
        const int width = tall < screenWidth ? tall : screenWidth;
        return {(screenWidth - width) / 2, width > 0 ? width : 1};
    }
    static bool InLeft(float x, int screenWidth, int screenHeight) {
        const Area a = PlayArea(screenWidth, screenHeight);
        return x < static_cast<float>(a.left + a.width / 2 - a.width / 4);
    }
    static bool InRight(float x, int screenWidth, int screenHeight) {
        const Area a = PlayArea(screenWidth, screenHeight);
        return x > static_cast<float>(a.left + a.width / 4 + a.width / 2);
    }
    // Where the keyboard's and the scripts' stand-in fingers touch: an eighth of the play
    // area in from either side, the middle of each zone's quarter.
    static float LeftFingerX(int screenWidth, int screenHeight) {
        const Area a = PlayArea(screenWidth, screenHeight);
        return static_cast<float>(a.left) + static_cast<float>(a.width) / 8.0f;
    }
    static float RightFingerX(int screenWidth, int screenHeight) {
        const Area a = PlayArea(screenWidth, screenHeight);
        return static_cast<float>(a.left) + static_cast<float>(a.width) * 7.0f / 8.0f;
    }
};

}  // namespace engine
