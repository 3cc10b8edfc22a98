// Input made by a script: floemark-sim's commands and tests say what the player does, and
// each thing said shows in the next frame's InputFrame.
//
// A finger that went down stays down (Stationary) on the following frames until it is
// ended, as a real finger does. `Steer` holds one finger per steering zone at a height
// in world units, converted through the game's fixed camera: the camera at (0, 0, -10)
// shows y from -2.7 to 2.7 over the screen's height, so screen y = (y + 2.7) / 5.4 x
// height; the finger stands an eighth of the play area in from its left or right side
// (SteeringZones).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"

namespace engine {

class ScriptedInput : public EngineModule {
public:
    enum class Zone { Left, Right };

    // A touch in screen pixels (origin bottom-left) with the given phase.
    void SetTouch(int fingerId, Vector2 position, TouchPhase phase);
    // Holds the zone's finger at world height `worldY` (Began, then Moved or Stationary).
    void Steer(Zone zone, float worldY);
    // Lifts the zone's finger (Ended); false when no finger is held there.
    bool Release(Zone zone);
    // The key is down (and held) for one frame.
    void PressKey(Key key);
    // Text typed in the next frame.
    void Type(std::string_view text);

    void PollInput() override;

    // The fixed camera's world half height, and the screen y of a world height.
    static constexpr float kWorldHalfHeight = 2.7f;
    static float ScreenYOfWorld(float worldY, int screenHeight);
    static std::optional<Key> KeyNamed(std::string_view name);
    static std::optional<TouchPhase> PhaseNamed(std::string_view name);

private:
    struct Finger {
        int id = 0;
        Vector2 position;
        TouchPhase next = TouchPhase::Began;
        bool shown = false;  // has been down in an earlier frame
    };
    Finger* Find(int fingerId);
    static int ZoneId(Zone zone);

    std::vector<Finger> fingers_;  // in the order they went down
    std::vector<Key> keys_;
    std::string text_;
    Vector2 pointer_;
};

}  // namespace engine
