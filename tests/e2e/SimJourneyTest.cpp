// Journeys through the floemark-sim program itself, as a player's script drives it: a
// started profile, taps on the screens' controls, waits for the named phases and the
// `state` lines. A failed mission continued for coins, an endless run ended with its
// best stored on the device, and a profile file the program refuses.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/platform/TempDir.h"

namespace floemark {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// floemark-sim lies beside the test programs.
fs::path SimProgram() { return fs::read_symlink("/proc/self/exe").parent_path() / "floemark-sim"; }

struct SimRun {
    int status = -1;
    std::vector<Json> states;  // the `state` lines, in order
    std::string errors;
};

class Sim {
public:
    Sim() { std::ofstream(dir_ / "config.json") << R"({"offline": true})"; }

    // Runs the program on `script`; `profile` is the record's text, or empty for none.
    SimRun Run(const std::string& script, const std::string& profile, const std::string& extra = "") {
        std::ofstream(dir_ / "script.txt") << script;
        std::string cmd = "'" + SimProgram().string() + "' --data-dir '" + (dir_ / "data").string() + "' --config '" +
                          (dir_ / "config.json").string() + "' --seed 7";
        if (!profile.empty()) {
            std::ofstream(dir_ / "profile.json") << profile;
            cmd += " --profile '" + (dir_ / "profile.json").string() + "'";
        }
        cmd += " " + extra + " < '" + (dir_ / "script.txt").string() + "' > '" + (dir_ / "out.txt").string() +
               "' 2> '" + (dir_ / "err.txt").string() + "'";
        SimRun r;
        int raw = std::system(cmd.c_str());
        r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        std::ifstream out(dir_ / "out.txt");
        for (std::string line; std::getline(out, line);)
            if (!line.empty() && line[0] == '{') r.states.push_back(Json::parse(line));
        std::ifstream err(dir_ / "err.txt");
        r.errors.assign(std::istreambuf_iterator<char>(err), {});
        return r;
    }

private:
    platform_test::TempDir dir_;
};

const char* kProfile =
    R"({"objectId":"LOCAL","nickname":"Pilot","money":5000,"moneyTotal":5000,"moneySpent":0,"level":1,"lang":"en"})";

TEST(SimJourney, AFailedMissionIsContinuedForCoins) {
    ASSERT_TRUE(fs::exists(SimProgram())) << SimProgram();
    Sim sim;
    SimRun r = sim.Run(
        "wait menu 30\n"
        "tap ButtonStartMission\n"
        "wait window:WindowBeforeStart 5\n"
        "tap WindowBeforeStartButton\n"
        "wait flight 30\n"
        "wait ended 120\n"
        "seconds 1.5\n"
        "state\n"
        "tap ButtonContinue\n"
        "wait flight 5\n"
        "state\n"
        "seconds 2\n"
        "state\n",
        kProfile);
    ASSERT_EQ(r.status, 0) << r.errors;
    ASSERT_EQ(r.states.size(), 3u);
    const Json& ended = r.states[0];
    const Json& continued = r.states[1];
    EXPECT_EQ(ended["phase"], "ended");
    EXPECT_EQ(ended["windows"], Json::array({"UIWindowGameOver"}));
    EXPECT_EQ(ended["money"], 5000);
    // Ship 0 (Multiplier 0.9): 900 + 100 for the first failure.
    EXPECT_EQ(continued["phase"], "flight");
    EXPECT_EQ(continued["money"], 4000);
    EXPECT_EQ(continued["moneySpent"], 1000);
    EXPECT_EQ(continued["money"].get<int>(), continued["moneyTotal"].get<int>() - continued["moneySpent"].get<int>());
    EXPECT_TRUE(continued["fuel"].get<double>() > 99 || continued["durability"].get<double>() == 100)
        << "what failed is repaired: " << continued.dump();
    EXPECT_GT(continued["km"].get<double>(), ended["km"].get<double>()) << "the mission is lengthened";
    EXPECT_LT(r.states[2]["km"].get<double>(), continued["km"].get<double>()) << "and flown on";
    EXPECT_EQ(r.states[2]["phase"], "flight");
}

TEST(SimJourney, AnEndlessRunEndsAndItsBestIsStoredOnTheDevice) {
    Sim sim;
    const std::string profile = R"({"objectId":"LOCAL","nickname":"Pilot","money":0,"moneyTotal":0,"moneySpent":0,)"
                                R"("level":20,"levelendless":0,"lang":"en"})";
    SimRun r = sim.Run(
        "wait menu 30\n"
        "tap ButtonEndless\n"
        "wait flight 30\n"
        "wait ended 120\n"
        "seconds 1.5\n"
        "state\n"
        "tap ButtonBackToStation\n"
        "wait menu 30\n"
        "state\n",
        profile);
    ASSERT_EQ(r.status, 0) << r.errors;
    ASSERT_EQ(r.states.size(), 2u);
    const Json& ended = r.states[0];
    EXPECT_EQ(ended["phase"], "ended");
    const double km = ended["km"].get<double>();
    EXPECT_GT(km, 1000);
    // The whole kilometres flown (the state line rounds the distance to hundredths).
    const double best = ended["levelendless"].get<double>();
    EXPECT_EQ(best, std::floor(best));
    EXPECT_LE(best, km + 0.01);
    EXPECT_GT(best, km - 1);
    EXPECT_EQ(r.states[1]["phase"], "menu");
    EXPECT_EQ(r.states[1]["levelendless"], ended["levelendless"]) << "through the reload";
    EXPECT_EQ(r.states[1]["level"], 20);

    // The next start of the game, without any profile given, finds it on the device.
    SimRun again = sim.Run("wait menu 30\nstate\n", "");
    ASSERT_EQ(again.status, 0) << again.errors;
    ASSERT_EQ(again.states.size(), 1u);
    EXPECT_EQ(again.states[0]["levelendless"], ended["levelendless"]);
}

TEST(SimJourney, AProfileThatIsNotARecordIsRefusedBeforeTheFirstFrame) {
    Sim sim;
    SimRun r = sim.Run("state\n", R"(["level", "ten"])");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.errors.find("is not a player record"), std::string::npos) << r.errors;
    EXPECT_TRUE(r.states.empty());

    // A file without end is read no further than any record could reach.
    SimRun endless = sim.Run("state\n", "", "--profile /dev/zero");
    EXPECT_EQ(endless.status, 2);
    EXPECT_NE(endless.errors.find("is too long for a player record"), std::string::npos) << endless.errors;
    EXPECT_TRUE(endless.states.empty());
}

}  // namespace
}  // namespace floemark
