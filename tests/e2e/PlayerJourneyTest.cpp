// Whole journeys of one device, played through floemark-sim's commands and its autopilot
// against the local Parse Server named by $FLOEMARK_TEST_CONFIG (scripts/backend start);
// the journeys that do not need a server are played offline without it, the ones that do
// are skipped. Each device has a data folder of its own, so a journey can quit the game
// and start it again on the same device.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/sim/Autopilot.h"
#include "app/sim/ScreenCommands.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Device.h"
#include "engine/platform/GameConfig.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Platform.h"
#include "engine/platform/RecordJson.h"
#include "engine/platform/TempDir.h"
#include "engine/ui/Toggle.h"
#include "game/backend/Parse.h"
#include "game/flight/SpaceshipController.h"
#include "game/localisation/Language.h"
#include "game/localisation/LanguageTables.h"
#include "game/tutorial/Tutorial.h"
#include "game/ui/Settings.h"
#include "support/FirstRunPlayer.h"
#include "support/JourneyDevice.h"
#include "support/LocalServer.h"

namespace floemark {
namespace {

using engine::Platform;
using testing_support::FirstRunPlayer;
using Json = nlohmann::ordered_json;

using testing_support::ServerConfigPath;
using testing_support::ServerRecordOf;

// One device: its data folder and the game running on it now.
class Device : public testing_support::JourneyDevice {
public:
    Device() : JourneyDevice("Journey") {}
};

// The whole report as one line of JSON, streamed behind the checks so that a failure shows
// everything the autopilot counted and not just the figure that was off.
std::string Failed(const AutopilotReport& r) { return r.Json().dump(); }

// Start gets no profile here, so the autopilot has to get through the first run before it can fly.
// Each win raises the level by one, so level 3 after two wins also shows that the device began at
// level 1.
TEST(PlayerJourney, ANewDevicePlaysTheFirstRunAndTwoMissionsToLevelThree) {
    const std::string config = ServerConfigPath();
    Device d;
    d.Start(config);
    const AutopilotReport r = d.Bot(2);
    ASSERT_TRUE(r.stuck.empty()) << Failed(r);
    EXPECT_EQ(r.missions, 2);
    // Flown and won are counted apart: a crashed mission would still count as flown, but it would
    // leave the level at 2.
    EXPECT_EQ(r.won, 2) << Failed(r);
    EXPECT_EQ(d.player().level, 3);
    EXPECT_EQ(d.player().nickname, d.Nickname());
    EXPECT_GT(d.player().money, 0);
    // The record keeps three figures that have to agree: the purse is what was ever earned less
    // what was ever spent. Whatever pays or charges coins must change two of them together.
    EXPECT_EQ(d.player().money, d.player().moneyTotal - d.player().moneySpent);
    // Without a reachable server the test ends here and passes on the device's own checks. It is
    // not skipped, because the journey itself was played.
    if (config.empty() || !Parse::isInternetAvailable) return;
    // The last claim's save may still be on its way when the autopilot returns, so the requests
    // are let finish before the server's record is read.
    Platform::http().WaitIdle();
    const auto server = ServerRecordOf(d.DeviceId());
    ASSERT_TRUE(server.has_value());
    EXPECT_EQ(server->objectId, d.player().objectId);
    EXPECT_EQ(server->level, 3) << "the claims reach the server";
    EXPECT_EQ(server->money, d.player().money);
}

// The extra text for the record brings its own leading comma. It gives three of each booster.
TEST(PlayerJourney, AReturningPlayerAtLevelFiftyFourFliesIntoTheWavesOfLevelFiftyFive) {
    const std::string config = ServerConfigPath();
    Device d;
    d.Start(config, d.Profile(54, 20000, R"(,"boosters":[3,3,3,3])"));
    ASSERT_EQ(d.Play("wait menu 30\n"), "");
    ASSERT_EQ(d.player().level, 54);
    // Level 54 flown, with a run or two more should the rocks win one.
    for (int run = 0; run < 3 && d.player().level == 54; ++run) {
        // One mission is asked for at a time and the level is looked at in between, so a win ends
        // the loop at exactly 55 and a lost run leaves 54 for the next try. A stuck autopilot
        // fails at once and does not use up the tries.
        const AutopilotReport r = d.Bot(1);
        ASSERT_TRUE(r.stuck.empty()) << Failed(r);
    }
    // Three lost runs would leave level 54, and the script below would then wait for waves in the
    // wrong mission.
    ASSERT_EQ(d.player().level, 55);

    // Level 55's mission brings the waves, each announced by its warning sign.
    ASSERT_EQ(d.Play("wait menu 30\n"
                     "tap ButtonStartMission\n"
                     "wait window:WindowBeforeStart 5\n"
                     "seconds 0.5\n"
                     "tap WindowBeforeStartButton\n"
                     "wait flight 30\n"
                     "pilot play wave 300\n"),
              "");
    Manager& m = d.game().manager();
    EXPECT_TRUE(m.instantiateAsteroidsWaveHandle.IsRunning());
    // Both bounds are strict: the wave has to come with part of the mission flown and part of it
    // still ahead.
    EXPECT_GT(m.currentKilometers, 0);
    EXPECT_LT(m.currentKilometers, Manager::MissionLength(55));
    // The autopilot takes over in flight and ends the mission.
    const AutopilotReport rest = d.Bot(1);
    ASSERT_TRUE(rest.stuck.empty()) << Failed(rest);
    // Winning is not required here: a crash leaves level 55 and an arrival makes it 56, and either
    // will do.
    EXPECT_GE(d.player().level, 55);
    if (config.empty() || !Parse::isInternetAvailable) return;
    const auto server = ServerRecordOf(d.DeviceId());
    ASSERT_TRUE(server.has_value()) << "the device-only record got its server copy at the start";
    EXPECT_EQ(server->level, d.player().level);
}

// The run is ended twice on purpose, because the price of going on depends on how often it has
// ended: the first continue costs 1900 and the second is offered at 2200. Only the first is paid,
// which leaves 3100 of the 5000 coins.
TEST(PlayerJourney, AnEndlessRunIsContinuedForCoinsAndFlownOn) {
    Device d;
    d.Start(ServerConfigPath(), d.Profile(20, 5000));
    ASSERT_EQ(d.Play("wait menu 30\n"
                     "tap ButtonEndless\n"
                     "wait flight 30\n"
                     "pilot crash ended 300\n"
                     "seconds 1.5\n"),
              "");
    const Json ended = d.State();
    const double km = ended["km"].get<double>();
    EXPECT_GT(km, 0);
    // The best is kept in whole kilometres, rounded down: a run of 1234.56 km is stored as 1234.
    EXPECT_EQ(ended["levelendless"].get<double>(), std::floor(km)) << ended.dump();
    ASSERT_EQ(d.Play("tap ButtonContinue\nwait flight 5\n"), "");
    const Json continued = d.State();
    // Ship 0 (Multiplier 0.9) in endless mode: 0.9 x 2000 + 1 x 1 x 100.
    EXPECT_EQ(continued["money"], 5000 - 1900);
    EXPECT_EQ(continued["moneySpent"], 1900);
    // The state line gives the distance in hundredths, so two readings of the same place may
    // differ by one of them.
    EXPECT_GE(continued["km"].get<double>(), km - 0.01) << "the run carries on from where it ended";
    ASSERT_EQ(d.Play("pilot play flight 3\nseconds 3\n"), "");
    const Json later = d.State();
    EXPECT_EQ(later["phase"], "flight") << later.dump();
    // The distance grows in an endless run, while in a mission it is what remains and shrinks.
    EXPECT_GT(later["km"].get<double>(), continued["km"].get<double>());
    // The second end prices the next continue higher: 0.9 x 2000 + 2 x 2 x 100.
    ASSERT_EQ(d.Play("pilot crash ended 300\nseconds 1.5\n"), "");
    // 1800 + 400. The price is read from the manager as soon as the run has ended, and nothing is
    // paid for it.
    EXPECT_EQ(d.game().manager().overContinuePrice, 2200);
    // The second end lies further out than the first, so the best may only have grown.
    EXPECT_GE(d.State()["levelendless"].get<double>(), std::floor(km));
}

TEST(PlayerJourney, BoostersAreBoughtBeforeAMissionAndFiredInFlight) {
    Device d;
    d.Start(ServerConfigPath(), d.Profile(45, 5000));
    // At level 45 all four are open; a shield costs 4 x 45 + 1000, a fuel booster 4 x 45 + 800.
    ASSERT_EQ(d.Play("wait menu 30\n"
                     "tap ButtonStartMission\n"
                     "wait window:WindowBeforeStart 5\n"
                     "seconds 0.5\n"
                     "tap BonusSelectShield\n"
                     "wait window:WindowBuyBooster 3\n"
                     "seconds 0.5\n"
                     "tap ButtonBuyBooster\n"
                     "seconds 1\n"
                     "tap BonusSelectFuel\n"
                     "wait window:WindowBuyBooster 3\n"
                     "seconds 0.5\n"
                     "tap ButtonBuyBooster\n"
                     "seconds 1\n"),
              "");
    // One purchase brings three pieces. The shield is in slot 0 and the fuel booster in slot 3,
    // and the two that were not bought stay at 0.
    EXPECT_EQ(d.player().boosters, (std::vector<int>{3, 0, 0, 3}));
    // 4 x 45 is 180, so the shield costs 1180 and the fuel booster 980: 2160 spent and 2840 left.
    EXPECT_EQ(d.player().money, 5000 - 1180 - 980);
    EXPECT_EQ(d.player().moneySpent, 1180 + 980);
    ASSERT_EQ(d.Play("tap WindowBeforeStartButton\nwait flight 30\ntap ButtonBonusShield\n"), "");
    EXPECT_EQ(d.player().boosters[0], 2);
    // Both pointers are followed on the next line, so a missing ship or shield has to end the test
    // here.
    ASSERT_TRUE(SpaceshipController::Instance && SpaceshipController::Instance->shield);
    EXPECT_TRUE(SpaceshipController::Instance->shield->activeInHierarchy()) << "the shield is up";
    // Fired once at a time: the button is grey while the shield lasts.
    EXPECT_NE(d.Play("tap ButtonBonusShield\n"), "");
    // A refused tap costs nothing: the count stays at the 2 left by the first shot.
    EXPECT_EQ(d.player().boosters[0], 2);
    ASSERT_EQ(d.Play("seconds 2\ntap ButtonBonusFuel\n"), "");
    EXPECT_EQ(d.player().boosters[3], 2);
    // Both kept on the device.
    Global::Player stored;
    // Read from the device's store and not from the running game, so a booster that was used up
    // only in memory would show here.
    ASSERT_TRUE(engine::RecordJson::Read(Platform::store().GetString(Global::kPlayerSaveKey), stored));
    EXPECT_EQ(stored.boosters, (std::vector<int>{2, 0, 0, 2}));
}

// The first part buys ship 1 and picks it, the second starts the game again without a profile, so
// everything checked after that comes from the device's data folder or the server.
TEST(PlayerJourney, AShipIsBoughtAndSelectedAndStaysSoAfterARestart) {
    const std::string config = ServerConfigPath();
    Device d;
    d.Start(config, d.Profile(50, 12000));
    ASSERT_EQ(d.Play("wait menu 30\n"
                     "tap ButtonBuySpaceship\n"
                     "wait window:WindowSpaceships 5\n"
                     "seconds 0.5\n"
                     "tap SpaceshipLock1\n"
                     "wait window:WindowBuySpaceship 5\n"
                     "seconds 0.5\n"
                     "tap ButtonBuySpaceshipYes\n"
                     "seconds 2\n"
                     "tap Spaceship1\n"
                     "tap WindowSpaceships/Content/Close\n"
                     "wait menu 10\n"),
              "");
    // The ship costs 10000 of the 12000 coins.
    EXPECT_EQ(d.player().money, 2000);
    // The list begins with ship 1, since ship 0 needs no unlocking: slot 0 stands for Spaceship1,
    // while shipSelected counts from ship 0 and is 1 for the same ship.
    EXPECT_EQ(d.player().shipUnlocked, (std::vector<int>{1, 0, 0, 0}));
    EXPECT_EQ(d.player().shipSelected, 1);
    // The choice is held twice, in the player's record and in Spaceship::selected. A change to the
    // selection has to keep the two in step.
    EXPECT_EQ(Spaceship::selected, 1);

    d.Start(config);
    ASSERT_EQ(d.Play("wait menu 60\n"), "");
    EXPECT_EQ(Spaceship::selected, 1);
    EXPECT_EQ(d.player().shipUnlocked, (std::vector<int>{1, 0, 0, 0}));
    // Looked up in the game that runs now, as the restart built its screens anew.
    engine::GameObject* lock = d.game().Named("SpaceshipLock1");
    ASSERT_NE(lock, nullptr);
    EXPECT_FALSE(lock->activeSelf()) << "the bought ship's lock stays off";
    // The next mission flies it: its speed is ship 1's 2 + 3.
    ASSERT_EQ(d.Play("tap ButtonStartMission\nwait window:WindowBeforeStart 5\nseconds 0.5\n"
                     "tap WindowBeforeStartButton\nwait flight 30\n"),
              "");
    EXPECT_FLOAT_EQ(d.game().manager().shipMaximumSpeed, 5);
    if (config.empty() || !Parse::isInternetAvailable) return;
    const auto server = ServerRecordOf(d.DeviceId());
    ASSERT_TRUE(server.has_value());
    EXPECT_EQ(server->shipUnlocked, (std::vector<int>{1, 0, 0, 0}));
    EXPECT_EQ(server->shipSelected, 1) << "the start-up's save carries the choice to the server";
    EXPECT_EQ(server->money, 2000);
}

TEST(PlayerJourney, ALanguageChosenInTheSettingsIsKeptAfterARestart) {
    const std::string config = ServerConfigPath();
    Device d;
    d.Start(config, d.Profile(5, 0));
    ASSERT_EQ(d.Play("wait menu 30\n"
                     "tap ButtonSettings\n"
                     "wait window:WindowSettings 5\n"
                     "seconds 0.5\n"
                     "tap ButtonLanguage\n"
                     "seconds 1\n"
                     "tap ButtonLanguage_de\n"
                     "seconds 1\n"),
              "");
    EXPECT_EQ(d.player().lang, "de");
    // The code in the record alone would not prove the switch, so a text with a known German
    // wording is asked for as well.
    EXPECT_EQ(Language::Text("policy_accept"), "Akzeptieren");

    d.Start(config);
    ASSERT_EQ(d.Play("wait menu 60\n"), "");
    EXPECT_EQ(d.player().lang, "de");
    EXPECT_EQ(Language::Text("policy_accept"), "Akzeptieren");
    // The expected wording is taken from the German table, so the check holds when the translation
    // is reworded.
    EXPECT_EQ(d.State()["panel"], std::string(*LanguageTables::Text("de", "menu_selectmission")))
        << "the menu speaks it";
}

TEST(PlayerJourney, SettingsAreKeptAfterARestart) {
    Device d;
    d.Start(ServerConfigPath(), d.Profile(5, 0));
    ASSERT_EQ(d.Play("wait menu 30\n"
                     "tap ButtonSettings\n"
                     "wait window:WindowSettings 5\n"
                     "seconds 0.5\n"
                     "tap ToggleMusic\n"
                     "tap ToggleColorblind\n"),
              "");
    // The stored music value says "disabled", not "on": one tap turns 0 into 1 and the music off.
    // The sound effects were not touched and stay at 0, which shows that the toggles do not write
    // to each other's keys.
    EXPECT_EQ(Platform::store().GetInt("settings_music"), 1);
    EXPECT_EQ(Platform::store().GetInt("settings_sfx"), 0);
    EXPECT_EQ(Platform::store().GetInt("settings_colorblind"), 1);

    d.Start(ServerConfigPath());
    ASSERT_EQ(d.Play("wait menu 60\n"), "");
    Settings* s = d.game().scene().FindObjectOfType<Settings>(true);
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->isMusicDisabled);
    EXPECT_FALSE(s->isSFXDisabled);
    EXPECT_TRUE(s->isColorblindSelected);
    ASSERT_TRUE(s->toggleMusic && s->toggleSFX && s->toggleColorblind);
    // The toggle follows the stored meaning: switched on, it stands for music that is disabled.
    EXPECT_TRUE(s->toggleMusic->isOn());
    EXPECT_FALSE(s->toggleSFX->isOn());
    EXPECT_TRUE(s->toggleColorblind->isOn());
}

TEST(PlayerJourney, TheAutopilotWatchesTheAdvertTheMenuOffersAndIsPaidForIt) {
    // Declared before the device and so destroyed after it: the folder with the configuration
    // outlasts the game that was started with it.
    platform_test::TempDir configs;
    // A network but no server: the test adverts load.
    const auto config = configs / "network.json";
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before the game reads it.
    std::ofstream(config) << "{}";
    Device d;
    d.Start(config.string(), d.Profile(12, 0));
    const AutopilotReport r = d.Bot(1);
    ASSERT_TRUE(r.stuck.empty()) << Failed(r);
    EXPECT_EQ(r.adverts, 1) << Failed(r);
    EXPECT_EQ(d.player().watchedAds, 1);
    // The first advert pays 200 coins, beside what the mission paid.
    EXPECT_GE(d.player().money, 200);
    // The advert's coins have to go into moneyTotal as well as into the purse, or this sum breaks.
    EXPECT_EQ(d.player().money, d.player().moneyTotal - d.player().moneySpent);
}

// Where a script may leave the game for the autopilot to take over.
struct LeftBy {
    const char* what;
    int level;  // 0: a new device, in its first run
    std::string script;
};

TEST(PlayerJourney, TheAutopilotTakesOverWhereverAScriptLeftTheGame) {
    const std::vector<LeftBy> cases = {
        {"the first run's name window", 0,
         std::string(FirstRunPlayer::kToPolicy) + std::string(FirstRunPlayer::kToName)},
        {"the settings window", 12, "wait menu 30\ntap ButtonSettings\nwait window:WindowSettings 5\n"},
        {"the language list over the settings", 12,
         "wait menu 30\ntap ButtonSettings\nwait window:WindowSettings 5\nseconds 0.5\ntap ButtonLanguage\nseconds "
         "1\n"},
        {"the leaderboard", 12, "wait menu 30\ntap ButtonLeaderboard\nseconds 1\n"},
        {"the exit question", 12, "wait menu 30\nkey escape\nseconds 1\n"},
        {"the mission window", 12, "wait menu 30\ntap ButtonStartMission\nwait window:WindowBeforeStart 5\n"},
        {"a flight under way", 12,
         "wait menu 30\ntap ButtonStartMission\nwait window:WindowBeforeStart 5\nseconds 0.5\n"
         "tap WindowBeforeStartButton\nwait flight 30\n"},
        {"the end-of-run window", 12,
         "wait menu 30\ntap ButtonStartMission\nwait window:WindowBeforeStart 5\nseconds 0.5\n"
         "tap WindowBeforeStartButton\nwait flight 30\npilot crash ended 300\n"},
    };
    // Each case has a device of its own, so nothing a script leaves behind reaches the next one.
    for (const LeftBy& c : cases) {
        SCOPED_TRACE(c.what);
        Device d;
        // No configuration is named, so these are played without a server. Level 0 gives an empty
        // profile, which is what brings up the first run.
        d.Start({}, c.level > 0 ? d.Profile(c.level, 0) : "");
        // A script that fails ends the whole test, since the game would not be where the case
        // says. The checks after the autopilot let the remaining cases run.
        ASSERT_EQ(d.Play(c.script), "");
        const AutopilotReport r = d.Bot(1);
        EXPECT_TRUE(r.stuck.empty()) << Failed(r);
        // One mission is expected of every case, including the one left in flight and the one
        // whose run has already ended in a crash.
        EXPECT_EQ(r.missions, 1) << Failed(r);
        EXPECT_TRUE(d.game().host().conditions["menu"]()) << "ends in the menu";
    }
}

// A configuration naming a server on a loopback port where nothing listens.
std::filesystem::path DownConfig(const platform_test::TempDir& dir) {
    // The file lies in the caller's temporary folder and goes with it, so that folder has to
    // outlive the device that uses the path.
    const auto file = dir / "down.json";
    testing_support::WriteDownConfig(file);
    return file;
}

TEST(PlayerJourney, PlayWhileTheServerIsDownReachesItOnceItIsBack) {
    const std::string config = ServerConfigPath();
    // Skipped as a whole, unlike the journeys that just leave out their server checks: the second
    // half of this one is about nothing else.
    if (config.empty()) GTEST_SKIP() << "FLOEMARK_TEST_CONFIG names no server: scripts/backend start first";
    platform_test::TempDir configs;
    Device d;
    d.Start(DownConfig(configs).string(), d.Profile(5, 0));
    const AutopilotReport r = d.Bot(2);
    ASSERT_TRUE(r.stuck.empty()) << Failed(r);
    EXPECT_FALSE(Parse::isInternetAvailable);
    // "LOCAL" is the objectId of a record that no server has taken in yet. The server's own id
    // replaces it after the restart below.
    EXPECT_EQ(d.player().objectId, "LOCAL") << "nothing reached a server";
    // Copied as plain numbers before the restart, to compare with both the restarted game and the
    // server.
    const int level = d.player().level, money = d.player().money;
    // Two missions are flown and one win is enough, so a single crash does not fail the test.
    EXPECT_GT(level, 5) << Failed(r);

    d.Start(config);
    ASSERT_EQ(d.Play("wait menu 60\n"), "");
    if (!Parse::isInternetAvailable) GTEST_SKIP() << "the local server is not reachable";
    EXPECT_NE(d.player().objectId, "LOCAL");
    EXPECT_EQ(d.player().level, level) << "the device's progress is kept";
    const auto server = ServerRecordOf(d.DeviceId());
    ASSERT_TRUE(server.has_value()) << "the start-up's save made the server copy";
    EXPECT_EQ(server->objectId, d.player().objectId);
    EXPECT_EQ(server->nickname, d.Nickname());
    EXPECT_EQ(server->level, level);
    EXPECT_EQ(server->money, money);
}

}  // namespace
}  // namespace floemark
