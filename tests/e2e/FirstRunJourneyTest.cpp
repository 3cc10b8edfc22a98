// A new device's first run from the first frame to the menu, played through floemark-sim's
// commands by a scripted player, against the local Parse Server named by
// $FLOEMARK_TEST_CONFIG (scripts/backend start; the whole run is also played offline
// without it); and a new device whose identifier already has a server record, which
// skips the first run.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "engine/platform/GameConfig.h"
#include "engine/platform/Http.h"
#include "engine/platform/Invariant.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Platform.h"
#include "engine/ui/CanvasGroup.h"
#include "game/backend/Parse.h"
#include "game/localisation/Language.h"
#include "game/tutorial/Tutorial.h"
#include "support/FirstRunPlayer.h"
#include "support/LocalServer.h"

namespace floemark {
namespace {

using engine::Platform;
using testing_support::FirstRunPlayer;

using testing_support::ServerConfigPath;
using testing_support::ServerRecordOf;

TEST(FirstRunJourney, ANewPlayerPlaysItThroughAndLandsInTheMenuWithAProfileOfTheTypedName) {
    const std::string config = ServerConfigPath();
    FirstRunPlayer p(config);
    const std::string script = std::string(FirstRunPlayer::kToPolicy) + std::string(FirstRunPlayer::kToName) +
                               FirstRunPlayer::GiveName("Ada Floe") + std::string(FirstRunPlayer::kToLesson) +
                               std::string(FirstRunPlayer::kLesson) + std::string(FirstRunPlayer::kAsteroidRun) +
                               std::string(FirstRunPlayer::kFuelRunToMenu);
    ASSERT_EQ(p.Play(script), "");
    if (!config.empty() && !Parse::isInternetAvailable) GTEST_SKIP() << "the local server is not reachable";

    // The restarted game: the menu with the new profile.
    Manager& m = p.manager();
    Global& g = p.global();
    EXPECT_TRUE(m.startFinished);
    EXPECT_FALSE(m.isLanguageSelected) << "the first run did not start again";
    EXPECT_TRUE(g.isLoaded);
    EXPECT_TRUE(Platform::store().HasKey(Global::kIntroKey));
    EXPECT_EQ(g.player->nickname, "Ada Floe");
    EXPECT_EQ(g.player->level, 1);
    EXPECT_EQ(g.player->lang, "en");
    EXPECT_EQ(g.player->money, 0);
    EXPECT_FALSE(g.player->isBanned);
    if (config.empty()) {
        EXPECT_EQ(g.player->objectId, "LOCAL") << "offline the profile stays on the device";
        return;
    }
    ASSERT_GE(g.player->objectId.size(), 5u);
    EXPECT_NE(g.player->objectId, "LOCAL");
    auto server = ServerRecordOf(g._deviceUniqueIdentifier);
    ASSERT_TRUE(server.has_value());
    EXPECT_EQ(server->objectId, g.player->objectId);
    EXPECT_EQ(server->nickname, "Ada Floe");
    EXPECT_EQ(server->level, 1);
}

TEST(FirstRunJourney, ANewDeviceWithAServerRecordSkipsTheFirstRunAndLandsInTheMenuWithIt) {
    const std::string config = ServerConfigPath();
    if (config.empty()) GTEST_SKIP() << "FLOEMARK_TEST_CONFIG names no server: scripts/backend start first";
    FirstRunPlayer p(config);
    // Before the first frame: this device's record, made on the server as another install
    // of the game would have.
    Global::Player earlier;
    earlier.deviceId = p.global()._deviceUniqueIdentifier;
    earlier.nickname = "Returning Pilot";
    earlier.lang = "de";
    earlier.level = 12;
    earlier.moneyTotal = 500;
    earlier.moneySpent = 200;
    earlier.money = 300;
    earlier.compareDate = engine::Invariant::NowStamp();
    earlier.version = "1";
    auto sent = Parse::Request::Send(earlier);
    Platform::http().WaitIdle();
    if (Parse::IsEmptyAnswer(sent.Result())) GTEST_SKIP() << "the local server is not reachable";
    auto made = ServerRecordOf(earlier.deviceId);
    ASSERT_TRUE(made.has_value()) << sent.Result();

    ASSERT_EQ(p.Play("wait menu 60\n"), "");
    Manager& m = p.manager();
    Global& g = p.global();
    EXPECT_TRUE(Platform::store().HasKey(Global::kIntroKey));
    EXPECT_FALSE(m.isLanguageSelected);
    EXPECT_FALSE(m.tutorial_CanvasSelectLanguage->gameObject().activeSelf());
    EXPECT_EQ(g.player->objectId, made->objectId);
    EXPECT_EQ(g.player->nickname, "Returning Pilot");
    EXPECT_EQ(g.player->level, 12);
    EXPECT_EQ(g.player->money, 300);
    EXPECT_FALSE(g.player->isBanned);
    EXPECT_EQ(Language::Text("policy_accept"), "Akzeptieren") << "the record's language";
    // The hints the level has passed are done.
    EXPECT_TRUE(Tutorial::HasKey(1, "close"));
    EXPECT_TRUE(Tutorial::HasKey(8, "close"));
    EXPECT_FALSE(Tutorial::HasKey(2, "close"));
}

}  // namespace
}  // namespace floemark
