// The profile's server copy through the game's own REST client, against the local Parse
// Server named by $FLOEMARK_TEST_CONFIG (skipped with the reason when it is not running).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/platform/Device.h"
#include "engine/platform/Invariant.h"
#include "engine/platform/RecordJson.h"
#include "support/ServerDevice.h"

namespace floemark {
namespace {

using engine::Platform;
using testing_support::GameTestWorld;

class ProfileSync : public testing_support::ServerDevice {
protected:
    void SetUp() override {
        OpenDevice("floemark-sync-");
        if (IsSkipped()) return;
        w_->Step();  // the REST client reads the reachability
        if (!Parse::isInternetAvailable) GTEST_SKIP() << "the local server is not reachable";
    }
    // The server's copy of this device's record, if it has exactly one.
    std::optional<Global::Player> ServerCopy() {
        auto task = Parse::Request::Get("?where={\"deviceId\":\"" + w_->global->_deviceUniqueIdentifier + "\"}");
        Platform::http().WaitIdle();
        std::string answer = task.Result();
        if (Parse::IsEmptyAnswer(answer)) return std::nullopt;
        Global::Player p;
        Parse::FromParseResponseToJson(answer, p);
        if (p.objectId.empty()) return std::nullopt;
        return p;
    }
};

TEST_F(ProfileSync, ADeviceOnlyRecordGetsAServerCopyAtItsNextSave) {
    Global::Player& p = w_->player();
    p.objectId = "LOCAL";
    p.nickname = "Local Pilot";
    p.level = 4;
    w_->global->SavePlayer(true);     // a device-only save still starts the creation
    EXPECT_TRUE(p.objectId.empty());  // saves wait while the creation is under way
    ASSERT_TRUE(w_->StepUntil([&] { return p.objectId.size() >= 5; }));
    auto server = ServerCopy();
    ASSERT_TRUE(server.has_value());
    EXPECT_EQ(server->objectId, p.objectId);
    EXPECT_EQ(server->level, 4);
    EXPECT_EQ(server->nickname, "Local Pilot");
    // The device copy now names the server's record.
    EXPECT_NE(Platform::store().GetString("playerSave").find(p.objectId), std::string::npos);
}

TEST_F(ProfileSync, ACloudSaveSendsTheNewStampWhileTheDeviceKeepsTheOldOne) {
    Global::Player& p = w_->player();
    p.objectId = "LOCAL";
    p.nickname = "Stamp Pilot";
    w_->global->SavePlayer(true);
    ASSERT_TRUE(w_->StepUntil([&] { return p.objectId.size() >= 5; }));
    p.compareDate = "01/02/2020 03:04:05";
    p.money = p.moneyTotal = 77;
    w_->global->SavePlayer(false);
    Platform::http().WaitIdle();
    auto server = ServerCopy();
    ASSERT_TRUE(server.has_value());
    EXPECT_EQ(server->money, 77);
    EXPECT_EQ(server->compareDate, p.compareDate);
    EXPECT_NE(server->compareDate, "01/02/2020 03:04:05");
    EXPECT_NE(Platform::store().GetString("playerSave").find("01/02/2020 03:04:05"), std::string::npos);
}

TEST_F(ProfileSync, AnErrorStatusComesBackAsItsBodyNotAsEmpty) {
    auto task = Parse::Request::Get("/noSuchObjectHere");
    Platform::http().WaitIdle();
    EXPECT_NE(task.Result(), "[]");
    EXPECT_NE(task.Result().find("101"), std::string::npos) << task.Result();  // object not found
    EXPECT_TRUE(Parse::isInternetAvailable);
}

TEST_F(ProfileSync, ARefusedConnectionClearsTheFlagAndLaterRequestsSendNothing) {
    // A port nobody listens on, on this machine.
    w_->parse->ServerIP = "http://127.0.0.1:9/parse/classes/Player";
    auto first = Parse::Request::Get("?limit=1");
    Platform::http().WaitIdle();
    EXPECT_EQ(first.Result(), "[]");
    EXPECT_FALSE(Parse::isInternetAvailable);
    // Answered at once, without a worker.
    auto second = Parse::Request::Send(w_->player());
    EXPECT_TRUE(second.Ready());
    EXPECT_EQ(second.Result(), "[]");
    // A device-only record is not retried while the flag is down.
    w_->player().objectId = "LOCAL";
    w_->global->SavePlayer(true);
    EXPECT_EQ(w_->player().objectId, "LOCAL");
}

}  // namespace
}  // namespace floemark
