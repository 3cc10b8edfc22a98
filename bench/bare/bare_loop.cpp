// The baseline of the window's frame pacing: a bare SDL2 program that opens the game's
// window (same size, same renderer flags) and draws a few rectangles a frame for
// --frames N frames, paced as the game paces its frames when vsync does not: each
// frame's deadline one period (1/60 s) after the last one's, a frame late by more than a
// period starting the grid again. It writes what the game's --frame-stats writes: a
// header, then "frame,work_ms,interval_ms" a frame, the interval running from one
// presentation's end to the next one's.
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

int main(int argc, char** argv) {
    int width = 540, height = 960, frames = 600;
    const char* out = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--screen") && i + 1 < argc) std::sscanf(argv[++i], "%dx%d", &width, &height);
        else if (!std::strcmp(argv[i], "--frames") && i + 1 < argc) frames = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--frame-stats") && i + 1 < argc) out = argv[++i];
    }
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return 1;
    SDL_Window* window = SDL_CreateWindow("Floemark", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) return 1;
    SDL_Renderer* r = SDL_CreateRenderer(
        window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE);
    if (!r) r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    if (!r) return 1;

    using Clock = std::chrono::steady_clock;
    const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / 60));
    auto ms = [](Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); };
    std::vector<double> work, interval;
    Clock::time_point deadline = Clock::now(), lastShown{};
    for (int f = 0; f < frames; ++f) {
        const Clock::time_point begin = Clock::now();
        SDL_Event e;
        while (SDL_PollEvent(&e)) {}
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
        for (int i = 0; i < 8; ++i) {
            SDL_SetRenderDrawColor(r, static_cast<Uint8>(30 * i), 120, 200, 255);
            SDL_Rect box{(f * 3 + 60 * i) % width, 100 * i, 40, 40};
            SDL_RenderFillRect(r, &box);
        }
        const Clock::time_point presenting = Clock::now();
        SDL_RenderPresent(r);
        const Clock::time_point shown = Clock::now();
        work.push_back(ms(presenting - begin));
        interval.push_back(f ? ms(shown - lastShown) : 0.0);
        lastShown = shown;
        deadline += period;
        const Clock::time_point now = Clock::now();
        if (now <= deadline) std::this_thread::sleep_until(deadline);
        else if (now - deadline > period) deadline = now;
    }
    SDL_DestroyRenderer(r);
    SDL_DestroyWindow(window);
    SDL_Quit();
    if (out) {
        FILE* file = std::fopen(out, "w");
        if (!file) return 1;
        std::fprintf(file, "frame,work_ms,interval_ms\n");
        for (size_t i = 0; i < work.size(); ++i) std::fprintf(file, "%zu,%.3f,%.3f\n", i + 1, work[i], interval[i]);
        std::fclose(file);
    }
    return 0;
}
