// Whole starts of the game's own scene, headless, driven as floemark-sim drives it: two
// devices with their own records on the local Parse Server, a profile changed on the
// server's side and pulled at the next start, both leaderboards showing both players;
// and without a server, the ban screen and the update window over the shut doors.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/host/GameHost.h"
#include "app/sim/ScreenCommands.h"
#include "app/sim/SimDriver.h"
#include "engine/core/Application.h"
#include "engine/platform/CurlHttp.h"
#include "engine/platform/Device.h"
#include "engine/platform/GameConfig.h"
#include "engine/platform/Links.h"
#include "engine/platform/Platform.h"
#include "engine/platform/RecordJson.h"
#include "engine/platform/TempDir.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/flow/Manager.h"
#include "game/profile/Global.h"
#include "game/ui/Leaderboard.h"
#include "game/ui/LoadingScreen.h"
#include "support/LocalServer.h"

namespace floemark {
namespace {

// One start of the game on a device (a data folder): the host, its script driver and the
// record it started with.
class Start {
public:
    Start(const std::filesystem::path& dir, const std::string& config, const std::string& profile = {})
        : host_(Options(dir, config, profile)), driver_(host_) {
        // As floemark-sim does with --profile, before the first frame.
        if (!profile.empty()) {
            EXPECT_EQ(RestoreProfile(profile), std::nullopt);
        }
    }
    ~Start() { engine::Application::ResetQuit(); }

    static HostOptions Options(const std::filesystem::path& dir, const std::string& config,
                               const std::string& profile) {
        HostOptions o;
        o.headless = true;
        o.dataDir = dir.string();
        o.configPath = config;
        o.profilePath = profile;
        o.hasSeed = true;
        o.seed = 7;
        return o;
    }
    // Runs one script line; its error, or nothing.
    std::optional<std::string> Run(const std::string& line) {
        std::ostringstream out;
        return driver_.Execute(line, out);
    }
    nlohmann::ordered_json State() { return host_.State(); }
    Global::Player& player() { return *Global::Instance->player; }
    // The nicknames on a board, in order.
    static std::vector<std::string> Names(const Leaderboard::LeaderboardData& board) { return board.ListNickname; }

private:
    GameHost host_;
    SimDriver driver_;
};

// A record text for --profile.
std::string ProfileFile(const platform_test::TempDir& dir, const Global::Player& p) {
    std::filesystem::path file = dir / "profile.json";
    std::ofstream(file) << engine::RecordJson::Write(p);
    return file.string();
}

Global::Player Pilot(const std::string& nickname, int level, double endless) {
    Global::Player p;
    p.objectId = "LOCAL";  // kept on the device so far; its server record comes at the next start
    p.nickname = nickname;
    p.level = level;
    p.levelendless = endless;
    p.moneyTotal = 900;
    p.moneySpent = 100;
    p.money = 800;
    p.lang = "en";
    p.compareDate = "03/15/2025 10:00:00";
    return p;
}

class Journey : public ::testing::Test {
protected:
    void SetUp() override {
        const char* path = std::getenv("FLOEMARK_TEST_CONFIG");
        if (!path || !*path) GTEST_SKIP() << "FLOEMARK_TEST_CONFIG is not set: scripts/backend start first";
        config_ = engine::GameConfig::Load(path);
        if (!config_.hasServer()) GTEST_SKIP() << "no server in " << path;
        configPath_ = path;
        auto probe = http_.Get(config_.playersUrl + "?limit=1", Headers());
        http_.WaitIdle();
        if (!probe.Result().ok()) GTEST_SKIP() << "the local server does not answer: scripts/backend start";
    }
    std::vector<engine::HttpHeader> Headers() const {
        return {{"X-Parse-Application-Id", config_.applicationId}, {"X-Parse-REST-API-Key", config_.restKey}};
    }
    // The server's records of a device.
    std::vector<Global::Player> OnServer(const std::string& deviceId) const {
        return testing_support::ServerRecordsOf(config_, deviceId);
    }
    static std::string DeviceIdOf(const platform_test::TempDir& dir) {
        std::ifstream in(dir / engine::Device::kIdFile);
        std::string id;
        in >> id;
        return id;
    }

