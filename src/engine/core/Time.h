// Game time, as the frame loop keeps it. Process-wide: there is one clock, and it keeps
// running across scene reloads.
#pragma once

#include <cstdint>

namespace engine {

class Time {
public:
    // Duration of the current frame in seconds; inside FixedUpdate and contact callbacks
    // it reads as the fixed step.
    static float deltaTime() { return inFixedStep_ ? kFixedDeltaTime : deltaTime_; }
    // Game seconds since the loop started (paused time does not count).
    static float time() { return static_cast<float>(time_); }
    static double timeAsDouble() { return time_; }
    static constexpr float fixedDeltaTime() { return kFixedDeltaTime; }
    // Frames run so far; the first frame of the loop is frame 1.
    static int64_t frameCount() { return frameCount_; }
    static bool inFixedStep() { return inFixedStep_; }

    // The frame rate the window aims for; headless runs always step 1/60 s.
    static int targetFrameRate() { return targetFrameRate_; }
    static void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }

    static constexpr float kFixedDeltaTime = 0.02f;

    // For the frame loop and for tests that need a clean clock.
    static void Reset() {
        deltaTime_ = 0;
        time_ = 0;
        frameCount_ = 0;
        inFixedStep_ = false;
    }

private:
    friend class Engine;
    friend class FixedStepScope;
    static inline float deltaTime_ = 0;
    static inline double time_ = 0;
    static inline int64_t frameCount_ = 0;
    static inline bool inFixedStep_ = false;
    static inline int targetFrameRate_ = 60;
};

// Marks the stretch of the frame in which deltaTime reads as the fixed step.
class FixedStepScope {
public:
    FixedStepScope() : was_(Time::inFixedStep_) { Time::inFixedStep_ = true; }
    ~FixedStepScope() { Time::inFixedStep_ = was_; }
    FixedStepScope(const FixedStepScope&) = delete;
    FixedStepScope& operator=(const FixedStepScope&) = delete;

private:
    bool was_;
};

}  // namespace engine
