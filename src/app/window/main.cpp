// floemark: the game in a window. Mouse and touch steer; W/S and Up/Down drive the left
// and right ship, and so do a game controller's two sticks; Escape (or the pad's B) is
// the back key; F11 toggles full screen.
#include <SDL.h>

#include <cstdlib>
#include <iostream>
#include <string>
#include <thread>

#include "app/host/FramePacer.h"
#include "app/host/GameHost.h"
#include "app/host/WindowLoop.h"
#include "app/sim/DemoScene.h"
#include "assets/GameArt.h"
#include "engine/audio/SdlAudioBackend.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/platform/Platform.h"

namespace {

const char* kUsage =
    "usage: floemark [options]\n"
    "\n"
    "Floemark: tow a block of ice between two ships through the asteroid fields of the\n"
    "Solar System.\n"
    "\n"
    "controls:\n"
    "  drag on the left / right quarter steer the left / right ship (mouse or touch)\n"
    "  W / S, Up / Down                 move the left / right ship with the keyboard\n"
    "  left / right stick up and down   move the left / right ship with a game controller\n"
    "  Escape, or B on the controller   back (closes a window, or asks to quit)\n"
    "  Enter, or A on the controller    confirm the name being typed\n"
    "  F11                              full screen on / off\n"
    "\n"
    "options:\n"
    "  --data-dir DIR     keep the profile in DIR (default $XDG_DATA_HOME/floemark,\n"
    "                     else ~/.local/share/floemark; made for you alone)\n"
    "  --config FILE      read the game's configuration from FILE\n"
    "  --screen WxH       window size in pixels (default 540x960)\n"
    "  --safe-area T,R,B,L  keep controls and words this many pixels in from the top,\n"
    "                     right, bottom and left edges, as on a phone with a notch\n"
    "  --frames N         quit after N frames, saying \"first frame\" on standard output\n"
    "                     once the first is shown (start-up timings; 0: until closed)\n"
    "  --frame-stats FILE write every frame's work time and present-to-present interval\n"
    "                     (milliseconds, one CSV line a frame) to FILE at exit\n"
    "  --demo             show the drawing demo instead of the game\n"
    "  --version          print the game's version\n"
    "  --help             show this text\n";

// The window's icon: the same picture the desktop's icon theme gets.
void SetWindowIcon(SDL_Window* window) {
    // The picture is copied row by row into an SDL surface, turned upside down because the
    // surface's first row is its top. For a height of 64, surface row 0 reads picture row 63.
    const engine::Picture& p = floemark::GameArt::Get().Icons().appIcon.picture;
    SDL_Surface* s =
        p.empty() ? nullptr : SDL_CreateRGBSurfaceWithFormat(0, p.width(), p.height(), 32, SDL_PIXELFORMAT_RGBA32);
    // Reached with null for an empty picture or when SDL cannot make the surface; the window then
    // simply keeps the icon it had.
    if (!s) return;
    for (int y = 0; y < p.height(); ++y) {
        // Rows are found through pitch, the surface's bytes per row, which may be larger than 4
        // times the width. SDL_PIXELFORMAT_RGBA32 fixes the byte order in memory as r, g, b, a on
        // any machine, which the four writes below depend on.
        auto* row = static_cast<uint8_t*>(s->pixels) + static_cast<size_t>(y) * static_cast<size_t>(s->pitch);
        for (int x = 0; x < p.width(); ++x) {
            const engine::Pixel q = p.GetPixel(x, p.height() - 1 - y);  // the picture's row 0 is its bottom
            row[x * 4 + 0] = q.r, row[x * 4 + 1] = q.g, row[x * 4 + 2] = q.b, row[x * 4 + 3] = q.a;
        }
    }
    // SDL makes its own copy of the icon, so the surface can be freed straight away.
    SDL_SetWindowIcon(window, s);
    SDL_FreeSurface(s);
}

}  // namespace

