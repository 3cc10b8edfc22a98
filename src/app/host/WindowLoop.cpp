/*
 * Steps the game once per call: SDL's queued events go to the host, window changes pause or resume
 * the clock, and a frame runs if game time has passed. Each step also leaves its timings in two
 * bounded rings, which Summary reduces to figures on request. A quit among the events ends the
 * step before the clock is read.
 */
#include "app/host/WindowLoop.h"

#include <SDL.h>

#include <algorithm>

#include "engine/core/Application.h"

namespace floemark {

namespace {
double NowMs() {
    return static_cast<double>(SDL_GetPerformanceCounter()) * 1000.0 /
           static_cast<double>(SDL_GetPerformanceFrequency());
}
void Keep(std::vector<double>& ring, double ms) {
    if (ring.size() == WindowLoop::kKeptFrames) ring.erase(ring.begin());
    ring.push_back(ms);
}
}  // namespace

// Works on its own copy, because sorting the ring itself would lose the time order by which Keep
// drops the oldest entry.
std::string WindowLoop::Summary(std::vector<double> v) {
    if (v.empty()) return "0 0 0";
    std::sort(v.begin(), v.end());
    double sum = 0;
    for (double x : v) sum += x;
    // The index rounds down: with 600 samples, 0.95 * 599 = 569.05 picks v[569].
    auto at = [&](double q) { return v[static_cast<size_t>(q * static_cast<double>(v.size() - 1))]; };
    return std::to_string(sum / static_cast<double>(v.size())) + " " + std::to_string(at(0.5)) + " " +
           std::to_string(at(0.95));
}

bool WindowLoop::Step() {
    const double start = NowMs();
    // A negative lastStart_ marks the first step, which has no gap to record.
    if (lastStart_ >= 0) Keep(gaps_, start - lastStart_);
    lastStart_ = start;
    // The destructor records the time on every way out, the early return on quitting included.
    struct Measure {
        WindowLoop& loop;
        double start;
        ~Measure() { Keep(loop.work_, NowMs() - start); }
    } measure{*this, start};
    bool running = !engine::Application::quitRequested();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        host_.HandleEvent(e);  // input and sound see every event
        if (e.type == SDL_QUIT) running = false;
        else if (e.type == SDL_WINDOWEVENT) {
            switch (e.window.event) {
                case SDL_WINDOWEVENT_FOCUS_LOST:
                case SDL_WINDOWEVENT_HIDDEN:
                case SDL_WINDOWEVENT_MINIMIZED: clock_.SetPaused(true); break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_RESTORED: clock_.SetPaused(false); break;
                default: break;
            }
        } else if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F11) {
            SDL_Window* window = host_.renderer()->window();
            bool full = SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP;
            SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
        }
    }
    if (!running) return false;
    // The frame draws itself through the renderer module.
    double dt = clock_.Next();
    if (dt > 0) host_.Frame(dt);
    // Asked again because the frame itself may have requested the quit.
    return !engine::Application::quitRequested();
}

}  // namespace floemark
