/*
 * Runs the frame's phases in order and measures frame durations. Frame time collects in an
 * accumulator that is spent in fixed steps, so a frame may take none or several, and the remainder
 * carries over.
 */
#include "Engine.h"

#include <algorithm>

namespace engine {

namespace {
// Fixed steps are taken while the accumulator holds one, give or take rounding: three
// frames of 1/60 s make 2.5 steps, and 600 of them exactly 500.
constexpr double kStepSlack = 1e-9;
}  // namespace

void Engine::RunFrame(double dt) {
    scene_.MakeActive();
    ++Time::frameCount_;
    // Set before the modules poll, because the audio module reads deltaTime there.
    Time::deltaTime_ = static_cast<float>(dt);
    Time::time_ += dt;

    for (auto* m : modules_) m->PollInput();

    accumulator_ += dt;
    while (accumulator_ + kStepSlack >= Time::kFixedDeltaTime) {
        accumulator_ -= Time::kFixedDeltaTime;
        // Lives until the end of the loop body, so it spans the physics steps and routines as
        // well.
        FixedStepScope fixed;
        scene_.RunFixedUpdate();
        for (auto* m : modules_) m->PhysicsStep(scene_);
        scene_.routines().ResumeFixedStepWaits();
    }
    // The slack can let a step overdraw the accumulator by a hair; that tiny debt is dropped.
    if (accumulator_ < 0) accumulator_ = 0;

    scene_.RunStart();
    scene_.RunUpdate();
    scene_.routines().ResumeFrameWaits();
    scene_.RunLateUpdate();
    for (auto* m : modules_) m->Draw(scene_);
    scene_.routines().ResumeEndOfFrameWaits();
    scene_.FinishFrame();
    for (auto* m : modules_) m->EndFrame(scene_);
}

void Engine::RunFrames(int count, double dt) {
    for (int i = 0; i < count; ++i) RunFrame(dt);
}

double FrameClock::Next() {
    auto now = std::chrono::steady_clock::now();
    double real = std::chrono::duration<double>(now - last_).count();
    // Updated even when the measured time goes unused, so it never piles up into a later frame.
    last_ = now;
    if (paused_) return 0;
    if (mode_ == Mode::Fixed) return Engine::kHeadlessFrame;
    return std::clamp(real, 0.0, static_cast<double>(Engine::kMaxFrame));
}

void FrameClock::SetPaused(bool paused) {
    paused_ = paused;
    last_ = std::chrono::steady_clock::now();
}

}  // namespace engine
