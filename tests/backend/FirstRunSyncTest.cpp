// The first run of a device: the look-up of a record the server already has for it, and
// the new player's server record, against the local Parse Server named by
// $FLOEMARK_TEST_CONFIG, and against a server that is down.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/platform/Device.h"
#include "engine/platform/LoopbackServer.h"
#include "engine/platform/RecordJson.h"
#include "game/tutorial/Tutorial.h"
#include "support/GameTestWorld.h"
#include "support/LocalServer.h"

namespace floemark {
namespace {

using engine::Platform;
using testing_support::GameTestWorld;

// A device that never made a player, with a data folder of its own; the first-run tutorial
// starts at the first frame and begins with the look-up.
class FirstRun : public ::testing::Test {
protected:
    void Open(const std::filesystem::path& config) {
        dir_ = std::filesystem::temp_directory_path() / ("floemark-first-" + engine::Device::NewUuid());
        options_ = {dir_, config, true};
        w_ = std::make_unique<GameTestWorld>(true, &options_);
    }
    void TearDown() override {
        w_.reset();
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
    static std::string Wait(engine::Task<std::string> task) {
        Platform::http().WaitIdle();
        return task.Result();
    }
    static Global::Player StoredRecord() {
        Global::Player p;
        engine::RecordJson::Read(Platform::store().GetString(Global::kPlayerSaveKey), p);
        return p;
    }
    // The scene reloads by removing everything (the test scene has no builder).
    bool Reloaded() const { return Global::Instance == nullptr; }

    std::filesystem::path dir_;
    engine::PlatformOptions options_;
    std::unique_ptr<GameTestWorld> w_;
};

class FirstRunOnServer : public FirstRun {
protected:
    void SetUp() override {
        const char* path = std::getenv("FLOEMARK_TEST_CONFIG");
        if (!path || !*path) GTEST_SKIP() << "FLOEMARK_TEST_CONFIG is not set: scripts/backend start first";
        if (!engine::GameConfig::Load(path).hasServer()) GTEST_SKIP() << "no server in " << path;
        Open(path);
        if (Wait(Parse::Request::Get("?limit=1")) == "[]") GTEST_SKIP() << "the local server does not answer";
    }
};

TEST_F(FirstRunOnServer, ARecordOnTheServerIsRestoredAndTheTutorialsUpToItsLevelAreDone) {
    Global::Player p;
    p.deviceId = w_->global->_deviceUniqueIdentifier;
    p.nickname = "Restored";
    p.level = 12;
    p.moneyTotal = p.money = 40;
    p.compareDate = "03/15/2024 10:00:00";
    p.lang = "de";
    Global::Player made;
    engine::RecordJson::Read(Wait(Parse::Request::Send(p)), made);
    ASSERT_GE(made.objectId.size(), 5u);

    ASSERT_TRUE(w_->StepUntil([&] { return Reloaded(); }, 240)) << "the scene restarts with the record";
    EXPECT_TRUE(Platform::store().HasKey(Global::kIntroKey));
    Global::Player stored = StoredRecord();
    EXPECT_EQ(stored.objectId, made.objectId);
    EXPECT_EQ(stored.nickname, "Restored");
    EXPECT_EQ(stored.level, 12);
    EXPECT_EQ(stored.lang, "de");
    // Level 12 has passed the hints of level 1 and 11, and no later ones.
    for (int done : {1, 7, 8}) EXPECT_TRUE(Tutorial::HasKey(done, "close")) << done;
    for (int open : {2, 3, 4, 5, 6, 9, 10, 11}) EXPECT_FALSE(Tutorial::HasKey(open, "open")) << open;
}

TEST_F(FirstRunOnServer, AnErrorAnswerToTheLookUpLetsTheTutorialGoOn) {
    // A server that refuses the game's key answers the look-up with an error object.
    w_->parse->MasterKey = "not the key";
    ASSERT_TRUE(w_->StepUntil([&] { return w_->global->isTutorialPlayerChecked || Reloaded(); }, 240));
    ASSERT_FALSE(Reloaded()) << "no restart into a profile that does not exist";
    EXPECT_FALSE(Platform::store().HasKey(Global::kIntroKey));
}

TEST_F(FirstRunOnServer, ANewPlayerGetsItsServerRecord) {
    ASSERT_TRUE(w_->StepUntil([&] { return w_->global->isTutorialPlayerChecked; }, 240));
    w_->player().lang = "pl";
    w_->global->TutorialNewPlayer("New Pilot");
    ASSERT_TRUE(w_->StepUntil([&] { return w_->player().objectId.size() >= 5; }, 240));
    Global::Player stored = StoredRecord();
    EXPECT_EQ(stored.objectId, w_->player().objectId);
    EXPECT_NE(stored.objectId, "LOCAL");
    EXPECT_EQ(stored.level, 1);
    EXPECT_EQ(stored.lang, "pl");
    auto server = testing_support::ServerRecordOf(w_->global->_deviceUniqueIdentifier);
    ASSERT_TRUE(server.has_value());
    EXPECT_EQ(server->objectId, stored.objectId);
    EXPECT_EQ(server->nickname, "New Pilot");
}

TEST_F(FirstRunOnServer, ACreationWhoseAnswerIsLostMakesNoSecondRecord) {
    ASSERT_TRUE(w_->StepUntil([&] { return w_->global->isTutorialPlayerChecked; }, 240));
    // The creation reaches the server, which makes the record; its answer is lost.
    platform_test::LoopbackServer cut(platform_test::LoopbackServer::Behaviour::CloseWithoutAnswer);
    const std::string server = w_->parse->ServerIP;
    w_->parse->ServerIP = cut.Url("/parse/classes/Player");
    w_->global->TutorialNewPlayer("Lost Answer");
    w_->parse->ServerIP = server;
    // What the server made of it, sent here as the game sent it: with no identity yet (on
    // a busy machine the lost answer may already have made the record device-only).
    Global::Player sent = w_->player();
    sent.objectId.clear();
    Global::Player made;
    engine::RecordJson::Read(Wait(Parse::Request::Send(sent)), made);
    ASSERT_GE(made.objectId.size(), 5u);

    auto records = [&] {
        auto j = nlohmann::json::parse(
            Wait(Parse::Request::Get("?where={\"deviceId\":\"" + w_->global->_deviceUniqueIdentifier + "\"}")), nullptr,
            false);
        return j.is_object() && j["results"].is_array() ? j["results"].size() : 0u;
    };
    // A device-only record looks again at each save, as play would save it, should a busy
    // server fail an exchange.
    auto has = [&] { return w_->player().objectId.size() >= 5 && w_->player().objectId != "LOCAL"; };
    for (int save = 0; save < 5 && !has(); ++save)
        if (!w_->StepUntil(has, 60)) w_->global->SavePlayer(true);
    ASSERT_TRUE(has());
    EXPECT_EQ(w_->player().objectId, made.objectId);
    EXPECT_EQ(StoredRecord().objectId, made.objectId);
    for (int save = 0; save < 3; ++save) {
        w_->global->SavePlayer(false);
        w_->StepUntil([] { return false; }, 5);
    }
    EXPECT_EQ(records(), 1u);
}

// A configuration naming a server on a port of this machine where nothing listens.
class FirstRunServerDown : public FirstRun {
protected:
    void SetUp() override {
        config_ = std::filesystem::temp_directory_path() / ("floemark-down-" + engine::Device::NewUuid() + ".json");
        testing_support::WriteDownConfig(config_);
        Open(config_);
    }
    void TearDown() override {
        FirstRun::TearDown();
        std::error_code ignored;
        std::filesystem::remove(config_, ignored);
    }
    std::filesystem::path config_;
};

TEST_F(FirstRunServerDown, TheTutorialGoesOnAndTheNewPlayerIsKeptOnTheDevice) {
    ASSERT_TRUE(w_->StepUntil([&] { return w_->global->isTutorialPlayerChecked; }, 240));
    EXPECT_FALSE(Reloaded());
    EXPECT_FALSE(Parse::isInternetAvailable) << "the refused connection clears the flag";
    w_->global->TutorialNewPlayer("Offline Pilot");
    w_->StepUntil([&] { return !w_->player().objectId.empty(); }, 60);
    EXPECT_EQ(w_->player().objectId, "LOCAL");
    Global::Player stored = StoredRecord();
    EXPECT_EQ(stored.objectId, "LOCAL");
    EXPECT_EQ(stored.nickname, "Offline Pilot");
}

}  // namespace
}  // namespace floemark
