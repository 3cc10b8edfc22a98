// The start-up of a returning player against the local Parse Server named by
// $FLOEMARK_TEST_CONFIG (scripts/backend start): which of the device copy and the server
// copy wins, the server's force flag, a server that does not answer in time, a device
// without network, and the version check with the version the server announces.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/platform/Device.h"
#include "engine/platform/LoopbackServer.h"
#include "engine/platform/RecordJson.h"
#include "support/FaultProxy.h"
#include "support/LocalServer.h"
#include "support/ServerDevice.h"

namespace floemark {
namespace {

using engine::Platform;
using testing_support::FaultProxy;
using testing_support::GameTestWorld;

// A device of its own (a fresh data folder) that has a player, over the real services.
class StartupOnServer : public testing_support::ServerDevice {
protected:
    void SetUp() override {
        OpenDevice("floemark-start-");
        if (IsSkipped()) return;
        Platform::store().SetInt(Global::kIntroKey, 1);
        if (Get("?limit=1") == "[]") GTEST_SKIP() << "the local server does not answer: scripts/backend start";
    }

    const std::string& DeviceId() const { return w_->global->_deviceUniqueIdentifier; }
    static std::string Wait(engine::Task<std::string> task) {
        Platform::http().WaitIdle();
        return task.Result();
    }
    static std::string Get(const std::string& query) { return Wait(Parse::Request::Get(query)); }