    engine::GameConfig config_;
    std::string configPath_;
    engine::CurlHttp http_;
};

TEST_F(Journey, TwoDevicesMeetOnTheBoardsAndAServerSideChangeIsPulledAtTheNextStart) {
    const std::string tag = engine::Device::NewUuid().substr(0, 6);
    const std::string ann = "Ann" + tag, bob = "Bob" + tag;
    platform_test::TempDir deviceA, deviceB;

    // Each device starts with a stored profile that has no server record yet: the start-up
    // waits its three seconds for one, keeps the stored record and gives it a server copy.
    for (auto [dir, pilot] : {std::pair{&deviceA, Pilot(ann, 60, 6000)}, std::pair{&deviceB, Pilot(bob, 61, 5000)}}) {
        Start start(dir->path(), configPath_, ProfileFile(*dir, pilot));
        ASSERT_EQ(start.Run("wait started 30"), std::nullopt);
        ASSERT_EQ(start.Run("wait doors-open 30"), std::nullopt);
        EXPECT_GE(start.player().objectId.size(), 5u);
        EXPECT_NE(start.player().objectId, "LOCAL");
        auto records = OnServer(DeviceIdOf(*dir));
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(records[0].nickname, pilot.nickname);
        EXPECT_EQ(records[0].level, pilot.level);
        // A record the server has just met ranks from level 1 up at the pace of play; these
        // two pilots have played where the server saw them for a year, and rank as they are.
        EXPECT_TRUE(testing_support::SeasonRecord(config_, records[0].objectId));
    }

    // On the server's side Ann gets a gift of levels and the flag that makes her server
    // copy win.
    const std::string annId = OnServer(DeviceIdOf(deviceA)).at(0).objectId;
    auto put = http_.Put(config_.playersUrl + "/" + annId,
                         testing_support::MasterHeaders(config_.applicationId, config_.restKey),
                         R"({"level":62,"forceCloudUpdate":true})");
    http_.WaitIdle();
    ASSERT_EQ(put.Result().status, 200) << put.Result().body;

    // Ann's device starts again, a returning player: the doors open onto the menu with the
    // server's level, and both boards show both pilots, Ann's own place found.
    Start again(deviceA.path(), configPath_);
    ASSERT_EQ(again.Run("wait started 30"), std::nullopt);
    EXPECT_TRUE(LoadingScreen::Instance->isOpen);
    EXPECT_EQ(again.player().level, 62);
    EXPECT_EQ(again.player().objectId, annId);
    EXPECT_FALSE(again.player().forceCloudUpdate);
    EXPECT_FALSE(OnServer(DeviceIdOf(deviceA)).at(0).forceCloudUpdate) << "cleared by the start-up's save";

    ASSERT_EQ(again.Run("board normal"), std::nullopt);
    ASSERT_EQ(again.Run("wait board:normal 10"), std::nullopt);
    ASSERT_EQ(again.Run("wait window:WindowLeaderboard 5"), std::nullopt);
    const Leaderboard& board = *Leaderboard::Instance;
    auto normal = Start::Names(board.LeaderboardNormal);
    auto at = [](const std::vector<std::string>& names, const std::string& who) {
        return std::find(names.begin(), names.end(), who) - names.begin();
    };
    ASSERT_LT(at(normal, ann), static_cast<long>(normal.size()));
    ASSERT_LT(at(normal, bob), static_cast<long>(normal.size()));
    EXPECT_LT(at(normal, ann), at(normal, bob)) << "level 62 before 61";
    const std::string place = std::to_string(at(normal, ann) + 1);
    EXPECT_EQ(board.LeaderboardNormal.TextNickname->text(), place + ". " + ann);

    ASSERT_EQ(again.Run("board endless"), std::nullopt);
    ASSERT_EQ(again.Run("wait board:endless 10"), std::nullopt);
    auto endless = Start::Names(board.LeaderboardEndless);
    ASSERT_LT(at(endless, ann), static_cast<long>(endless.size()));
    ASSERT_LT(at(endless, bob), static_cast<long>(endless.size()));
    EXPECT_LT(at(endless, ann), at(endless, bob)) << "6 000 km before 5 000";
    EXPECT_EQ(again.State()["boards"]["endless"], static_cast<int>(endless.size()));
    // Both pilots leave the boards again (a server kept between runs would otherwise fill
    // the boards' first page with them).
    testing_support::RemovePlayers(config_.playersUrl, config_.applicationId, config_.restKey,
                                   {annId, OnServer(DeviceIdOf(deviceB)).at(0).objectId});
}

TEST_F(Journey, AFirstRunOnADeviceTheServerKnowsRestoresItAndOpensTheMenu) {
    platform_test::TempDir device;
    Start first(device.path(), configPath_);
    // The server has this device's record from an earlier life of the game here.
    Global::Player p = Pilot("Again" + engine::Device::NewUuid().substr(0, 6), 16, 0);
    p.objectId.clear();
    p.deviceId = DeviceIdOf(device);
    auto made = http_.Post(config_.playersUrl, Headers(), engine::RecordJson::Write(p));
    http_.WaitIdle();
    ASSERT_EQ(made.Result().status, 201) << made.Result().body;

    // The first-run tutorial finds it, restarts the scene, and the start-up takes over.
    ASSERT_EQ(first.Run("wait started 30"), std::nullopt);
    EXPECT_EQ(first.player().nickname, p.nickname);
    EXPECT_EQ(first.player().level, 16);
    EXPECT_FALSE(Manager::Instance->tutorial_CanvasSelectLanguage &&
                 Manager::Instance->tutorial_CanvasSelectLanguage->gameObject().activeInHierarchy());
    ASSERT_EQ(first.Run("wait doors-open 30"), std::nullopt);
    EXPECT_EQ(OnServer(p.deviceId).size(), 1u) << "no second record";
}

// Without a configuration (a named file that is not there): the device's profile alone.
class OfflineStart : public ::testing::Test {
protected:
    platform_test::TempDir device;
    const std::string noConfig = (device / "no-server.json").string();
};

TEST_F(OfflineStart, ABannedProfileSeesTheBanScreenOverTheShutDoors) {
    Global::Player p = Pilot("Cheater", 30, 0);
    p.objectId = "device01";
    p.money = 801;  // one coin more than the counters allow
    Start start(device.path(), noConfig, ProfileFile(device, p));
    ASSERT_EQ(start.Run("wait banned 20"), std::nullopt);
    ASSERT_EQ(start.Run("wait started 1"), std::nullopt);
    ASSERT_EQ(start.Run("seconds 10"), std::nullopt);
    EXPECT_FALSE(LoadingScreen::Instance->isOpen);
    EXPECT_EQ(Manager::Instance->TextBanned->text(), "You are banned!\n\nReason: Money hack");
    EXPECT_FALSE(start.State()["update"]);
}

TEST_F(OfflineStart, AnOlderBuildThanTheLastAnnouncedStopsAtTheUpdateWindow) {
    Global::Player p = Pilot("Patient", 5, 0);
    p.objectId = "device02";
    {
        // The server announced a newer version at an earlier start.
        Start earlier(device.path(), noConfig, ProfileFile(device, p));
        engine::Platform::store().SetInt("version", Manager::OwnVersion() + 1);
    }
    // A build whose configuration names its package and no server.
    const std::string config = (device / "package.json").string();
    std::ofstream(config) << R"({"packageId":"org.example.floemark"})";
    Start start(device.path(), config);
    ASSERT_EQ(start.Run("wait update-window 20"), std::nullopt);
    ASSERT_EQ(start.Run("seconds 10"), std::nullopt);
    EXPECT_FALSE(start.State()["started"]);
    EXPECT_FALSE(LoadingScreen::Instance->isOpen);
    EXPECT_FALSE(start.State()["banned"]);
    // Its one button opens the store's page and quits.
    ASSERT_EQ(start.Run("tap ButtonUpdateGame"), std::nullopt);
    EXPECT_EQ(engine::Platform::links().opened(),
              (std::vector<std::string>{"market://details?id=org.example.floemark"}));
    EXPECT_TRUE(engine::Application::quitRequested());
}

}  // namespace
}  // namespace floemark
