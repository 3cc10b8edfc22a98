// A heavy flight in the game's own scene, headless: a returning player's flight at level
// 400 kept going (the tank and the ice topped up, the fingers swaying the rig), shared by
// the benchmarks of flight frames.
#pragma once

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>

#include <box2d/box2d.h>

#include "app/host/GameHost.h"
#include "app/sim/ScreenCommands.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/flight/IceBehaviour.h"
#include "game/flow/Manager.h"
#include "game/profile/Global.h"
#include "game/progression/Spaceship.h"
#include "game/tutorial/Tutorial.h"

namespace {

using floemark::Manager;

// Counts the physics steps, so that the Box2D world's own timing of its last step is read
// once per step.
struct StepProbe : engine::Component {
    int steps = 0;
    void FixedUpdate() override { ++steps; }
};

// A flight kept going: the tank and the ice are topped up so the run never ends, and
// the fingers sway the rig from side to side.
class HeavyFlight {
public:
    explicit HeavyFlight(int warmUpFrames = 60 * 60)
        : dir_(Fresh(std::filesystem::temp_directory_path() / "floemark-bench-flight")), host_(Options(dir_)) {
        // A returning player at level 400 who has seen every hint, in the menu.
        const std::string profile = (dir_ / "profile.json").string();
        std::ofstream(profile) << R"({"objectId":"LOCAL","nickname":"Bench","level":400,"lang":"en"})";
        if (auto problem = floemark::RestoreProfile(profile)) std::fprintf(stderr, "%s\n", problem->c_str());
        for (int n = 1; n <= 11; ++n) floemark::Tutorial::SetDone(n);
        for (int i = 0; i < 600 && !Manager::Instance->startFinished; ++i) host_.Frame(engine::Engine::kHeadlessFrame);
        if (!Manager::Instance->startFinished) std::fprintf(stderr, "the game did not reach its menu\n");
        floemark::Spaceship::selected = 0;
        floemark::Global::Instance->player->level = 400;
        Manager& m = *Manager::Instance;
        m.shipMaximumSpeed = floemark::Spaceship::Selected().Speed + 3;
        m.shipCurrentSpeed = m.shipMaximumSpeed;
        m.targetKilometers = Manager::MissionLength(400);
        m.currentKilometers = static_cast<float>(m.targetKilometers);
        m.fuelCurrent = m.fuelMax;
        m.takeFuel = true;
        m.canControlUpDownMovement = true;
        m.spacestation->transform().SetPosition({0, 20, 0});
        m.instantiatePlanetsHandle = m.StartRoutine(m.InstantiatePlanetsRoutine());
        m.instantiateAsteroidsHandle = m.StartRoutine(m.InstantiateAsteroidsRoutine());
        m.instantiateAsteroidsWaveHandle = m.StartRoutine(m.InstantiateAsteroidsWaveRoutine());
        m.instantiateFuelHandle = m.StartRoutine(m.InstantiateFuelRoutine());
        probe_ = &host_.scene().CreateObject("StepProbe").AddComponent<StepProbe>();
        Frames(warmUpFrames);
    }
    ~HeavyFlight() {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    static std::filesystem::path Fresh(std::filesystem::path dir) {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
        std::filesystem::create_directories(dir, ec);
        return dir;
    }
    static floemark::HostOptions Options(const std::filesystem::path& dir) {
        floemark::HostOptions o;
        o.headless = true;
        o.dataDir = dir.string();
        o.hasSeed = true;
        o.seed = 400;
        return o;
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            const int steps = probe_->steps;
            const float sway = std::sin(static_cast<float>(frame_++) / 50.0f);
            host_.scriptedInput()->Steer(engine::ScriptedInput::Zone::Left, sway);
            host_.scriptedInput()->Steer(engine::ScriptedInput::Zone::Right, -sway);
            host_.Frame(engine::Engine::kHeadlessFrame);
            if (probe_->steps != steps) box2dSeconds += physics().GetProfile().step / 1000.0;
            Manager& m = *Manager::Instance;
            if (m.fuelCurrent < 30) m.fuelCurrent = m.fuelMax;
            if (floemark::IceBehaviour::Instance->durability < 50) floemark::IceBehaviour::Instance->AddDurability(50);
        }
    }
    floemark::GameHost& host() { return host_; }
    b2World& physics() { return host_.scene().Extension<engine::PhysicsWorld>().native(); }
    size_t objects() { return host_.scene().ObjectCount(); }
    // Time the game's own Box2D world spent in its steps, as it measures itself.
    double box2dSeconds = 0;

private:
    std::filesystem::path dir_;
    floemark::GameHost host_;
    StepProbe* probe_ = nullptr;  // lives as long as the scene, which is never reloaded here
    long frame_ = 0;
};

}  // namespace
