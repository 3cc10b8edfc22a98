// floemark in a web page: the same game host as the desktop window, in the page's canvas.
// The browser runs the frames (one per animation frame, none while the tab is hidden),
// the data folder lives in the browser's storage (IndexedDB) and is written through after
// every frame that changed the store, and the configuration is the page's floemark.json,
// fetched by the page before the game starts.
#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/host/GameHost.h"
#include "app/host/WindowLoop.h"
#include "app/sim/RenderCommands.h"
#include "app/sim/RigPilot.h"
#include "app/sim/SimDriver.h"
#include "engine/core/Console.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/input/SteeringZones.h"
#include "engine/platform/BrowserStorage.h"
#include "engine/platform/Platform.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Selectable.h"

extern "C" void floemark_page_init();

namespace {

// Where the page puts its floemark.json when it has one.
constexpr const char* kConfigFile = "/config/floemark.json";

struct Page {
    std::unique_ptr<floemark::GameHost> host;
    std::unique_ptr<floemark::WindowLoop> loop;
    // The headless driver's view of the game (its named conditions, its state line),
    // read by the page's own checks; it never drives the game.
    std::unique_ptr<floemark::SimDriver> view;
    std::string answer;
    bool framed = false;
};

Page& ThePage() {
    static Page page;
    return page;
}

// The page's own script, laid out as JavaScript.
// clang-format off
EM_JS(void, ShowEnded, (const char* why), {
    if (Module.floemarkEnded) Module.floemarkEnded(UTF8ToString(why));
});
// clang-format on

// The page's own script, laid out as JavaScript.
// clang-format off
EM_JS(int, PageSize, (int* width, int* height), {
    HEAP32[width >> 2] = Math.max(64, Math.round(window.innerWidth));
    HEAP32[height >> 2] = Math.max(64, Math.round(window.innerHeight));
    return 1;
});
// clang-format on

// Flushes the browser's storage when the tab goes away; the frames stop with it.
EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void*) {
    if (e->hidden) engine::BrowserStorage::Flush();
    return EM_FALSE;
}

// Renderer pixels to the page's CSS pixels (more than one renderer pixel to a CSS pixel
// on a high-density screen).
struct CssScale {
    double x = 1, y = 1;
};
CssScale ScaleOf(floemark::GameHost& host) {
    int w = 0, h = 0, cssW = 0, cssH = 0;
    SDL_Window* window = host.renderer()->window();
    SDL_GetRendererOutputSize(SDL_GetRenderer(window), &w, &h);
    SDL_GetWindowSize(window, &cssW, &cssH);
    CssScale k;
    if (w > 0) k.x = static_cast<double>(cssW) / w;
    if (h > 0) k.y = static_cast<double>(cssH) / h;
    return k;
}

void Frame() {
    Page& page = ThePage();
    // clang-format off
    if (!page.framed) EM_ASM({ Module.floemarkFirstFrame = performance.now(); });
    // clang-format on
    page.framed = true;
    const bool going = page.loop->Step();
    engine::BrowserStorage::FlushIfStoreChanged();
    if (going) return;
    emscripten_cancel_main_loop();
    engine::BrowserStorage::Flush();
    ShowEnded("quit");
}

void Start(const char* storageFailure) {
    if (storageFailure) engine::Console::Warn(std::string("storage: ") + storageFailure);
    floemark::HostOptions options;
    PageSize(&options.screenWidth, &options.screenHeight);
    if (FILE* f = std::fopen(kConfigFile, "rb")) {
        std::fclose(f);
        options.configPath = kConfigFile;
    }
    if (auto why = engine::Platform::PrepareDataDir(options.DataDir()))
        engine::Console::Warn("cannot keep the profile: " + *why);
    if (SDL_Init(SDL_INIT_EVENTS) != 0) return ShowEnded(SDL_GetError());

    Page& page = ThePage();
    page.host = std::make_unique<floemark::GameHost>(options);
    if (!page.host->renderer()) return ShowEnded(page.host->rendererError().c_str());
    page.view = std::make_unique<floemark::SimDriver>(*page.host);
    page.loop = std::make_unique<floemark::WindowLoop>(*page.host);
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, OnVisibility);
    emscripten_set_main_loop(Frame, 0, 0);
}

}  // namespace

// The page's questions about the running game, one line each, answered as text:
//   state        the state line of floemark-sim's `state`
//   holds NAME   "1" when the named condition of floemark-sim's `wait` holds, else "0"
//   where NAME   "X Y" in CSS pixels from the canvas's top left: the point a tap on the
//                control named NAME presses; else the reason it cannot be pressed
//   clicks NAME  how often the control named NAME has clicked, when it can be pressed now
//   stored       "1" when the browser's storage holds the profile as it is now, else "0"
//   frames       "WORK GAP": "mean p50 p95" in ms of the last 600 frames' own time and of
//                the time from one frame to the next
//   aim MODE     "LX LY RX RY" in CSS pixels: where the two steering fingers of
//                floemark-sim's `pilot MODE` would be this frame; else "none"
extern "C" EMSCRIPTEN_KEEPALIVE const char* floemark_query(const char* line) {
    Page& page = ThePage();
    page.answer.clear();
    if (!page.host) return "not started";
    std::istringstream in(line ? line : "");
    std::string word, name;
    in >> word >> name;
    if (word == "state") page.answer = page.host->State().dump();
    else if (word == "holds") {
        auto it = page.host->conditions.find(name);
        page.answer = it == page.host->conditions.end() ? "no condition named " + name : it->second() ? "1" : "0";
    } else if (word == "where") {
        float x = 0, y = 0;
        if (auto why = floemark::TapTarget(page.host->scene(), name, x, y)) page.answer = *why;
        else {
            // The game counts screen pixels from the bottom left; the page from the top left.
            const CssScale k = ScaleOf(*page.host);
            page.answer = std::to_string(x * k.x) + " " + std::to_string((engine::Input::screenHeight() - y) * k.y);
        }
    } else if (word == "stored") {
        page.answer = engine::BrowserStorage::Current() ? "1" : "0";
    } else if (word == "frames") {
        page.answer = page.loop->WorkSummary() + " " + page.loop->GapSummary();
    } else if (word == "clicks") {
        float x = 0, y = 0;
        if (auto why = floemark::TapTarget(page.host->scene(), name, x, y)) page.answer = *why;
        else if (engine::Selectable* control = engine::EventSystem::ControlAt(page.host->scene(), {x, y}))
            page.answer = std::to_string(control->clickCount());
    } else if (word == "aim") {
        const auto mode = floemark::RigPilot::ModeNamed(name);
        const auto aim = mode ? floemark::RigPilot::AimNow(page.host->scene(), *mode) : std::nullopt;
        if (!aim) page.answer = mode ? "none" : "no pilot mode named " + name;
        else {
            const CssScale k = ScaleOf(*page.host);
            const int w = engine::Input::screenWidth(), h = engine::Input::screenHeight();
            auto at = [&](float x, float worldY) {
                return std::to_string(x * k.x) + " " +
                       std::to_string((h - engine::ScriptedInput::ScreenYOfWorld(worldY, h)) * k.y);
            };
            page.answer = at(engine::SteeringZones::LeftFingerX(w, h), aim->left) + " " +
                          at(engine::SteeringZones::RightFingerX(w, h), aim->right);
        }
    } else page.answer = "unknown question";
    return page.answer.c_str();
}

int main() {
    floemark_page_init();
    engine::BrowserStorage::Mount(engine::Platform::DefaultDataDir().string(), Start);
    return 0;
}
