// Game controllers (SDL's game controller mapping: an Xbox-style pad) as a second pair
// of thumbs: the left stick's vertical axis pushes the left steering zone's finger, the
// right stick's the right one's, the way W/S and Up/Down do (KeyboardFingers), and
// proportionally: a stick pushed half way moves its finger at half the keys' pace.
// Inside the dead zone a stick is at rest and its finger lifts; the ship stays where it
// was sent. B is the back key, A is Enter (it confirms a text field).
//
// Controllers come and go while the game runs: a pad plugged in is opened (SDL also
// announces those present when its controller part starts), a pad pulled out lets go of
// its sticks and buttons. With several pads, the one pushed furthest steers.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/input/Input.h"
#include "engine/input/KeyboardFingers.h"

union SDL_Event;
typedef struct _SDL_GameController SDL_GameController;

namespace engine {

class GameControllers {
public:
    GameControllers() = default;
    ~GameControllers();
    GameControllers(const GameControllers&) = delete;
    GameControllers& operator=(const GameControllers&) = delete;

    // Takes the controller events (added, removed, axis, buttons); ignores the others.
    void HandleEvent(const SDL_Event& e);

    // How the sticks drive the two zone fingers now.
    KeyboardFingers::Drive left() const { return DriveOf(kLeftY); }
    KeyboardFingers::Drive right() const { return DriveOf(kRightY); }
    // The keys the pads' buttons pressed since the last call (pressed and released in
    // between still counts once), and those held now.
    std::vector<Key> TakeKeysDown();
    std::vector<Key> keysHeld() const;
    // Sticks at rest and buttons up until they move again: the window lost the focus and
    // hears nothing of the pads meanwhile.
    void LetGo();
    // Pads that are open, or that have been heard from.
    int count() const { return static_cast<int>(pads_.size()); }

    // A stick's axis value (SDL: -32768 .. 32767, down positive) as a push of -1 .. 1, up
    // positive, 0 inside the dead zone (a fraction of the full throw), rising from 0 at its
    // edge so that a small push is a slow one.
    static float StickPush(int raw, float deadZone);
    float deadZone = 0.25f;

private:
    enum Axis { kLeftY, kRightY, kAxes };
    struct Pad {
        int32_t id = -1;                       // SDL's joystick instance id
        SDL_GameController* handle = nullptr;  // null for a pad that was not opened here
        int16_t axis[kAxes] = {0, 0};
        std::vector<Key> held;
    };
    Pad& PadOf(int32_t id);
    void Removed(int32_t id);
    KeyboardFingers::Drive DriveOf(Axis axis) const;

    std::vector<Pad> pads_;
    std::vector<Key> keysDown_;
};

}  // namespace engine
