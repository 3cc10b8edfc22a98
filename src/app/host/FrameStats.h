// The frame-time probe of both programs (--frame-stats FILE): for every frame the time
// the game worked on it (input to the hand-over of the picture) and the interval from
// the previous picture's presentation to this one's, kept in memory and written at exit.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace floemark {

class FrameStats {
public:
    using Clock = std::chrono::steady_clock;

    struct Frame {
        double workMs;
        double intervalMs;  // 0 for the first frame
    };
    struct Summary {
        double p50 = 0, p95 = 0, p99 = 0, max = 0;
    };

    // `presentBegan` and `presented` bound the frame's presentation; without one (a frame
    // that drew nothing) the frame ends at `EndFrame`.
    void BeginFrame() { began_ = Clock::now(); }
    void EndFrame(std::optional<Clock::time_point> presentBegan = {}, std::optional<Clock::time_point> presented = {});

    const std::vector<Frame>& frames() const { return frames_; }
    // Nearest-rank percentiles of the work times or of the intervals.
    static Summary Summarise(std::vector<double> values);
    Summary Work() const;
    Summary Intervals() const;

    // A header line, then "frame,work_ms,interval_ms" per frame; a reason when the file
    // cannot be written.
    std::optional<std::string> Write(const std::string& path) const;

private:
    Clock::time_point began_{};
    std::optional<Clock::time_point> lastPresented_;
    std::vector<Frame> frames_;
};

}  // namespace floemark
