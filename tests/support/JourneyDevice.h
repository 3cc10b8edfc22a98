// One device of a journey, its data folder and the game running on it now: started
// fresh or from a stored profile, restarted as a player closes and opens the game, and
// flown by the autopilot under a name of its own.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "app/sim/Autopilot.h"
#include "app/sim/ScreenCommands.h"
#include "engine/core/Application.h"
#include "engine/platform/Device.h"
#include "engine/platform/TempDir.h"
#include "game/profile/Global.h"
#include "game/tutorial/Tutorial.h"
#include "support/FirstRunPlayer.h"
#include "support/LocalServer.h"

namespace testing_support {

class JourneyDevice {
public:
    // `namePrefix` starts the pilot's name; the folder's own letters end it, so journeys
    // sharing the server do not meet.
    explicit JourneyDevice(std::string namePrefix) : namePrefix_(std::move(namePrefix)) {}
    ~JourneyDevice() {
        game_.reset();
        engine::Application::ResetQuit();
    }
    JourneyDevice(const JourneyDevice&) = delete;
    JourneyDevice& operator=(const JourneyDevice&) = delete;

    // Starts the game; with a profile (a record's fields as JSON), stores it first as
    // floemark-sim's --profile does, with every hint already seen, as on a device that
    // has played up to the record's level.
    void Start(const std::string& config, const std::string& profile = {},
               floemark::SimDriver::Network network = floemark::SimDriver::Network::Wait) {
        game_.reset();
        engine::Application::ResetQuit();
        game_ = std::make_unique<FirstRunPlayer>(config, &dir_.path(), 11);
        game_->driver().SetNetwork(network);
        if (profile.empty()) return;
        const auto file = dir_ / "profile.json";
        std::ofstream(file) << profile;
        ASSERT_EQ(floemark::RestoreProfile(file.string()), std::nullopt);
        for (int n = 1; n <= 11; ++n) floemark::Tutorial::SetDone(n);
    }

    FirstRunPlayer& game() { return *game_; }
    // Runs script lines; empty when all ran, else the failure.
    std::string Play(const std::string& script) { return game_->Play(script); }
    nlohmann::ordered_json State() { return game_->host().State(); }
    void SetNetwork(floemark::SimDriver::Network network) { game_->driver().SetNetwork(network); }
    floemark::Global::Player& player() { return *floemark::Global::Instance->player; }
    floemark::AutopilotReport Bot(int missions) {
        floemark::Autopilot::Options o;
        o.missions = missions;
        o.nickname = Nickname();
        return floemark::Autopilot(game_->driver(), o).Run();
    }
    std::string DeviceId() const {
        std::ifstream in(dir_ / engine::Device::kIdFile);
        std::string id;
        in >> id;
        return id;
    }
    std::string Nickname() const {
        const std::string folder = dir_.path().filename().string();
        return namePrefix_ + " " + folder.substr(folder.size() - 6);
    }
    // The profile text of a device-only player.
    std::string Profile(int level, int money, const std::string& extra = "") const {
        return DeviceProfile(Nickname(), level, money, extra);
    }
    const platform_test::TempDir& dir() const { return dir_; }

private:
    std::string namePrefix_;
    platform_test::TempDir dir_;
    std::unique_ptr<FirstRunPlayer> game_;
};

}  // namespace testing_support
