/*
 * Moves a deadline forward one period per call and answers with that deadline or the present
 * moment, whichever is later.
 */
#include "app/host/FramePacer.h"

#include <algorithm>

namespace floemark {

FramePacer::Clock::time_point FramePacer::Next(Clock::time_point now, int framesPerSecond) {
    const auto period =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / std::max(1, framesPerSecond)));
    deadline_ += period;
    if (now <= deadline_) return deadline_;
    // With a 10 ms period and a deadline at 100, a frame done at 105 leaves the next deadline at
    // 110; one done at 115 moves it to 125.
    if (now - deadline_ > period) deadline_ = now;
    return now;
}

}  // namespace floemark
