// The frame loop. One frame, in this order (game code relies on it):
//
//  1. modules poll input for the frame;
//  2. fixed steps, while the accumulator holds 0.02 s of game time: every FixedUpdate,
//     then the modules' physics step with its contact callbacks, then routines waiting
//     on the fixed step;
//  3. Start of every component that has not started (once, before its first Update);
//  4. Update of every active component, in creation order;
//  5. routines waiting for the next frame, for seconds, for a condition or a task;
//  6. LateUpdate;
//  7. the modules draw;
//  8. routines waiting for the end of the frame;
//  9. objects destroyed during the frame go away; a requested reload happens.
#pragma once

#include <chrono>
#include <vector>

#include "Scene.h"
#include "Time.h"

namespace engine {

// A part of the platform that hooks into the frame: input, physics, drawing, sound.
class EngineModule {
public:
    virtual ~EngineModule() = default;
    virtual void PollInput() {}
    // One physics step of Time::fixedDeltaTime, contact callbacks included.
    virtual void PhysicsStep(Scene&) {}
    virtual void Draw(Scene&) {}
    virtual void EndFrame(Scene&) {}
};

class Engine {
public:
    explicit Engine(Scene& scene) : scene_(scene) { scene_.MakeActive(); }

    // Modules are called in the order they were added; the engine does not own them.
    void AddModule(EngineModule& m) { modules_.push_back(&m); }
    void RemoveModule(EngineModule& m) { std::erase(modules_, &m); }

    // Runs one frame that lasts `dt` seconds of game time.
    void RunFrame(double dt);
    void RunFrames(int count, double dt);

    Scene& scene() { return scene_; }

    static constexpr double kHeadlessFrame = 1.0 / 60.0;
    static constexpr float kMaxFrame = 1.0f / 3.0f;

private:
    Scene& scene_;
    std::vector<EngineModule*> modules_;
    double accumulator_ = 0;
};

// Where frame durations come from: the wall clock (capped at 1/3 s) for the window, a
// fixed 1/60 s for headless runs. A paused clock (window hidden or unfocused) yields no
// game time at all.
class FrameClock {
public:
    enum class Mode { Fixed, Real };
    explicit FrameClock(Mode mode) : mode_(mode), last_(std::chrono::steady_clock::now()) {}

    // The next frame's duration; 0 while paused (the caller then skips the frame).
    double Next();
    void SetPaused(bool paused);
    bool paused() const { return paused_; }
    Mode mode() const { return mode_; }

private:
    Mode mode_;
    bool paused_ = false;
    std::chrono::steady_clock::time_point last_;
};

}  // namespace engine
