// A returning player whose server misbehaves: one that takes the connection and never
// answers, and the local Parse Server behind a proxy that spoils every other answer
// (cut off, silent, a web page, garbage, an internal error) while ten missions are
// played. The game must reach its menu, keep every mission and end with one server
// record for the device that matches the device's copy.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/sim/Autopilot.h"
#include "app/sim/ScreenCommands.h"
#include "engine/core/Application.h"
#include "engine/platform/Device.h"
#include "engine/platform/GameConfig.h"
#include "engine/platform/Platform.h"
#include "engine/platform/RecordJson.h"
#include "engine/platform/TempDir.h"
#include "game/profile/Global.h"
#include "game/tutorial/Tutorial.h"
#include "support/FaultProxy.h"
#include "support/FirstRunPlayer.h"
#include "support/JourneyDevice.h"
#include "support/LocalServer.h"

namespace floemark {
namespace {

using testing_support::FaultProxy;

// One device and the game running on it now.
class Device : public testing_support::JourneyDevice {
public:
    Device() : JourneyDevice("Weather") {}
};

TEST(UnreliableServerJourney, AReturningPlayerReachesTheMenuOnTheDeviceProfileWhenTheServerNeverAnswers) {
    for (SimDriver::Network network : {SimDriver::Network::Wait, SimDriver::Network::Realtime}) {
        SCOPED_TRACE(network == SimDriver::Network::Wait ? "wait" : "realtime");
        testing_support::LoopbackPort silent(true);
        Device d;
        const auto config = d.dir() / "silent.json";
        const std::string base = silent.Url("/parse/classes/");
        std::ofstream(config) << R"({"playersUrl":")" << base << R"(Player","statisticsUrl":")" << base
                              << R"(Statistics","statisticsId":"abcde","applicationId":"a","restKey":"r"})";
        d.Start(config.string(), d.Profile(12, 340), network);
        // In realtime, fifteen seconds of frames are fifteen seconds of wall time.
        ASSERT_EQ(d.Play("wait menu 15\n"), "");
        EXPECT_EQ(d.player().level, 12);
        EXPECT_EQ(d.player().money, 340);
    }
}

// The local server's configuration with its addresses sent through `proxy`.
std::string ThroughProxy(const engine::GameConfig& server, const FaultProxy& proxy, const platform_test::TempDir& dir) {
    auto through = [&](std::string url) {
        const auto host = url.find("127.0.0.1:");
        const auto path = url.find('/', host + 10);
        return url.substr(0, host) + "127.0.0.1:" + std::to_string(proxy.port()) + url.substr(path);
    };
    nlohmann::json j = {{"playersUrl", through(server.playersUrl)},
                        {"statisticsUrl", through(server.statisticsUrl)},
                        {"statisticsId", server.statisticsId},
                        {"applicationId", server.applicationId},
                        {"restKey", server.restKey}};
    const auto file = dir / "through-proxy.json";
    std::ofstream(file) << j.dump();
    return file.string();
}

int PortOf(const std::string& url) {
    const auto host = url.find("127.0.0.1:");
    return host == std::string::npos ? 0 : std::stoi(url.substr(host + 10));
}

// The record's fields that a player's progress is made of.
nlohmann::json Progress(const Global::Player& p) {
    return {{"objectId", p.objectId},         {"deviceId", p.deviceId},
            {"nickname", p.nickname},         {"level", p.level},
            {"levelendless", p.levelendless}, {"money", p.money},
            {"moneyTotal", p.moneyTotal},     {"moneySpent", p.moneySpent},
            {"boosters", p.boosters},         {"shipUnlocked", p.shipUnlocked},
            {"shipSelected", p.shipSelected}, {"watchedAds", p.watchedAds}};
}

TEST(UnreliableServerJourney, TenMissionsBehindASpoilingProxyEndWithOneServerRecordEqualToTheDevicesCopy) {
    const std::string serverConfig = testing_support::ServerConfigPath();
    if (serverConfig.empty()) GTEST_SKIP() << "FLOEMARK_TEST_CONFIG names no server: scripts/backend start first";
    const engine::GameConfig server = engine::GameConfig::Load(serverConfig);
    FaultProxy proxy(PortOf(server.playersUrl));
    platform_test::TempDir configs;
    const std::string config = ThroughProxy(server, proxy, configs);

    Device d;
    d.Start(config, d.Profile(5, 0));
    ASSERT_EQ(d.Play("wait menu 60\n"), "");
    if (!Parse::isInternetAvailable) GTEST_SKIP() << "the local server is not reachable";
    int level = d.player().level;
    ASSERT_EQ(level, 5);

    // Two missions for each fault, the game started again before each pair; each start in
    // real time, as on a phone, the missions as fast as the machine goes.
    int won = 0;
    for (FaultProxy::Fault fault : FaultProxy::kFaults) {
        proxy.Spoil(fault);
        d.Start(config, {}, SimDriver::Network::Realtime);
        ASSERT_EQ(d.Play("wait menu 30\n"), "") << "fault " << static_cast<int>(fault);
        EXPECT_EQ(d.player().level, level) << "fault " << static_cast<int>(fault) << ": a mission was lost";
        d.SetNetwork(SimDriver::Network::Wait);
        const AutopilotReport r = d.Bot(2);
        ASSERT_TRUE(r.stuck.empty()) << r.Json().dump();
        won += r.won;
        level = d.player().level;
        EXPECT_EQ(d.player().money, d.player().moneyTotal - d.player().moneySpent);
    }
    EXPECT_GT(proxy.spoiled(), 10) << "the faults were met";
    EXPECT_EQ(level, 5 + won) << "every mission won is kept";

    // A last start with a server that answers well settles both copies.
    proxy.Spoil(FaultProxy::Fault::None);
    d.Start(config);
    ASSERT_EQ(d.Play("wait menu 60\nframes 10\n"), "");
    EXPECT_EQ(d.player().level, level);
    Global::Player stored;
    ASSERT_TRUE(engine::RecordJson::Read(engine::Platform::store().GetString(Global::kPlayerSaveKey), stored));
    const std::vector<Global::Player> records = testing_support::ServerRecordsOf(server, d.DeviceId());
    ASSERT_EQ(records.size(), 1u) << "one server record for the device";
    EXPECT_EQ(Progress(records[0]).dump(), Progress(stored).dump());
    EXPECT_EQ(stored.level, level);
}

}  // namespace
}  // namespace floemark
