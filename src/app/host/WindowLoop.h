// One frame of the game in a window, as the desktop program and the page run it: the
// window's events handed to the game, game time held while the window is away (hidden,
// minimised, out of focus, a browser's tab in the background), F11 for full screen, and
// the frame itself. The caller paces the frames (a sleep on the desktop, the browser's
// animation frames in a page).
#pragma once

#include "app/host/GameHost.h"
#include "engine/core/Engine.h"

namespace floemark {

class WindowLoop {
public:
    explicit WindowLoop(GameHost& host) : host_(host), clock_(engine::FrameClock::Mode::Real) {}

    // Runs what the frame's events ask and then the frame; false once the game is to end
    // (the window closed, the player quit).
    bool Step();
    bool paused() const { return clock_.paused(); }

private:
    GameHost& host_;
    engine::FrameClock clock_;
};

}  // namespace floemark