    // A record of this device in the form the game writes it.
    Global::Player Record(int level, const char* stamp, const char* nickname) const {
        Global::Player p;
        p.deviceId = DeviceId();
        p.nickname = nickname;
        p.level = level;
        p.compareDate = stamp;
        p.lang = "en";
        p.version = engine::Device::versionString();
        return p;
    }
    // Creates `p` on the server as the game does and gives it the new identity.
    void Create(Global::Player& p) {
        p.objectId.clear();
        Global::Player made;
        engine::RecordJson::Read(Wait(Parse::Request::Send(p)), made);
        ASSERT_GE(made.objectId.size(), 5u);
        p.objectId = made.objectId;
    }
    static void Store(const Global::Player& p) {
        Platform::store().SetString(Global::kPlayerSaveKey, engine::RecordJson::Write(p));
    }
    // Every server record of this device.
    std::vector<Global::Player> ServerRecords() const {
        auto j = nlohmann::json::parse(Get("?where={\"deviceId\":\"" + DeviceId() + "\"}"), nullptr, false);
        std::vector<Global::Player> out;
        if (!j.is_object() || !j["results"].is_array()) return out;
        for (auto& r : j["results"]) {
            out.emplace_back();
            engine::RecordJson::Read(r.dump(), out.back());
        }
        return out;
    }
    static Global::Player StoredRecord() {
        Global::Player p;
        engine::RecordJson::Read(Platform::store().GetString(Global::kPlayerSaveKey), p);
        return p;
    }
    // Runs the start-up until the profile is loaded and the game has gone past the ban
    // rule (the save after it has reached the server).
    bool StartUntilLoaded() {
        bool loaded = w_->StepUntil([&] { return w_->global->isLoaded && w_->manager->startFinished; });
        Platform::http().WaitIdle();
        return loaded;
    }
    // Steps until the record has its server identity; a device-only record looks for its
    // server record again at each save, as play would save it, should a busy server fail
    // an exchange.
    bool UntilServerIdentity() {
        auto has = [&] { return w_->player().objectId.size() >= 5 && w_->player().objectId != "LOCAL"; };
        for (int save = 0; save < 5 && !has(); ++save)
            if (!w_->StepUntil(has, 60)) w_->global->SavePlayer(true);
        return has();
    }
};

TEST_F(StartupOnServer, LevelAndStampDecideBetweenTheTwoCopies) {
    struct Case {
        const char* what;
        int deviceLevel;
        const char* deviceStamp;
        int cloudLevel;
        const char* cloudStamp;
        bool cloudWins;
    };
    const Case cases[] = {
        {"a higher cloud level beats a later device stamp", 10, "03/16/2024 10:00:00", 12, "03/15/2024 10:00:00", true},
        {"equal levels and stamps keep the device copy", 12, "03/15/2024 10:00:00", 12, "03/15/2024 10:00:00", false},
        {"a higher device level with an older stamp loses", 15, "03/14/2024 10:00:00", 12, "03/15/2024 10:00:00", true},
        {"a higher device level with a later stamp wins", 15, "03/16/2024 10:00:00", 12, "03/15/2024 10:00:00", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        Global::Player cloud = Record(c.cloudLevel, c.cloudStamp, "Cloud");
        Create(cloud);
        Global::Player device = Record(c.deviceLevel, c.deviceStamp, "Device");
        device.objectId = cloud.objectId;
        Store(device);

        ASSERT_TRUE(StartUntilLoaded());
        const Global::Player& now = w_->player();
        EXPECT_EQ(now.nickname, c.cloudWins ? "Cloud" : "Device");
        EXPECT_EQ(now.level, c.cloudWins ? c.cloudLevel : c.deviceLevel);
        EXPECT_EQ(now.objectId, cloud.objectId);
        // The winner is on the device and, after the start-up's save, on the server.
        EXPECT_EQ(StoredRecord().nickname, now.nickname);
        auto server = ServerRecords();
        ASSERT_EQ(server.size(), 1u);
        EXPECT_EQ(server[0].nickname, now.nickname);
        EXPECT_EQ(server[0].level, now.level);
    }
}

TEST_F(StartupOnServer, TheServersForceFlagWinsWithALowerLevelAndIsClearedEverywhere) {
    Global::Player cloud = Record(12, "03/15/2024 10:00:00", "Device");
    Create(cloud);
    // Changed on the server's side: a lower level, a gift, and the flag.
    std::string changed = "{\"level\":5,\"moneyExtra\":250,\"forceCloudUpdate\":true}";
    auto r = Platform::http().Put(Parse::Instance->ServerIP + "/" + cloud.objectId,
                                  testing_support::MasterHeaders(Parse::Instance->AppKey, Parse::Instance->MasterKey),
                                  changed);
    Platform::http().WaitIdle();
    ASSERT_EQ(r.Result().status, 200) << r.Result().body;
    Global::Player device = Record(12, "03/16/2024 10:00:00", "Device");
    device.objectId = cloud.objectId;
    Store(device);

    ASSERT_TRUE(StartUntilLoaded());
    EXPECT_EQ(w_->player().level, 5);
    EXPECT_EQ(w_->player().moneyExtra, 250);
    EXPECT_FALSE(w_->player().forceCloudUpdate);
    EXPECT_FALSE(StoredRecord().forceCloudUpdate);
    auto server = ServerRecords();
    ASSERT_EQ(server.size(), 1u);
    EXPECT_FALSE(server[0].forceCloudUpdate);
    EXPECT_EQ(server[0].level, 5);
}

TEST_F(StartupOnServer, WithoutNetworkOnlyTheDeviceCopyIsRead) {
    Global::Player cloud = Record(30, "03/17/2024 10:00:00", "Cloud");
    Create(cloud);
    Global::Player device = Record(3, "03/15/2024 10:00:00", "Device");
    device.objectId = cloud.objectId;
    Store(device);
    Platform::device().SetNetworkForcedOff(true);

    ASSERT_TRUE(StartUntilLoaded());
    EXPECT_EQ(w_->player().nickname, "Device");
    EXPECT_EQ(w_->player().objectId, cloud.objectId);
    EXPECT_FALSE(Parse::isInternetAvailable);
    Parse::isInternetAvailable = true;
    auto server = ServerRecords();
    ASSERT_EQ(server.size(), 1u);
    EXPECT_EQ(server[0].nickname, "Cloud") << "nothing was sent";
}

// A port that takes connections and never answers: a server too busy to reply.
struct SilentPort : testing_support::LoopbackPort {
    SilentPort() : LoopbackPort(true) {}
};

TEST_F(StartupOnServer, NoAnswerWithinThreeSecondsKeepsTheStoredRecordAndFindsItsServerRecordAgain) {
    Global::Player device = Record(8, "03/15/2024 10:00:00", "Patient");
    Create(device);
    Store(device);
    const std::string server = Parse::Instance->ServerIP;

    // The look-ups go to a server that keeps silent: the start's, and the one the device-only
    // record's creation makes first, so nothing the real server answers can overtake the
    // store between two frames. The requests' own time limit is set far off, so what
    // decides is the start's three seconds of game time however slowly a busy machine runs
    // the frames.
    SilentPort silent;
    Platform::http().SetTimeout(std::chrono::seconds(60));
    Parse::Instance->ServerIP = silent.Url("/parse/classes/Player");
    w_->Step();
    // Nearly three seconds: still waiting, nothing decided.
    w_->Step(178);
    EXPECT_TRUE(w_->player().objectId.empty());
    w_->Step(4);
    // The stored record, as a device-only one whose creation is under way.
    EXPECT_EQ(w_->player().nickname, "Patient");
    EXPECT_EQ(StoredRecord().objectId, "LOCAL");
    // Both look-ups have reached the silent server, which then hangs up without an answer
    // (on a busy machine the frames can run ahead of the connections, and a refused one
    // would count as no network).
    ASSERT_TRUE(silent.TakeCaller());
    ASSERT_TRUE(silent.TakeCaller());
    Parse::Instance->ServerIP = server;
    silent.Close();
    Platform::http().SetTimeout(engine::Http::kDefaultTimeout);

    // The device-only record looks for its server record before making one, and finds it.
    ASSERT_TRUE(StartUntilLoaded());
    ASSERT_TRUE(UntilServerIdentity());
    EXPECT_EQ(w_->player().objectId, device.objectId);
    EXPECT_EQ(StoredRecord().objectId, device.objectId);
    EXPECT_EQ(w_->player().level, 8);
    EXPECT_EQ(ServerRecords().size(), 1u) << "no second record for the device";
}

TEST_F(StartupOnServer, ALookUpAnsweredWithoutTheDevicesRecordDoesNotHoldTheStart) {
    struct Case {
        const char* what;
        FaultProxy::Fault fault;
        bool onServer;
    };
    const Case cases[] = {
        {"no record on the server", FaultProxy::Fault::None, false},
        {"the server's internal error", FaultProxy::Fault::ServerError, true},
        {"a web page", FaultProxy::Fault::Html, true},
        {"another device's record", FaultProxy::Fault::OtherDevice, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A stranger of its own each time: the server keeps one record per device.
        const std::string stranger = engine::Device::NewUuid();
        TearDown();
        SetUp();
        Global::Player device = Record(7, "03/15/2024 10:00:00", "Quick");
        if (c.onServer) Create(device);
        else device.objectId = "gone12345";
        Store(device);
        Global::Player theirs = Record(30, "03/15/2024 10:00:00", "Stranger");
        theirs.deviceId = stranger;
        Create(theirs);
        FaultProxy proxy(
            std::stoi(Parse::Instance->ServerIP.substr(Parse::Instance->ServerIP.find("127.0.0.1:") + 10)));
        proxy.AnswerFor(stranger);
        proxy.Spoil(c.fault, 1);
        const std::string through = [&] {
            std::string url = Parse::Instance->ServerIP;
            const auto port = url.find("127.0.0.1:") + 10;
            return url.substr(0, port) + std::to_string(proxy.port()) + url.substr(url.find('/', port));
        }();
        Parse::Instance->ServerIP = through;
        // Well within the three seconds the server is given.
        ASSERT_TRUE(w_->StepUntil([&] { return w_->global->isLoaded; }, 30)) << "the start waited";
        EXPECT_EQ(w_->player().nickname, "Quick");
        EXPECT_EQ(w_->player().level, 7);
        EXPECT_EQ(w_->player().deviceId, DeviceId());
    }
}

TEST_F(StartupOnServer, AServerCopyBeingMadeDoesNotHoldTheStart) {
    Global::Player device = Record(8, "03/15/2024 10:00:00", "Patient");
    device.objectId = "LOCAL";
    Store(device);
    // Every request of the players' class goes to a server that keeps silent, far past
    // the start's three seconds of game time.
    SilentPort silent;
    Platform::http().SetTimeout(std::chrono::seconds(60));
    Parse::Instance->ServerIP = silent.Url("/parse/classes/Player");
    w_->Step(200);
    // The stored record is played while its server copy is asked for.
    EXPECT_TRUE(w_->global->isLoaded);
    EXPECT_EQ(w_->player().nickname, "Patient");
    EXPECT_EQ(StoredRecord().objectId, "LOCAL");
    // What is played meanwhile is kept on the device.
    w_->player().level = 9;
    w_->global->SavePlayer(false);
    EXPECT_EQ(StoredRecord().level, 9);
    EXPECT_EQ(StoredRecord().objectId, "LOCAL");
    silent.Close();
    Platform::http().SetTimeout(engine::Http::kDefaultTimeout);
}

TEST_F(StartupOnServer, AnUnreadableIdentifierFileKeepsTheDevicesPlaceOnTheServer) {
    const std::string id = DeviceId();
    Global::Player device = Record(9, "03/15/2024 10:00:00", "Known");
    Create(device);
    Store(device);
    // The game closes; its identifier file is unreadable at the next start.
    w_.reset();
    std::ofstream(dir_ / engine::Device::kIdFile, std::ios::trunc) << "\x7f garbled";
    ::testing::internal::CaptureStderr();
    w_ = std::make_unique<GameTestWorld>(true, &options_);
    ::testing::internal::GetCapturedStderr();

    EXPECT_EQ(DeviceId(), id) << "the identifier the stored profile names";
    ASSERT_TRUE(StartUntilLoaded());
    ASSERT_TRUE(UntilServerIdentity());
    EXPECT_EQ(w_->player().objectId, device.objectId);
    EXPECT_EQ(w_->player().deviceId, id);
    EXPECT_EQ(w_->player().level, 9);
    EXPECT_EQ(ServerRecords().size(), 1u) << "one server record for the player";
    std::ifstream file(dir_ / engine::Device::kIdFile);
    std::string kept;
    file >> kept;
    EXPECT_EQ(kept, id) << "and the file holds it again";
}

TEST_F(StartupOnServer, ASecondRecordForADeviceIsRefusedAndTheDeviceLoadsItsOneRecordWithoutWaiting) {
    // What a start with a silent server would leave behind, an old record and a newer one,
    // cannot be made: the server keeps one record per device.
    Global::Player old = Record(8, "03/15/2024 10:00:00", "Old");
    Create(old);
    Global::Player latest = Record(9, "03/16/2024 10:00:00", "Latest");
    latest.objectId.clear();
    Global::Player made;
    engine::RecordJson::Read(Wait(Parse::Request::Send(latest)), made);
    EXPECT_TRUE(made.objectId.empty()) << "refused";
    latest.objectId = old.objectId;
    Store(latest);

    w_->StepUntil([&] { return w_->global->isLoaded; }, 120);
    ASSERT_TRUE(w_->global->isLoaded) << "loaded within two seconds, without the three-second fallback";
    EXPECT_EQ(w_->player().objectId, old.objectId);
    EXPECT_EQ(w_->player().nickname, "Latest") << "the device copy, at the higher level";
    ASSERT_TRUE(StartUntilLoaded());
    EXPECT_EQ(ServerRecords().size(), 1u);
}

TEST_F(StartupOnServer, AProfileBroughtFromAnotherDeviceBecomesThisDevicesRecord) {
    // A copied store: the record of another device, with that device's server record.
    Global::Player other = Record(6, "03/15/2024 10:00:00", "Moved");
    other.deviceId = "another device " + engine::Device::NewUuid();
    Create(other);
    Store(other);

    ASSERT_TRUE(StartUntilLoaded());
    const std::string made = w_->player().objectId;
    EXPECT_NE(made, other.objectId);
    EXPECT_EQ(w_->player().deviceId, DeviceId());
    auto mine = ServerRecords();
    ASSERT_EQ(mine.size(), 1u);
    EXPECT_EQ(mine[0].objectId, made);
    EXPECT_EQ(mine[0].level, 6);

    // The next start finds it at once and makes no other.
    w_.reset();
    w_ = std::make_unique<GameTestWorld>(true, &options_);
    w_->StepUntil([&] { return w_->global->isLoaded; }, 120);
    ASSERT_TRUE(w_->global->isLoaded);
    EXPECT_EQ(w_->player().objectId, made);
    ASSERT_TRUE(StartUntilLoaded());
    EXPECT_EQ(ServerRecords().size(), 1u);
}

TEST_F(StartupOnServer, AFieldOfTheWrongTypeOnTheServerLeavesTheRestOfTheRecordAndItsGift) {
    Global::Player cloud = Record(12, "03/16/2024 10:00:00", "Cloud");
    Create(cloud);
    // A gift written on the server's side as a number with a fraction.
    auto r = Platform::http().Put(Parse::Instance->ServerIP + "/" + cloud.objectId,
                                  testing_support::MasterHeaders(Parse::Instance->AppKey, Parse::Instance->MasterKey),
                                  "{\"moneyExtra\":250.5}");
    Platform::http().WaitIdle();
    ASSERT_EQ(r.Result().status, 200) << r.Result().body;
    Global::Player device = Record(10, "03/15/2024 10:00:00", "Device");
    device.objectId = cloud.objectId;
    Store(device);

    w_->StepUntil([&] { return w_->global->isLoaded; }, 120);
    ASSERT_TRUE(w_->global->isLoaded) << "the server's copy, without the three-second fallback";
    ASSERT_TRUE(StartUntilLoaded());
    EXPECT_EQ(w_->player().objectId, cloud.objectId);
    EXPECT_EQ(w_->player().nickname, "Cloud");
    EXPECT_EQ(w_->player().moneyExtra, 250);
    EXPECT_EQ(ServerRecords().size(), 1u);
}

TEST_F(StartupOnServer, AnUnreadableStoredRecordTakesTheServersCopyOrStartsAfreshOnTheDevice) {
    const char* damaged = R"({"objectId":"abcdefghij","nickname":"Dev)";
    for (bool onServer : {true, false}) {
        SCOPED_TRACE(onServer ? "the server has the device's record" : "the server has none");
        TearDown();
        SetUp();
        Global::Player cloud = Record(12, "03/16/2024 10:00:00", "Cloud");
        if (onServer) Create(cloud);
        Platform::store().SetString(Global::kPlayerSaveKey, damaged);

        ASSERT_TRUE(StartUntilLoaded());
        EXPECT_EQ(Platform::store().GetString(Global::kDamagedSaveKey), onServer ? "" : damaged);
        if (!onServer) {
            // A fresh record without a name, which the server does not take: the game plays
            // on the device's copy and makes no server record.
            for (int save = 0; save < 3; ++save) {
                w_->global->SavePlayer(true);
                w_->Step(60);
            }
            EXPECT_EQ(w_->player().level, 1);
            EXPECT_EQ(StoredRecord().objectId, "LOCAL");
            EXPECT_TRUE(ServerRecords().empty());
            continue;
        }
        ASSERT_TRUE(UntilServerIdentity());
        auto server = ServerRecords();
        ASSERT_EQ(server.size(), 1u);
        EXPECT_EQ(w_->player().objectId, server[0].objectId);
        EXPECT_EQ(StoredRecord().objectId, server[0].objectId);
        EXPECT_EQ(w_->player().level, 12);
    }
}

TEST_F(StartupOnServer, AWinningServerCopyThatFailsItsSecondFetchLeavesTheDeviceCopy) {
    Global::Player cloud = Record(12, "03/16/2024 10:00:00", "Cloud");
    Create(cloud);
    Global::Player device = Record(10, "03/15/2024 10:00:00", "Device");
    device.objectId = cloud.objectId;
    Store(device);

    // The first fetch reaches the server; then the server fails every request.
    platform_test::LoopbackServer failing(platform_test::LoopbackServer::Behaviour::Answer, 500,
                                          R"({"code":1,"error":"Internal server error."})");
    w_->Step();
    Parse::Instance->ServerIP = failing.Url("/parse/classes/Player");
    w_->StepUntil([&] { return w_->global->isLoaded; }, 120);
    ASSERT_TRUE(w_->global->isLoaded);
    ASSERT_TRUE(StartUntilLoaded());
    EXPECT_GE(failing.requests().size(), 1u) << "the second fetch was made";
    EXPECT_EQ(w_->player().objectId, cloud.objectId);
    EXPECT_EQ(w_->player().nickname, "Device");
    EXPECT_EQ(w_->player().level, 10);
}

TEST_F(StartupOnServer, TheVersionTheServerAnnouncesStopsAnOlderBuild) {
    std::string answer = Wait(Parse::GetVersion());
    auto j = nlohmann::json::parse(answer, nullptr, false);
    ASSERT_TRUE(j.is_object() && j["version"].is_string()) << answer;
    const std::optional<int> announced = std::stoi(j["version"].get<std::string>());
    struct Case {
        int own;
        bool starts;
    };
    for (Case c : {Case{*announced, true}, Case{*announced + 1, true}, Case{*announced - 1, false}}) {
        SCOPED_TRACE(c.own);
        TearDown();
        SetUp();
        Global::Player device = Record(4, "03/15/2024 10:00:00", "Versions");
        Create(device);
        Store(device);
        engine::GameObject& window = w_->world.scene.CreateObject("WindowUpdateGame");
        window.SetActive(false);
        w_->manager->windowUpdateGame = &window;
        Manager::ownVersionForTests = c.own;
        w_->StepUntil([&] { return w_->manager->isUpdated || window.activeSelf(); }, 240);
        w_->Step(2);
        Manager::ownVersionForTests.reset();
        const Manager& m = *w_->manager;
        EXPECT_EQ(m.isUpdated, c.starts);
        EXPECT_EQ(m.startFinished, c.starts);
        EXPECT_EQ(window.activeSelf(), !c.starts);
        EXPECT_EQ(Platform::store().GetInt("version"), *announced) << "the announced version is kept";
    }
}

}  // namespace
}  // namespace floemark
