#include "app/host/WindowLoop.h"

#include <SDL.h>

#include "engine/core/Application.h"

namespace floemark {

bool WindowLoop::Step() {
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
    return !engine::Application::quitRequested();
}

}  // namespace floemark
