// A new device's game, headless, with a player who plays it through floemark-sim's own
// commands (tap, tap-screen, type, steer, pilot, wait): the first run's tests script the
// player's part with them and look at the game in between. Offline unless given the
// configuration of a server; its data folder is its own unless one is given, so a test
// can quit the game and start it again on the same device.
#pragma once

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>

#include "app/host/GameHost.h"
#include "app/sim/SimDriver.h"
#include "engine/core/GameObject.h"
#include "engine/platform/TempDir.h"
#include "game/backend/Parse.h"
#include "game/flow/Manager.h"
#include "game/flow/ProcessState.h"
#include "game/localisation/Language.h"
#include "game/profile/Global.h"
#include "game/progression/Spaceship.h"

namespace testing_support {

class FirstRunPlayer {
public:
    // `width` x `height`: the screen in pixels.
    explicit FirstRunPlayer(std::string configPath = {}, const std::filesystem::path* dataDir = nullptr,
                            uint64_t seed = 7, int width = 540, int height = 960) {
        // A fresh process: what outlives a scene's reloads starts over.
        floemark::ResetProcessState();
        floemark::HostOptions o;
        o.headless = true;
        o.dataDir = (dataDir ? *dataDir : own_.path()).string();
        o.configPath = std::move(configPath);
        o.hasSeed = true;
        o.seed = seed;
        o.screenWidth = width;
        o.screenHeight = height;
        host_ = std::make_unique<floemark::GameHost>(o);
        driver_ = std::make_unique<floemark::SimDriver>(*host_);
    }

    // Runs the script's lines; empty when they all ran, else the failure ("line N: why").
    std::string Play(std::string_view script) {
        std::istringstream in{std::string(script)};
        std::ostringstream out, err;
        driver_->Run(in, out, err);
        return err.str();
    }
    void Frames(long n) { driver_->Frames(n); }

    floemark::GameHost& host() { return *host_; }
    floemark::SimDriver& driver() { return *driver_; }
    engine::Scene& scene() { return host_->scene(); }
    floemark::Manager& manager() { return *floemark::Manager::Instance; }
    floemark::Global& global() { return *floemark::Global::Instance; }

    // The first object of that name, shown or hidden.
    engine::GameObject* Named(std::string_view name) {
        engine::GameObject* found = nullptr;
        scene().ForEachObject([&](engine::GameObject& o) {
            if (!found && o.name() == name && !o.IsPendingDestroy()) found = &o;
        });
        return found;
    }

    // ---- the player's part, step by step (each picks up where the one before ended) ----

    // The language screen is confirmed without a choice; the policy is up.
    static constexpr std::string_view kToPolicy =
        "wait first-run 30\n"
        "tap LanguageConfirm\n"
        "wait policy 10\n";
    // The policy is accepted and the intro read; the name window is open.
    static constexpr std::string_view kToName =
        "tap PolicyAccept\n"
        "wait intro-typed 60\n"
        "tap-screen\n"
        "wait says:tutorial0_welcome 20\n"
        "wait tap-to-continue 5\n"
        "tap-screen\n"
        "wait window:tutorial0_WindowName 10\n";
    static std::string GiveName(std::string_view name) {
        return "tap tutorial0_NameInputField\ntype " + std::string(name) +
               "\nframes 1\ntap tutorial0_WindowNameButton\n";
    }
    // After the name: the greeting and the briefing are tapped away; the lesson begins.
    static constexpr std::string_view kToLesson =
        "wait says:tutorial0_welcome2 20\n"
        "wait tap-to-continue 5\n"
        "tap-screen\n"
        "wait says:tutorial0_welcome3 20\n"
        "wait tap-to-continue 5\n"
        "tap-screen\n"
        "wait says:tutorial0_info1 20\n";
    // Every target taken and the briefing of the test run tapped away; the asteroid run
    // begins.
    static constexpr std::string_view kLesson =
        "pilot targets no-targets 60\n"
        "pilot ice-targets no-ice-targets 90\n"
        "wait says:tutorial0_info2 20\n"
        "wait tap-to-continue 5\n"
        "tap-screen\n";
    // The asteroid run flown and the fuel briefing tapped away; the fuel run begins.
    static constexpr std::string_view kAsteroidRun =
        "pilot dodge says:tutorial0_fuel 300\n"
        "wait tap-to-continue 5\n"
        "tap-screen\n";
    // The fuel caught, the docking and the farewell; the game has restarted into the menu.
    static constexpr std::string_view kFuelRunToMenu =
        "pilot fuel says:tutorial0_info4 120\n"
        "wait tap-to-continue 60\n"
        "tap-screen\n"
        "wait says:tutorial0_info5 20\n"
        "wait tap-to-continue 5\n"
        "tap-screen\n"
        "wait menu 60\n";

private:
    platform_test::TempDir own_;
    std::unique_ptr<floemark::GameHost> host_;
    std::unique_ptr<floemark::SimDriver> driver_;
};

}  // namespace testing_support
