// The running game: the scene, its frame loop and the platform modules around it. The
// window program and the headless driver both run one.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/host/FrameStats.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/platform/Platform.h"
#include "engine/render/RenderModule.h"
#include "engine/ui/EventSystem.h"

union SDL_Event;
namespace engine {
class ScriptedInput;
class SdlInputSource;
class AudioModule;
}  // namespace engine

namespace floemark {

struct HostOptions {
    bool headless = false;
    std::string dataDir;     // empty: $XDG_DATA_HOME/floemark
    std::string configPath;  // empty: next to the program or $XDG_CONFIG_HOME/floemark
    bool hasSeed = false;
    uint64_t seed = 0;
    int screenWidth = 540;
    int screenHeight = 960;
    // The screen's safe area (a phone's notch and home bar), in pixels from each edge.
    engine::ScreenInsets safeArea;
    std::string profilePath;  // a record text to restore as the device's profile
    bool bot = false;
    bool loadScene = true;       // false only to list commands for --help
    std::string frameStatsPath;  // --frame-stats: every frame's times, written at exit
    // Builds the scene instead of the game's own (the drawing demo).
    std::function<void(engine::Scene&)> buildScene;

    // The folder the device's store is kept in: dataDir, or the user's data folder.
    std::filesystem::path DataDir() const;
    // Takes "WIDTHxHEIGHT" (each from 64 to 8192) as the screen size; false, changing
    // nothing, for anything else.
    bool SetScreenSize(std::string_view size);
    // Takes "TOP,RIGHT,BOTTOM,LEFT" (whole pixels, each from 0 to 2000) as the safe area's
    // insets; false, changing nothing, for anything else.
    bool SetSafeArea(std::string_view insets);
};

class GameHost {
public:
    explicit GameHost(HostOptions options);
    ~GameHost();
    GameHost(const GameHost&) = delete;
    GameHost& operator=(const GameHost&) = delete;

    const HostOptions& options() const { return options_; }
    engine::Scene& scene() { return scene_; }
    engine::Engine& engine() { return engine_; }
    // The window's renderer, or the headless one; null only when no window could be
    // opened (rendererError says why).
    engine::RenderModule* renderer() { return renderer_.get(); }
    const std::string& rendererError() const { return rendererError_; }

    // Input comes from the script in headless runs (null in the window), from the
    // window's events otherwise; the window program hands every polled event to
    // HandleEvent. Sound is silent when headless or without a sound card.
    engine::ScriptedInput* scriptedInput() { return scriptedInput_.get(); }
    engine::AudioModule& audio() { return *audio_; }
    void HandleEvent(const SDL_Event& e);

    // Runs one frame of `dt` seconds.
    void Frame(double dt);
    // The frame-time probe; it records only when asked for with frameStatsPath.
    FrameStats& frameStats() { return frameStats_; }

    // The headless driver's view of the game: named conditions for `wait`, and the
    // fields that `state` prints. Subsystems add theirs when they are set up.
    std::map<std::string, std::function<bool()>> conditions;
    std::vector<std::function<void(nlohmann::ordered_json&)>> stateWriters;

    nlohmann::ordered_json State() const;

private:
    HostOptions options_;
    // The game's art and sound are made on two threads from the first moment, while the
    // platform, the sound device and the window start; the scene's build then finds them
    // made (or waits for what is not yet). Joined before anything else goes.
    class AssetWarmUp {
    public:
        explicit AssetWarmUp(bool start);
        ~AssetWarmUp();
        AssetWarmUp(const AssetWarmUp&) = delete;
        AssetWarmUp& operator=(const AssetWarmUp&) = delete;

    private:
        std::vector<std::thread> threads_;
    };
    AssetWarmUp warmUp_;
    // Before the scene, so that the scene's sound sources stop their voices on a live
    // mixer; and the last to go, so that a sound card that failed to open has all the
    // rest of the way out to let go of SDL.
    std::unique_ptr<engine::AudioModule> audio_;
    // Before the scene: the services outlive every component that uses them.
    engine::PlatformScope platform_;
    // Before the scene: textures the scene holds go while their renderer is still there.
    std::unique_ptr<engine::RenderModule> renderer_;
    std::string rendererError_;
    // Declared before the scene so they outlive it.
    std::unique_ptr<engine::ScriptedInput> scriptedInput_;
    std::unique_ptr<engine::SdlInputSource> sdlInput_;
    engine::EventSystem eventSystem_;
    engine::Scene scene_;
    engine::Engine engine_;
    engine::PhysicsModule physics_;
    FrameStats frameStats_;
};

}  // namespace floemark
