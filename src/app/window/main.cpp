// floemark: the game in a window. Mouse and touch steer; W/S and Up/Down drive the left
// and right ship; Escape is the back key; F11 toggles full screen.
#include <SDL.h>

#include <iostream>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "app/host/GameHost.h"

namespace {

const char* kUsage =
    "usage: floemark [options]\n"
    "\n"
    "Floemark: tow a block of ice between two ships through the asteroid fields of the\n"
    "Solar System.\n"
    "\n"
    "controls:\n"
    "  drag on the left / right half   steer the left / right ship (mouse or touch)\n"
    "  W / S, Up / Down                 move the left / right ship with the keyboard\n"
    "  Escape                           back (closes a window, or asks to quit)\n"
    "  F11                              full screen on / off\n"
    "\n"
    "options:\n"
    "  --data-dir DIR     keep the profile in DIR (default $XDG_DATA_HOME/floemark)\n"
    "  --config FILE      read the game's configuration from FILE\n"
    "  --screen WxH       window size in pixels (default 540x960)\n"
    "  --help             show this text\n";

}  // namespace

int main(int argc, char** argv) {
    floemark::HostOptions options;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--help" || a == "-h") {
            std::cout << kUsage;
            return 0;
        } else if ((a == "--data-dir" || a == "--config" || a == "--screen") && i + 1 < argc) {
            std::string v = argv[++i];
            if (a == "--data-dir") options.dataDir = v;
            else if (a == "--config") options.configPath = v;
            else {
                int w = 0, h = 0;
                if (std::sscanf(v.c_str(), "%dx%d", &w, &h) != 2 || w < 64 || h < 64) {
                    std::cerr << "floemark: --screen needs WIDTHxHEIGHT (see --help)\n";
                    return 2;
                }
                options.screenWidth = w;
                options.screenHeight = h;
            }
        } else {
            std::cerr << "floemark: unknown or incomplete option '" << a << "' (see --help)\n";
            return 2;
        }
    }

    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::cerr << "floemark: cannot open a window: " << SDL_GetError() << "\n";
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("Floemark", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          options.screenWidth, options.screenHeight, SDL_WINDOW_RESIZABLE);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC) : nullptr;
    if (!renderer) {
        std::cerr << "floemark: cannot open a window: " << SDL_GetError() << "\n";
        SDL_Quit();
        return 1;
    }

    {
        floemark::GameHost host(options);
        engine::FrameClock clock(engine::FrameClock::Mode::Real);
        bool running = true;
        while (running && !engine::Application::quitRequested()) {
            Uint64 frameStart = SDL_GetPerformanceCounter();
            SDL_Event e;
            while (SDL_PollEvent(&e)) {
                host.HandleEvent(e);  // input and sound see every event
                if (e.type == SDL_QUIT) running = false;
                else if (e.type == SDL_WINDOWEVENT) {
                    switch (e.window.event) {
                        case SDL_WINDOWEVENT_FOCUS_LOST:
                        case SDL_WINDOWEVENT_HIDDEN:
                        case SDL_WINDOWEVENT_MINIMIZED: clock.SetPaused(true); break;
                        case SDL_WINDOWEVENT_FOCUS_GAINED:
                        case SDL_WINDOWEVENT_SHOWN:
                        case SDL_WINDOWEVENT_RESTORED: clock.SetPaused(false); break;
                        default: break;
                    }
                } else if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F11) {
                    bool full = SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP;
                    SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
                }
            }
            double dt = clock.Next();
            if (dt > 0) host.Frame(dt);
            SDL_SetRenderDrawColor(renderer, 8, 10, 24, 255);
            SDL_RenderClear(renderer);
            SDL_RenderPresent(renderer);
            // Hold the frame rate the game asked for when vsync does not.
            double spent = static_cast<double>(SDL_GetPerformanceCounter() - frameStart) /
                           static_cast<double>(SDL_GetPerformanceFrequency());
            double budget = 1.0 / std::max(1, engine::Time::targetFrameRate());
            if (spent < budget) SDL_Delay(static_cast<Uint32>((budget - spent) * 1000.0));
        }
    }
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
