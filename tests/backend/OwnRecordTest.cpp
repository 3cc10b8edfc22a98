// Which server record a device takes as its own, against the local Parse Server named by
// $FLOEMARK_TEST_CONFIG: a look-up answered with another player's record (a wrong cache,
// a misrouted balancer, a proxy on the way) is no answer, and a name never decides what
// an answer holds, whatever brackets, braces, commas or quotes it carries.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/platform/Device.h"
#include "engine/platform/RecordJson.h"
#include "support/FaultProxy.h"
#include "support/LocalServer.h"
#include "support/ServerDevice.h"

namespace floemark {
namespace {

using engine::Platform;
using testing_support::FaultProxy;

// Turns a task into a plain value: the platform's client is run until nothing is outstanding, and
// only then is the result read. It suits tasks whose requests go out through Platform::http().
std::string Wait(engine::Task<std::string> task) {
    Platform::http().WaitIdle();
    return task.Result();
}

int PortOf(const std::string& url) {
    const auto host = url.find("127.0.0.1:");
    return host == std::string::npos ? 0 : std::stoi(url.substr(host + 10));
}

// `url` with its port replaced by `port`.
std::string Through(const std::string& url, int port) {
    const auto host = url.find("127.0.0.1:") + 10;
    return url.substr(0, host) + std::to_string(port) + url.substr(url.find('/', host));
}

class OwnRecord : public testing_support::ServerDevice {
protected:
    void SetUp() override {
        OpenDevice("floemark-own-");
        // A skip inside OpenDevice leaves only that function, so it has to be asked about here
        // before the server is tried.
        if (IsSkipped()) return;
        if (Wait(Parse::Request::Get("?limit=1")) == "[]") GTEST_SKIP() << "the local server does not answer";
    }
    const std::string& DeviceId() const { return w_->global->_deviceUniqueIdentifier; }

