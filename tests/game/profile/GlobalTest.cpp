// The profile holder: the record's text, saving with its stamp rule, loading and
// validation, the centred row and the loading routine.
#include <gtest/gtest.h>

#include "engine/platform/Invariant.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Platform.h"
#include "engine/platform/RecordJson.h"
#include "support/GameTestWorld.h"
#include "support/LocalServer.h"

namespace floemark {
namespace {

using engine::Platform;
using testing_support::GameTestWorld;

// The comparison is of the whole text, so a renamed, reordered, added or dropped key fails it, and
// so does a change in how a number is written: levelendless must come out as 0.0 while level is a
// plain 0.
TEST(Global, ANewRecordHasItsDefaultsAndTwentyKeysInOrder) {
    GameTestWorld w;
    Global::Player& p = w.player();
    EXPECT_EQ(p.lang, "en");
    EXPECT_EQ(p.deviceId, Platform::device().uniqueIdentifier());
    EXPECT_EQ(p.boosters, (std::vector<int>{0, 0, 0, 0}));
    // The identifier depends on the machine, so a fixed word replaces it before the exact
    // comparison.
    p.deviceId = "dev";
    EXPECT_EQ(engine::RecordJson::Write(p),
              R"({"objectId":"","compareDate":"","nickname":"","deviceId":"dev","money":0,"moneyTotal":0,)"
              R"("moneySpent":0,"level":0,"levelendless":0.0,"boosters":[0,0,0,0],"lang":"en","shipSelected":0,)"
              R"("shipUnlocked":[0,0,0,0],"isBanned":false,"bannedReason":"","forceCloudUpdate":false,)"
              R"("watchedAds":0,"boughtPremium":0,"moneyExtra":0,"version":""})");
}

// A save writes the record first and renews compareDate afterwards, so the store lags one stamp
// behind memory. Here the first save stores the 2020 stamp and leaves firstStamp in the record;
// the second stores firstStamp.
TEST(Global, TheStoredTextCarriesThePreviousSavesStamp) {
    GameTestWorld w;
    Parse::isInternetAvailable = false;
    Global::Player& p = w.player();
    p.objectId = "abcdef";
    p.compareDate = "01/01/2020 00:00:00";
    w.global->SavePlayer(true);
    // Copied now because the next save replaces the stamp in the record.
    std::string firstStamp = p.compareDate;
    EXPECT_NE(firstStamp, "01/01/2020 00:00:00");
    EXPECT_NE(Platform::store().GetString("playerSave").find("01/01/2020 00:00:00"), std::string::npos);
    w.global->SavePlayer(true);
    EXPECT_NE(Platform::store().GetString("playerSave").find(firstStamp), std::string::npos);
    EXPECT_TRUE(engine::Invariant::ParseStamp(p.compareDate).has_value());
}

TEST(Global, ARecordWithoutAUsableIdentityIsNeverSaved) {
    // Ids of zero, three and four characters are all refused. A refused save must leave
    // compareDate alone too, or the record would carry a stamp for a save that never happened.
    for (const char* id : {"", "LOC", "abcd"}) {
        GameTestWorld w;
        w.player().objectId = id;
        w.player().compareDate = "kept";
        w.global->SavePlayer(false);
        EXPECT_FALSE(Platform::store().HasKey("playerSave")) << id;
        EXPECT_EQ(w.player().compareDate, "kept") << id;
    }
}

TEST(Global, LoadingValidatesAndOverwritesOnlyThePresentFields) {
    GameTestWorld w;
    // The stored text has no watchedAds, so the 7 survives only if loading reads into the existing
    // record instead of replacing it.
    w.player().watchedAds = 7;
    // Each bad value is corrected by itself: level 0 rises to 1, money -5 to 0, and the first
    // booster -1 to 0 while 2, 3 and 4 stay.
    Platform::store().SetString("playerSave", R"({"objectId":"server1","level":0,"money":-5,"boosters":[-1,2,3,4]})");
    w.global->LoadPlayerLocal(w.player());
    EXPECT_EQ(w.player().level, 1);
    EXPECT_EQ(w.player().money, 0);
    EXPECT_EQ(w.player().watchedAds, 7);
    EXPECT_EQ(w.player().boosters, (std::vector<int>{0, 2, 3, 4}));
    EXPECT_EQ(w.player().objectId, "server1");
}

// Validation would raise level 0 to 1, so a level still at 0 shows that it did not run.
TEST(Global, NothingStoredLeavesTheTargetUnvalidated) {
    GameTestWorld w;
    w.global->LoadPlayerLocal(w.player());
    EXPECT_EQ(w.player().level, 0);
}

// Items stand one spacing apart around x = 0: four at 10 run -15, -5, 5, 15, and three at 54 run
// -54, 0, 54. Each keeps its own y and has z set to 0.
TEST(Global, SetMiddlePosCentresOneToFourAndLeavesFive) {
    GameTestWorld w;
    std::vector<engine::Transform*> row;
    for (int i = 0; i < 5; ++i) {
        auto& o = w.world.scene.CreateObject("o");
        // Nonzero x and z make any move visible, and a different y for each object shows that
        // heights are kept.
        o.transform().SetLocalPosition({9, static_cast<float>(i + 3), 4});
        row.push_back(&o.transform());
    }
    Global::SetMiddlePos(row, 10);
    // Checked before the call with four, which moves this same object.
    EXPECT_EQ(row[4]->localPosition(), engine::Vector3(9, 7, 4));
    Global::SetMiddlePos({row[0]}, 10);
    EXPECT_EQ(row[0]->localPosition(), engine::Vector3(0, 3, 0));
    Global::SetMiddlePos({row[1], row[2], row[3], row[4]}, 10);
    EXPECT_EQ(row[1]->localPosition(), engine::Vector3(-15, 4, 0));
    EXPECT_EQ(row[4]->localPosition(), engine::Vector3(15, 4, 0));
    Global::SetMiddlePos({row[0], row[1], row[2]}, 54);
    EXPECT_EQ(row[0]->localPosition().x, -54);
    EXPECT_EQ(row[2]->localPosition(), engine::Vector3(54, 3, 0));
}

// The routine waits across frames until the record has an id, then sets isLoaded and writes the
// version.
TEST(Global, TheLoadingRoutineMarksTheProfileLoadedOnce) {
    GameTestWorld w;
    w.Step(3);
    EXPECT_FALSE(w.global->isLoaded);
    w.player().objectId = "abcdef";
    w.Step();
    EXPECT_TRUE(w.global->isLoaded);
    EXPECT_EQ(w.player().version, engine::Device::versionString());
    // A second pass of the routine would overwrite this text with the device's version.
    w.player().version = "changed later";
    w.player().objectId = "other";
    w.Step(2);
    EXPECT_EQ(w.player().version, "changed later");
}

}  // namespace
}  // namespace floemark

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace floemark {
namespace {

TEST(Global, ANewPlayerIsKeptOnTheDeviceBeforeTheServerAnswers) {
    testing_support::LoopbackPort silent(true);  // takes connections, never answers
    // A new identifier in the name keeps runs from sharing a stored profile.
    std::filesystem::path dir = std::filesystem::temp_directory_path() / ("floemark-new-" + engine::Device::NewUuid());
    engine::PlatformOptions options{dir, {}, true};
    {
        testing_support::GameTestWorld w(true, &options);
        engine::GameConfig c;
        c.playersUrl = "http://127.0.0.1:" + std::to_string(silent.port()) + "/parse/classes/Player";
        c.statisticsUrl = "http://127.0.0.1:" + std::to_string(silent.port()) + "/parse/classes/Statistics";
        // Set before the player is created, so that requests go to the silent port.
        w.parse->ServerIP = c.playersUrl;
        Parse::isInternetAvailable = true;
        w.global->TutorialNewPlayer("Nova");
        // The server has not answered; a reload now would find this record.
        Global::Player stored;
        // No frame is stepped after TutorialNewPlayer, so the record must have been stored within
        // that call.
        ASSERT_TRUE(engine::RecordJson::Read(Platform::store().GetString("playerSave"), stored));
        EXPECT_EQ(stored.objectId, "LOCAL");
        EXPECT_EQ(stored.nickname, "Nova");
        // A fresh record has level 0, so the 1 comes from the stored text.
        EXPECT_EQ(stored.level, 1);
    }
    // The world is gone by now, so nothing of it still uses the directory; the error code keeps a
    // failed removal from throwing.
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
}

}  // namespace
}  // namespace floemark
