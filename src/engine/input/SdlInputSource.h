// Input from the SDL window: the program hands every polled event to HandleEvent, and at
// the start of each frame the source turns what happened since the last frame into one
// InputFrame.
//
// - Touch screens: SDL finger events (coordinates 0..1 over the window) become touches in
//   screen pixels, with small finger ids from 1 up.
// - The mouse: a drag with the left button is one touch with id 0 (Began on the press,
//   Moved or Stationary while held, Ended on the release); the pointer follows the mouse.
//   SDL's mouse events made up from touches are ignored, the touches already count.
// - Keys: Escape and the phone's back button, Enter, Backspace, Space, F11, and W/S and
//   Up/Down, which also steer through KeyboardFingers.
// - Typed text from SDL's text input events.
// - Game controllers (GameControllers): the sticks steer through the same fingers as
//   the keys, B is the back key and A is Enter.
//
// SDL counts y downward from the top; the frame counts it upward from the bottom. A touch
// that begins and ends between two frames shows Began in one frame and Ended in the next,
// so no tap is lost.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/GameControllers.h"
#include "engine/input/Input.h"
#include "engine/input/KeyboardFingers.h"

union SDL_Event;

namespace engine {

class SdlInputSource : public EngineModule {
public:
    void HandleEvent(const SDL_Event& e);
    // Builds this frame's InputFrame from the events since the last one.
    void PollInput() override;

    KeyboardFingers& keyboardFingers() { return keyboard_; }
    GameControllers& controllers() { return controllers_; }

private:
    struct Contact {
        int id = 0;
        bool mouse = false;
        int64_t sdlFinger = 0;
        Vector2 position;
        bool began = true;
        bool moved = false;
        bool ended = false;
        bool canceled = false;
    };
    Contact* FindFinger(int64_t sdlFinger);
    Contact* FindMouse();
    int FreeFingerId() const;
    Vector2 MouseToScreen(uint32_t windowId, int x, int y) const;
    void KeyChanged(int scancode, bool down, bool repeat);

    std::vector<Contact> contacts_;  // in the order they went down
    std::vector<Key> keysHeld_;
    std::vector<Key> keysDown_;  // since the last frame
    std::string text_;
    Vector2 pointer_;
    bool pointerPressed_ = false;
    bool pointerReleased_ = false;
    KeyboardFingers keyboard_;
    GameControllers controllers_;
};

}  // namespace engine