int main(int argc, char** argv) {
    floemark::HostOptions options;
    long quitAfter = 0;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--help" || a == "-h") {
            std::cout << kUsage;
            return 0;
        } else if (a == "--version") {
            std::cout << "floemark " FLOEMARK_RELEASE "\n";
            return 0;
        } else if (a == "--demo") {
            options.buildScene = floemark::BuildDemoScene;
        } else if ((a == "--data-dir" || a == "--config" || a == "--screen" || a == "--frame-stats" ||
                    a == "--frames" || a == "--safe-area") &&
                   i + 1 < argc) {
            std::string v = argv[++i];
            if (a == "--data-dir") options.dataDir = v;
            else if (a == "--frames") {
                char* end = nullptr;
                const long n = std::strtol(v.c_str(), &end, 10);
                if (v.empty() || *end || n < 0 || n > 1000000000) {
                    std::cerr << "floemark: --frames needs a whole number, 0 or more (see --help)\n";
                    return 2;
                }
                quitAfter = n;
            } else if (a == "--frame-stats") options.frameStatsPath = v;
            else if (a == "--safe-area") {
                if (!options.SetSafeArea(v)) {
                    std::cerr << "floemark: --safe-area needs TOP,RIGHT,BOTTOM,LEFT in whole pixels (see --help)\n";
                    return 2;
                }
            } else if (a == "--config") options.configPath = v;
            else if (!options.SetScreenSize(v)) {
                std::cerr << "floemark: --screen needs WIDTHxHEIGHT, each from 64 to 8192 (see --help)\n";
                return 2;
            }
        } else {
            std::cerr << "floemark: unknown or incomplete option '" << a << "' (see --help)\n";
            return 2;
        }
    }

    // A profile that cannot be kept is said at once, not found out after a played mission.
    if (auto why = engine::Platform::PrepareDataDir(options.DataDir())) {
        std::cerr << "floemark: cannot keep the profile: " << *why << " (choose a folder with --data-dir)\n";
        return 1;
    }

    if (SDL_Init(SDL_INIT_EVENTS) != 0) {
        std::cerr << "floemark: cannot start SDL: " << SDL_GetError() << "\n";
        return 1;
    }
    // SDL's sound driver starts first, so that a sound card that will not open is let go
    // of early (see SdlAudioBackend); the card itself opens after the window.
    engine::SdlAudioBackend::StartDriver();
    // Pads plugged in now are announced as added, like those plugged in later. The game
    // plays on without them when SDL cannot look for any. Started before the game's sound,
    // whose thread reads the settings this writes.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        std::cerr << "floemark: no game controllers: " << SDL_GetError() << "\n";
    int status = 0;
    {
        floemark::GameHost host(options);
        if (!host.renderer()) {
            std::cerr << "floemark: cannot open a window: " << host.rendererError() << "\n";
            status = 1;
        }
        if (status == 0) SetWindowIcon(host.renderer()->window());
        floemark::WindowLoop loop(host);
        bool running = status == 0;
        bool firstFrameShown = false;
        // Holds the frame rate the game asked for when vsync does not: each finished
        // picture waits for its moment before it is shown, and a frame that shows none
        // (the game paused) waits after its step.
        floemark::FramePacer pacer;
        using Clock = floemark::FramePacer::Clock;
        auto waitForTheFrame = [&pacer] {
            std::this_thread::sleep_until(pacer.Next(Clock::now(), engine::Time::targetFrameRate()));
        };
        if (status == 0) host.renderer()->SetBeforePresent(waitForTheFrame);
        while (running) {
            const Clock::time_point shownBefore = status == 0 ? host.renderer()->presented() : Clock::time_point{};
            running = loop.Step();
            if (quitAfter > 0 && !firstFrameShown && engine::Time::frameCount() >= 1) {
                firstFrameShown = true;
                std::cout << "first frame" << std::endl;
            }
            if (quitAfter > 0 && engine::Time::frameCount() >= quitAfter) running = false;
            if (running && host.renderer()->presented() == shownBefore) waitForTheFrame();
        }
    }
    SDL_Quit();
    return status;
}
