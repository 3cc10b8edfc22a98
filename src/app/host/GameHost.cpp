/*
 * Checks the text forms of the screen options, then builds one game and drives it. The constructor
 * sets the engine's global state first, then adds the modules (input, events, physics, sound,
 * renderer) and loads the scene last. After that the caller feeds window events to HandleEvent and
 * time to Frame, and State runs the stateWriters in turn over one JSON object. The member order in
 * the header matters as much as the order here, because members are built in that order and
 * destroyed in reverse.
 */
#include "app/host/GameHost.h"

#include <SDL.h>

#include <charconv>
#include <cmath>

#include "app/host/GameStateView.h"
#include "assets/GameArt.h"
#include "assets/GameSound.h"
#include "engine/audio/AudioModule.h"
#include "engine/core/Application.h"
#include "engine/core/Console.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/input/SdlInputSource.h"
#include "engine/platform/TestAdvertService.h"
#include "scene/GameScene.h"

namespace floemark {

namespace {
// Game time as a reader expects it: 10 after 600 frames, not 9.99999999998.
double Tidy(double seconds) { return std::round(seconds * 1e6) / 1e6; }

engine::PlatformOptions PlatformOptionsOf(const HostOptions& o) {
    return engine::PlatformOptions{o.dataDir, o.configPath, o.headless};
}
}  // namespace

std::filesystem::path HostOptions::DataDir() const {
    return dataDir.empty() ? engine::Platform::DefaultDataDir() : std::filesystem::path(dataDir);
}

bool HostOptions::SetScreenSize(std::string_view size) {
    // The whole part must be a number: from_chars stops at the first character it can't use, so
    // "960x2" or "96 " leaves `end` short and is refused. Overflow comes back as an error in `ec`.
    auto whole = [](std::string_view s, int& out) {
        auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
        return ec == std::errc() && end == s.data() + s.size() && out >= 64 && out <= 8192;
    };
    const size_t x = size.find('x');
    int w = 0, h = 0;
    if (x == std::string_view::npos || !whole(size.substr(0, x), w) || !whole(size.substr(x + 1), h)) return false;
    // Stored only once both halves have passed, so a bad height can't leave a new width behind.
    screenWidth = w;
    screenHeight = h;
    return true;
}

bool HostOptions::SetSafeArea(std::string_view insets) {
    int sides[4] = {0, 0, 0, 0};
    for (int i = 0; i < 4; ++i) {
        const size_t comma = insets.find(',');
        // The first three parts need a comma after them and the fourth must have none, so both
        // "1,2,3" and "1,2,3,4,5" are refused.
        if ((comma == std::string_view::npos) != (i == 3)) return false;
        const std::string_view part = insets.substr(0, comma);
        auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), sides[i]);
        if (ec != std::errc() || end != part.data() + part.size() || sides[i] < 0 || sides[i] > 2000) return false;
        if (comma != std::string_view::npos) insets.remove_prefix(comma + 1);
    }
    // The text runs clockwise from the top while the struct starts at the left: "10,0,20,5" gives
    // left 5, top 10, right 0, bottom 20.
    safeArea = {.left = sides[3], .top = sides[0], .right = sides[1], .bottom = sides[2]};
    return true;
}

GameHost::AssetWarmUp::AssetWarmUp(bool start) {
#ifdef __EMSCRIPTEN__
    // A page has no threads: the scene's build makes the art and sound when it needs them.
    (void)start;
#else
    if (!start) return;
    // Both are plain pictures and samples, made by code alone: safe off the main thread.
    threads_.emplace_back([] { GameArt::Get(); });
    threads_.emplace_back([] { GameSound::Get(); });
#endif
}

GameHost::AssetWarmUp::~AssetWarmUp() {
    // A thread still joinable when destroyed would end the program, so this waits for both, even
    // when a later step of the host's constructor throws.
    for (auto& t : threads_) t.join();
}