    // A record on the server for `deviceId`, made as the game makes one; its identity.
    static std::string Create(const std::string& deviceId, const std::string& nickname, int level) {
        Global::Player p;
        p.deviceId = deviceId;
        p.nickname = nickname;
        p.level = level;
        // Nothing is spent, so both sums agree: level 12 gives 120, the amount the returning
        // player's own record holds below.
        p.money = p.moneyTotal = 10 * level;
        p.compareDate = "03/15/2024 10:00:00";
        p.lang = "en";
        Global::Player made;
        // The answer is read into a fresh record, so the identity returned is the server's.
        // Callers check that it has at least 5 characters before they rely on it.
        engine::RecordJson::Read(Wait(Parse::Request::Send(p)), made);
        return made.objectId;
    }
    // The server's record `objectId`, read directly.
    static nlohmann::json ServerRecord(const std::string& objectId) {
        // The last argument turns exceptions off: text that is not JSON gives a discarded value
        // instead of a throw.
        return nlohmann::json::parse(Wait(Parse::Request::Get("/" + objectId)), nullptr, false);
    }
    // Reads the device's storage and not the running game, so it also works after a reload and
    // shows what a restart would find.
    static Global::Player StoredRecord() {
        Global::Player p;
        engine::RecordJson::Read(Platform::store().GetString(Global::kPlayerSaveKey), p);
        return p;
    }
    // The game's requests go through `proxy` from now on.
    void UseProxy(const FaultProxy& proxy) {
        // Both addresses move together, so statistics requests pass the proxy as well. Records the
        // test needs are created before this call and so reach the server directly.
        w_->parse->ServerIP = Through(w_->parse->ServerIP, proxy.port());
        w_->parse->ServerIPStatistic = Through(w_->parse->ServerIPStatistic, proxy.port());
    }
    // The wait conditions ask this first, so w_->global is not looked at once the instance is
    // gone.
    bool Reloaded() const { return Global::Instance == nullptr; }
};

TEST_F(OwnRecord, ANewInstallRestoresItsRecordWhateverTheNameHolds) {
    // Every name here passes the name window's rule; none may steer what the answer says.
    const std::vector<std::string> names = {"AceXY",    "Ace[]", "[[]]", "Ace{1}", "{{{", "Ace,B", "\"objectId\":\"x\"",
                                            "A ] } ,[{"};
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        // The fixture has already set up one device, so each round first takes that down. Every
        // name then meets a new installation with nothing stored from the round before.
        TearDown();
        SetUp();
        // The record has to be on the server before the world is stepped, so that the game's first
        // look-up can find it.
        const std::string id = Create(DeviceId(), name, 12);
        ASSERT_GE(id.size(), 5u);
        // Either outcome ends the wait, so a look-up that finds nothing fails at the next
        // assertion instead of using up all 240 steps.
        ASSERT_TRUE(w_->StepUntil([&] { return Reloaded() || w_->global->isTutorialPlayerChecked; }, 240));
        ASSERT_TRUE(Reloaded()) << "the record is restored and the game starts again with it";
        const Global::Player stored = StoredRecord();
        EXPECT_EQ(stored.objectId, id);
        EXPECT_EQ(stored.nickname, name);
        EXPECT_EQ(stored.level, 12);
        // Counted on the server by device: restoring must reuse the record made above, not create
        // another.
        EXPECT_EQ(
            testing_support::ServerRecordsOf(engine::GameConfig::Load(options_.configPath), stored.deviceId).size(), 1u)
            << "no second record";
    }
}

TEST_F(OwnRecord, TheFirstRunTakesNoOtherDevicesRecordAndMakesItsOwn) {
    const std::string other = engine::Device::NewUuid();
    const std::string theirs = Create(other, "Stranger", 40);
    ASSERT_GE(theirs.size(), 5u);
    // The port is taken from the address still in use, so the proxy must be built before UseProxy
    // changes that address.
    FaultProxy proxy(PortOf(w_->parse->ServerIP));
    proxy.AnswerFor(other);
    proxy.Spoil(FaultProxy::Fault::OtherDevice, 1);
    UseProxy(proxy);

    // The tutorial check completing without a reload is the sign that the look-up ended and no
    // record was restored.
    ASSERT_TRUE(w_->StepUntil([&] { return Reloaded() || w_->global->isTutorialPlayerChecked; }, 240));
    ASSERT_FALSE(Reloaded()) << "another player's record is not restored";
    EXPECT_NE(w_->player().objectId, theirs);
    EXPECT_EQ(w_->player().deviceId, DeviceId());
    EXPECT_NE(w_->player().level, 40);

    w_->global->TutorialNewPlayer("Newcomer");
    // The identity arrives only with the server's answer to the new record, some steps after the
    // name is given.
    ASSERT_TRUE(w_->StepUntil([&] { return w_->player().objectId.size() >= 5; }, 240));
    EXPECT_NE(w_->player().objectId, theirs);
    EXPECT_EQ(StoredRecord().deviceId, DeviceId());
    EXPECT_EQ(StoredRecord().nickname, "Newcomer");
    // The empty default makes a missing nickname fail the comparison.
    EXPECT_EQ(ServerRecord(theirs).value("nickname", ""), "Stranger") << "their record is untouched";
}

TEST_F(OwnRecord, AReturningPlayerAnsweredWithAnotherPlayersRecordPlaysOnItsOwnAndWritesNothingToTheirs) {
    const std::string other = engine::Device::NewUuid();
    const std::string theirs = Create(other, "Stranger", 40);
    const std::string mine = Create(DeviceId(), "Owner", 12);
    ASSERT_GE(theirs.size(), 5u);
    ASSERT_GE(mine.size(), 5u);
    Global::Player device;
    // The same values Create sent for this device, now with the server's identity, so device and
    // server agree before play starts.
    device.objectId = mine;
    device.deviceId = DeviceId();
    device.nickname = "Owner";
    device.level = 12;
    device.money = device.moneyTotal = 120;
    device.compareDate = "03/15/2024 10:00:00";
    device.lang = "en";
    // Stored before the world takes its first step, so the game begins with a saved player instead
    // of a new one.
    Platform::store().SetString(Global::kPlayerSaveKey, engine::RecordJson::Write(device));
    Platform::store().SetInt(Global::kIntroKey, 1);
    // Taken before the proxy is in the way. Parse Server renews updatedAt on each save, so an
    // equal value later rules out even a write that left the other fields as they were.
    const nlohmann::json before = ServerRecord(theirs);

    FaultProxy proxy(PortOf(w_->parse->ServerIP));
    proxy.AnswerFor(other);
    proxy.Spoil(FaultProxy::Fault::OtherDevice, 1);
    UseProxy(proxy);

    ASSERT_TRUE(w_->StepUntil([&] { return w_->global->isLoaded && w_->manager->startFinished; }, 600));
    EXPECT_EQ(w_->player().nickname, "Owner");
    EXPECT_EQ(w_->player().level, 12);
    EXPECT_EQ(w_->player().deviceId, DeviceId());
    EXPECT_NE(w_->player().objectId, theirs);
    // Play goes on and saves, to the device and toward the server.
    w_->player().level = 13;
    w_->global->SavePlayer(false);
    // The condition never holds, so this simply runs 30 steps and gives the save time to be sent
    // before the client is waited for.
    w_->StepUntil([] { return false; }, 30);
    Platform::http().WaitIdle();
    EXPECT_EQ(StoredRecord().level, 13);
    EXPECT_EQ(StoredRecord().deviceId, DeviceId());
    EXPECT_NE(StoredRecord().objectId, theirs);
    const nlohmann::json after = ServerRecord(theirs);
    EXPECT_EQ(after.value("updatedAt", ""), before.value("updatedAt", "")) << "nothing was written to their record";
    EXPECT_EQ(after.value("nickname", ""), "Stranger");
    EXPECT_EQ(testing_support::ServerRecordsOf(engine::GameConfig::Load(options_.configPath), DeviceId()).size(), 1u)
        << "the device made no second record of its own";
}

}  // namespace
}  // namespace floemark
