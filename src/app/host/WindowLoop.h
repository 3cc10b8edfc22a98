// One frame of the game in a window, as the desktop program and the page run it: the
// window's events handed to the game, game time held while the window is away (hidden,
// minimised, out of focus, a browser's tab in the background), F11 for full screen, and
// the frame itself. The caller paces the frames (a sleep on the desktop, the browser's
// animation frames in a page).
#pragma once

#include <string>
#include <vector>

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

    // The last frames' figures, in milliseconds, as "mean p50 p95" each: how long a step
    // took (events, the frame, the drawing), and the time from one step's start to the
    // next one's.
    std::string WorkSummary() const { return Summary(work_); }
    std::string GapSummary() const { return Summary(gaps_); }
    static constexpr size_t kKeptFrames = 600;

private:
    static std::string Summary(std::vector<double> ms);

    GameHost& host_;
    engine::FrameClock clock_;
    std::vector<double> work_, gaps_;
    double lastStart_ = -1;
};

}  // namespace floemark