// The other initialisers read options_, so it has to stay the first member. The warm-up runs only
// when the game's own scene will be loaded; a custom buildScene or a run without a scene starts no
// threads.
GameHost::GameHost(HostOptions options)
    : options_(std::move(options)),
      warmUp_(options_.loadScene && !options_.buildScene),
      platform_(PlatformOptionsOf(options_), options_.loadScene),
      scene_(options_.buildScene ? options_.buildScene : BuildGameScene),
      engine_(scene_) {
    engine::Application::SetHeadless(options_.headless);
    // Seeded before the scene loads, so that random draws made during the build already follow the
    // seed.
    if (options_.hasSeed) engine::Random::InitState(options_.seed);
    engine::Time::Reset();
    engine::Input::Clear();
    engine::Input::SetScreenSize(options_.screenWidth, options_.screenHeight);
    engine::Input::SetSafeArea(options_.safeArea);
    // Adverts come from the built-in test service, as the configuration asks.
    const std::string& advert = engine::Platform::config().testAdvert;
    auto advertOptions = engine::TestAdvertOptions::FromSetting(advert);
    // An unknown setting doesn't stop the start: it is reported, and the default options are used
    // instead.
    if (!advertOptions)
        engine::Console::Warn("config: testAdvert '" + advert +
                              "' is not \"\", \"fail-load\" or \"fail-show\"; adverts play");
    engine::AdvertService::Set(
        std::make_unique<engine::TestAdvertService>(advertOptions.value_or(engine::TestAdvertOptions{})));
    if (options_.headless) {
        scriptedInput_ = std::make_unique<engine::ScriptedInput>();
        engine_.AddModule(*scriptedInput_);
    } else {
        sdlInput_ = std::make_unique<engine::SdlInputSource>();
        engine_.AddModule(*sdlInput_);
    }
    // The event system reads the input frame, so it comes after the input sources.
    engine_.AddModule(eventSystem_);
    engine_.AddModule(physics_);
    // The window before the sound card: SDL's sound thread reads the settings the
    // window's start writes.
    renderer_ =
        options_.headless
            ? engine::RenderModule::CreateHeadless(options_.screenWidth, options_.screenHeight, rendererError_)
            : engine::RenderModule::OpenWindow("Floemark", options_.screenWidth, options_.screenHeight, rendererError_);
    audio_ = engine::AudioModule::Create(options_.headless);
    engine_.AddModule(*audio_);
    // When no window could be opened the host is still built, without a renderer, so callers check
    // renderer() and read rendererError().
    if (renderer_) engine_.AddModule(*renderer_);
    // Added first, so a writer added later can overwrite one of its fields by using the same key.
    stateWriters.push_back(WriteGameState);
    if (options_.loadScene) scene_.Load();
}

GameHost::~GameHost() {
    // The destructor's body runs before any member is destroyed, so the collected frames are still
    // there to write. A failed write only warns.
    if (options_.frameStatsPath.empty()) return;
    if (auto why = frameStats_.Write(options_.frameStatsPath)) engine::Console::Warn("frame stats: " + *why);
}

void GameHost::Frame(double dt) {
    // Without a path nothing is recorded, so the list of frames doesn't grow through a long run.
    if (options_.frameStatsPath.empty()) return engine_.RunFrame(dt);
    frameStats_.BeginFrame();
    engine_.RunFrame(dt);
    if (renderer_) frameStats_.EndFrame(renderer_->presentBegan(), renderer_->presented());
    else frameStats_.EndFrame();
}

void GameHost::HandleEvent(const SDL_Event& e) {
    if (sdlInput_) sdlInput_->HandleEvent(e);
    // The game stands still while the window is away; its sound holds with it.
    if (e.type != SDL_WINDOWEVENT) return;
    switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_HIDDEN:
        case SDL_WINDOWEVENT_MINIMIZED: audio_->SetPaused(true); break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED: audio_->SetPaused(false); break;
        default: break;
    }
}

nlohmann::ordered_json GameHost::State() const {
    nlohmann::ordered_json j;
    j["frame"] = engine::Time::frameCount();
    double t = Tidy(engine::Time::timeAsDouble());
    // A whole number of seconds is written as an integer, so 10 prints as 10 and not 10.0. The
    // limit of 9e15 lies below 2^53, where doubles still hold every whole number exactly and the
    // cast fits.
    if (t == std::floor(t) && std::fabs(t) < 9e15) j["time"] = static_cast<int64_t>(t);
    else j["time"] = t;
    for (const auto& w : stateWriters) w(j);
    return j;
}

}  // namespace floemark
