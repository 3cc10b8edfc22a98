// The floemark-sim program with --bot, as a player starts it: thirty runs from a level-1
// profile, a script played before the autopilot takes over, and the ban screen, which
// no player gets past and which ends the run with the reason. Against the local Parse Server named by
// $FLOEMARK_TEST_CONFIG when there is one, offline otherwise.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/platform/GameConfig.h"
#include "engine/platform/TempDir.h"
#include "support/LocalServer.h"

namespace floemark {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

fs::path SimProgram() { return fs::read_symlink("/proc/self/exe").parent_path() / "floemark-sim"; }

struct Outcome {
    int status = -1;
    std::vector<Json> lines;  // every JSON line on standard output, in order
    std::string errors;
};

class Sim {
public:
    // The local server's configuration, or one that keeps the game offline.
    Sim() {
        const char* path = std::getenv("FLOEMARK_TEST_CONFIG");
        if (path && *path && engine::GameConfig::Load(path).hasServer()) config_ = path;
        else {
            config_ = (dir_ / "offline.json").string();
            std::ofstream(config_) << R"({"offline": true})";
        }
    }

    // Runs the program with `args` and the profile (a record's fields; none when empty),
    // `script` given as the script file when not empty.
    Outcome Run(const std::string& args, const std::string& profile, const std::string& script = "") {
        std::string cmd = "'" + SimProgram().string() + "' --data-dir '" + (dir_ / "data").string() + "' --config '" +
                          config_ + "' --seed 9 " + args;
        if (!profile.empty()) {
            std::ofstream(dir_ / "profile.json") << profile;
            cmd += " --profile '" + (dir_ / "profile.json").string() + "'";
        }
        if (!script.empty()) {
            std::ofstream(dir_ / "script.txt") << script;
            cmd += " '" + (dir_ / "script.txt").string() + "'";
        }
        cmd += " < /dev/null > '" + (dir_ / "out.txt").string() + "' 2> '" + (dir_ / "err.txt").string() + "'";
        Outcome o;
        const int raw = std::system(cmd.c_str());
        o.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        std::ifstream out(dir_ / "out.txt");
        for (std::string line; std::getline(out, line);)
            if (!line.empty() && line[0] == '{') o.lines.push_back(Json::parse(line, nullptr, false));
        std::ifstream err(dir_ / "err.txt");
        o.errors.assign(std::istreambuf_iterator<char>(err), {});
        return o;
    }
    // A nickname of this run's own.
    std::string Nickname() const {
        const std::string folder = dir_.path().filename().string();
        return "Autopilot " + folder.substr(folder.size() - 6);
    }
    std::string Profile(int level, int money, const std::string& extra = "") const {
        return testing_support::DeviceProfile(Nickname(), level, money, extra);
    }

private:
    platform_test::TempDir dir_;
    std::string config_;
};

TEST(AutopilotJourney, ThirtyRunsFromLevelOneEndWithoutAnErrorAndOneReport) {
    ASSERT_TRUE(fs::exists(SimProgram())) << SimProgram();
    Sim sim;
    const Outcome o = sim.Run("--bot --missions 30", sim.Profile(1, 0));
    ASSERT_EQ(o.status, 0) << o.errors;
    ASSERT_EQ(o.lines.size(), 1u) << "one line, the report";
    const Json& r = o.lines[0];
    std::cout << "autopilot: " << r.dump() << "\n";
    EXPECT_EQ(r["missions"], 30);
    EXPECT_FALSE(r.contains("stuck")) << r.dump();
    // Endless runs come every fourth run from level 20 on and are never won.
    EXPECT_GE(r["won"].get<int>(), 20) << r.dump();
    EXPECT_LE(r["won"].get<int>() + r["endless"].get<int>(), 30);
    EXPECT_GE(r["endless"].get<int>(), 1) << "level 20 is passed on the way";
    EXPECT_EQ(r["level"].get<int>(), 1 + r["won"].get<int>());
    EXPECT_GT(r["coins"].get<int>(), 0);
    EXPECT_GT(r["frames"].get<long>(), 0);
    EXPECT_GT(r["seconds"].get<double>(), 0);

    // What it reached is the device's profile at the next start.
    const Outcome again = sim.Run("", "", "wait menu 60\nstate\n");
    ASSERT_EQ(again.status, 0) << again.errors;
    ASSERT_EQ(again.lines.size(), 1u);
    EXPECT_EQ(again.lines[0]["level"], r["level"]);
    EXPECT_EQ(again.lines[0]["money"], r["coins"]);
}

TEST(AutopilotJourney, AScriptRunsFirstThenTheAutopilotTakesOverInFlight) {
    Sim sim;
    const Outcome o = sim.Run("--bot --missions 1", sim.Profile(3, 0),
                              "wait menu 30\ntap ButtonStartMission\nwait window:WindowBeforeStart 5\nseconds 0.5\n"
                              "tap WindowBeforeStartButton\nwait flight 30\nstate\n");
    ASSERT_EQ(o.status, 0) << o.errors;
    ASSERT_EQ(o.lines.size(), 2u) << "the script's state line, then the report";
    EXPECT_EQ(o.lines[0]["phase"], "flight");
    EXPECT_EQ(o.lines[1]["missions"], 1) << "the flight under way counts as the run";
    EXPECT_EQ(o.lines[1]["level"], 3 + o.lines[1]["won"].get<int>());
}

TEST(AutopilotJourney, AFailedScriptLineStopsTheRunBeforeTheAutopilot) {
    Sim sim;
    const Outcome o = sim.Run("--bot --missions 1", sim.Profile(3, 0), "frames 2\nfly away\n");
    EXPECT_EQ(o.status, 1);
    EXPECT_TRUE(o.lines.empty()) << "no report";
    EXPECT_NE(o.errors.find("line 2: unknown command 'fly'"), std::string::npos) << o.errors;
}

TEST(AutopilotJourney, ABannedProfileEndsTheRunAtOnceWithTheReason) {
    Sim sim;
    // One coin more than the counters allow.
    const Outcome o =
        sim.Run("--bot --missions 3",
                R"({"objectId":"LOCAL","nickname":"x","money":901,"moneyTotal":900,"moneySpent":0,"level":4})");
    EXPECT_EQ(o.status, 1) << o.errors;
    ASSERT_EQ(o.lines.size(), 1u) << o.errors;
    EXPECT_EQ(o.lines[0].value("stuck", ""), "banned") << o.lines[0].dump();
    EXPECT_EQ(o.lines[0]["missions"], 0);
    EXPECT_LT(o.lines[0]["frames"].get<long>(), 60 * 60) << "no waiting out a limit";
    EXPECT_NE(o.errors.find("stuck on banned: the profile is banned"), std::string::npos) << o.errors;
}

}  // namespace
}  // namespace floemark
