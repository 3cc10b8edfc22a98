// The window's frames keep to a grid of deadlines one period apart, whatever each frame
// took, and start the grid again after a stall instead of rushing to catch up.
#include <gtest/gtest.h>

#include <vector>

#include "app/host/FramePacer.h"

namespace {

using floemark::FramePacer;
using Clock = FramePacer::Clock;
using std::chrono::microseconds;

struct PaceCase {
    const char* name;
    std::vector<int> workUs;   // each frame's work, from the moment it may begin
    std::vector<long> wakeUs;  // the waits' ends expected, from the start
};

TEST(FramePacer, KeepsFramesOnAGridOfDeadlines) {
    const PaceCase cases[] = {
        // Short frames wake exactly one period apart: no rounding adds up.
        {"steady", {600, 900, 2500, 700}, {16667, 33333, 50000, 66667}},
        // A frame late by a little is followed by a shorter wait, back on the grid.
        {"a little late", {600, 20000, 600, 600}, {16667, 36667, 50000, 66667}},
        // A stall of 100 ms: no burst of frames after it; the grid starts again at its end.
        {"stalled", {600, 100000, 600, 600}, {16667, 116667, 133333, 150000}},
    };
    for (const PaceCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Clock::time_point start{};
        FramePacer pacer(start);
        Clock::time_point begin = start;
        for (size_t i = 0; i < c.workUs.size(); ++i) {
            const Clock::time_point wake = pacer.Next(begin + microseconds(c.workUs[i]), 60);
            const long at = static_cast<long>(std::chrono::duration_cast<microseconds>(wake - start).count());
            EXPECT_NEAR(at, c.wakeUs[i], 1) << "frame " << i;
            begin = wake;
        }
    }
}

}  // namespace
