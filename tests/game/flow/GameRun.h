// The whole game, headless, as floemark-sim runs it: the game's own scene over a data
// folder of its own, started from a profile of the test's choosing (the device has a
// player, no network), with the script commands at hand and the hints already seen, so
// the menu comes up as a returning player sees it.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "app/host/GameHost.h"
#include "app/sim/ScreenCommands.h"
#include "app/sim/SimDriver.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Platform.h"
#include "engine/platform/RecordJson.h"
#include "engine/platform/TempDir.h"
#include "engine/ui/Text.h"
#include "game/flight/IceBehaviour.h"
#include "game/flow/Manager.h"
#include "game/flow/ProcessState.h"
#include "game/profile/Global.h"
#include "game/tutorial/Tutorial.h"
#include "game/ui/WindowsSystem.h"

namespace floemark::flowtest {

// The screen a run plays on: its size in pixels and its safe area.
struct RunScreen {
    int width = 540, height = 960;
    engine::ScreenInsets safeArea;
};

class GameRun {
public:
    // `profile` is the record's text, as a --profile file holds it.
    // `config` is the configuration file's text.
    using Screen = RunScreen;
    explicit GameRun(const std::string& profile, uint64_t seed = 1, bool hintsSeen = true,
                     const std::string& config = R"({"offline": true})", Screen screen = {})
        : host_(Options(dir_, seed, config, screen)), driver_(host_) {
        const std::string file = (dir_ / "profile.json").string();
        std::ofstream(file) << profile;
        EXPECT_EQ(RestoreProfile(file), std::nullopt);
        if (hintsSeen)
            for (int n = 1; n <= 11; ++n) Tutorial::SetDone(n);
    }
    ~GameRun() { engine::Application::ResetQuit(); }

    static HostOptions Options(const platform_test::TempDir& dir, uint64_t seed, const std::string& config,
                               Screen screen = {}) {
        // By default no network: the start-up takes the device's copy at once.
        std::ofstream(dir / "config.json") << config;
        HostOptions o;
        o.headless = true;
        o.dataDir = dir.path().string();
        o.configPath = (dir / "config.json").string();
        o.hasSeed = true;
        o.seed = seed;
        o.screenWidth = screen.width;
        o.screenHeight = screen.height;
        o.safeArea = screen.safeArea;
        return o;
    }

    // One script line; the reason when it fails.
    std::optional<std::string> Run(const std::string& line) {
        std::ostringstream out;
        return driver_.Execute(line, out);
    }
    void Frames(long n) { driver_.Frames(n); }
    // Frames until `done` holds, at most `seconds` of game time; true when it held.
    bool Until(const std::function<bool()>& done, double seconds = 60) {
        for (long i = 0, n = static_cast<long>(seconds * 60); i < n; ++i) {
            if (done()) return true;
            Frames(1);
        }
        return done();
    }

    // ---- the flows a player goes through ----
    void ToMenu() { ASSERT_EQ(Run("wait menu 30"), std::nullopt); }
    void OpenMission() {
        ASSERT_EQ(Run("tap ButtonStartMission"), std::nullopt);
        ASSERT_EQ(Run("wait window:WindowBeforeStart 5"), std::nullopt);
    }
    // From the menu through the before-start window to steering.
    void FlyMission() {
        OpenMission();
        ASSERT_EQ(Run("tap WindowBeforeStartButton"), std::nullopt);
        ASSERT_EQ(Run("wait flight 30"), std::nullopt);
    }
    // Skips the middle of a mission: the counter jumps to `km` left.
    void JumpTo(float km) { manager().currentKilometers = km; }
    // From steering to the arrival: nothing new comes below 1500 km, and what flies goes
    // so that no rock touches the ice the test has set. Unless the test set its own, the
    // mission's requirements count as met.
    void Arrive(bool keepRequirements = false) {
        Manager& m = manager();
        if (!keepRequirements) {
            std::fill(m.reqValues.begin(), m.reqValues.end(), 0);
            std::fill(m._reqEnabled.begin(), m._reqEnabled.end(), false);
        }
        JumpTo(1400);
        Frames(1);
        m.DeleteAllObjects();
        Frames(1);
        JumpTo(1);
    }

    Manager& manager() { return *Manager::Instance; }
    Global::Player& player() { return *Global::Instance->player; }
    IceBehaviour& ice() { return *IceBehaviour::Instance; }
    // The record as the device holds it now.
    Global::Player Stored() const {
        Global::Player p;
        engine::RecordJson::Read(engine::Platform::store().GetString(Global::kPlayerSaveKey), p);
        return p;
    }
    static bool IsOpen(const engine::Ref<engine::GameObject>& window) {
        auto* w = window ? window->GetComponent<WindowsSystem>() : nullptr;
        return w && w->isOpen;
    }
    static std::string TextOf(const engine::Ref<engine::GameObject>& o) {
        auto* t = o ? o->GetComponentInChildren<engine::Text>(true) : nullptr;
        return t ? t->text() : std::string();
    }
    // The device's data folder (its store file, its identifier).
    const std::filesystem::path& dataDir() const { return dir_.path(); }
    GameHost& host() { return host_; }
    SimDriver& driver() { return driver_; }

private:
    // A run is a new start of the program: what outlives reloads starts over first.
    struct FreshProcess {
        FreshProcess() { ResetProcessState(); }
    } fresh_;
    platform_test::TempDir dir_;
    GameHost host_;
    SimDriver driver_;
};

// A profile's text from its main values; the coin counters always agree.
inline std::string Profile(int level, int money = 0, const std::string& extra = "") {
    return R"({"objectId":"LOCAL","nickname":"Pilot","money":)" + std::to_string(money) + R"(,"moneyTotal":)" +
           std::to_string(money) + R"(,"moneySpent":0,"level":)" + std::to_string(level) + R"(,"lang":"en")" +
           (extra.empty() ? "" : "," + extra) + "}";
}

}  // namespace floemark::flowtest
