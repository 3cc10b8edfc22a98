/*
 * Measures each frame's work time and the interval between pictures, then turns them into
 * percentiles or a CSV file. BeginFrame must run before EndFrame, which appends one entry to
 * frames_ and moves lastPresented_ on for the next interval. Work and Intervals each copy one
 * column out of frames_ for Summarise to sort, so the recorded order stays as it was.
 */
#include "app/host/FrameStats.h"

#include <algorithm>
#include <cmath>
#include <fstream>

namespace floemark {

namespace {
double Ms(FrameStats::Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }
}  // namespace

void FrameStats::EndFrame(std::optional<Clock::time_point> presentBegan, std::optional<Clock::time_point> presented) {
    const Clock::time_point now = Clock::now();
    // A presentation from before this frame began belongs to an earlier frame.
    if (presentBegan && *presentBegan < began_) presentBegan.reset(), presented.reset();
    const Clock::time_point workEnd = presentBegan.value_or(now);
    const Clock::time_point shown = presented.value_or(now);
    // The interval needs the previous lastPresented_, so this comes before the next line replaces
    // it.
    frames_.push_back({Ms(workEnd - began_), lastPresented_ ? Ms(shown - *lastPresented_) : 0.0});
    lastPresented_ = shown;
}

FrameStats::Summary FrameStats::Summarise(std::vector<double> values) {
    Summary s;
    if (values.empty()) return s;
    std::sort(values.begin(), values.end());
    auto rank = [&](double p) {
        const size_t n = values.size();
        // With 10 values p95 gives ceil(9.5) = 10, so index 9, the largest; p50 gives 5, so index
        // 4.
        size_t i = static_cast<size_t>(std::ceil(p * static_cast<double>(n)));
        return values[std::clamp<size_t>(i, 1, n) - 1];
    };
    s.p50 = rank(0.50);
    s.p95 = rank(0.95);
    s.p99 = rank(0.99);
    s.max = values.back();
    return s;
}

FrameStats::Summary FrameStats::Work() const {
    std::vector<double> v;
    v.reserve(frames_.size());
    for (const Frame& f : frames_) v.push_back(f.workMs);
    return Summarise(std::move(v));
}

FrameStats::Summary FrameStats::Intervals() const {
    std::vector<double> v;
    v.reserve(frames_.size());
    // The first frame has no interval of its own.
    for (size_t i = 1; i < frames_.size(); ++i) v.push_back(frames_[i].intervalMs);
    return Summarise(std::move(v));
}

std::optional<std::string> FrameStats::Write(const std::string& path) const {
    std::ofstream out(path, std::ios::trunc);
    if (!out) return "cannot open " + path + " for writing";
    out << "frame,work_ms,interval_ms\n";
    char line[64];
    for (size_t i = 0; i < frames_.size(); ++i) {
        std::snprintf(line, sizeof line, "%zu,%.3f,%.3f\n", i + 1, frames_[i].workMs, frames_[i].intervalMs);
        out << line;
    }
    // Output is buffered, so a failed write may show only at the flush; the stream is tested after
    // it.
    out.flush();
    if (!out) return "cannot write " + path;
    return std::nullopt;
}

}  // namespace floemark
