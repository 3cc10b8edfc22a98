// The running game: the scene, its frame loop and the platform modules around it. The
// window program and the headless driver both run one.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsModule.h"

namespace floemark {

struct HostOptions {
    bool headless = false;
    std::string dataDir;     // empty: $XDG_DATA_HOME/floemark
    std::string configPath;  // empty: next to the program or $XDG_CONFIG_HOME/floemark
    bool hasSeed = false;
    uint64_t seed = 0;
    int screenWidth = 540;
    int screenHeight = 960;
    std::string profilePath;  // a record text to restore as the device's profile
    bool bot = false;
    bool loadScene = true;  // false only to list commands for --help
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

    // Runs one frame of `dt` seconds.
    void Frame(double dt) { engine_.RunFrame(dt); }

    // The headless driver's view of the game: named conditions for `wait`, and the
    // fields that `state` prints. Subsystems add theirs when they are set up.
    std::map<std::string, std::function<bool()>> conditions;
    std::vector<std::function<void(nlohmann::ordered_json&)>> stateWriters;

    nlohmann::ordered_json State() const;

private:
    HostOptions options_;
    engine::Scene scene_;
    engine::Engine engine_;
    engine::PhysicsModule physics_;
};

}  // namespace floemark
