// Paces the window's frames where the display's vsync does not: every frame has a
// deadline one period after the last frame's deadline, not after the moment the frame
// ended, so neither a frame's own work nor the rounding of a sleep pushes the later
// frames back. A frame late by a little is followed by a shorter wait (the frames stay
// on their grid); one late by more than a whole period (the machine stalled) starts the
// grid again from its end rather than hurrying through a burst of frames.
#pragma once

#include <chrono>

namespace floemark {

class FramePacer {
public:
    using Clock = std::chrono::steady_clock;

    explicit FramePacer(Clock::time_point start = Clock::now()) : deadline_(start) {}

    // A frame is done at `now`: the moment to wait until before the next one (`now`
    // itself when the frame is late), at `framesPerSecond` (1 or more).
    Clock::time_point Next(Clock::time_point now, int framesPerSecond);

private:
    Clock::time_point deadline_;
};

}  // namespace floemark
