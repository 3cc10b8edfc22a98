// A device whose store takes no writes: the player is told on screen, plays on, and once
// the store takes writes again the note goes and nothing played meanwhile is lost.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "app/sim/Autopilot.h"
#include "app/sim/ScreenCommands.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Platform.h"
#include "engine/platform/TempDir.h"
#include "engine/ui/Text.h"
#include "game/localisation/Language.h"
#include "game/profile/Global.h"
#include "game/tutorial/Tutorial.h"
#include "support/FirstRunPlayer.h"
#include "support/LocalServer.h"

namespace floemark {
namespace {

// Plays one profile through three starts of the game in a single data folder, with the store file
// made immutable between the first and second. The first start saves a profile, the second plays a
// mission while writes fail, and the third shows what reached the disk. Start, TearDown and the
// test share the folder and the one running game, which has to be closed before another opens the
// same store.
class UnkeptProgress : public ::testing::Test {
protected:
    void Start() {
        game_.reset();
        engine::Application::ResetQuit();
        game_ = std::make_unique<testing_support::FirstRunPlayer>(noServer_, &dir_.path(), 11);
    }
    // Also runs after a skip or a failed assertion. An immutable file cannot be deleted, so the
    // flag has to come off before the folder is removed.
    void TearDown() override {
        game_.reset();
        engine::Application::ResetQuit();
        std::system(("chattr -i '" + Store() + "' 2>/dev/null").c_str());
    }
    std::string Store() const { return (dir_ / engine::Platform::kStoreFile).string(); }
    bool NoteShown() {
        engine::GameObject* note = game_->Named("StoreNotice");
        return note && note->activeInHierarchy();
    }

    platform_test::TempDir dir_;
    // Built from dir_, so it must stay declared below it.
    const std::string noServer_ = (dir_ / "no-server.json").string();
    std::unique_ptr<testing_support::FirstRunPlayer> game_;
};

TEST_F(UnkeptProgress, ThePlayerIsToldOnScreenAndTheMissionIsKeptOnceTheStoreTakesWritesAgain) {
    Start();
    {
        const auto file = dir_ / "profile.json";
        std::ofstream(file) << testing_support::DeviceProfile("Keeper", 5, 0);
        ASSERT_EQ(RestoreProfile(file.string()), std::nullopt);
        // With tutorials 1 to 11 marked done, the later starts go to the menu as for a returning
        // player.
        for (int n = 1; n <= 11; ++n) Tutorial::SetDone(n);
    }
    ASSERT_EQ(game_->Play("wait menu 30\n"), "");
    EXPECT_FALSE(NoteShown());
    game_.reset();
    // The immutable flag stops even root from writing, which plain permissions would not. A
    // non-zero exit skips the test.
    if (std::system(("chattr +i '" + Store() + "' 2>/dev/null").c_str()) != 0)
        GTEST_SKIP() << "this file system has no immutable files";

    Start();
    ASSERT_EQ(game_->Play("wait menu 30\n"), "");
    EXPECT_TRUE(NoteShown()) << "the start's save was not kept";
    EXPECT_EQ(game_->Named("StoreNotice")->GetComponentInChildren<engine::Text>()->text(),
              Language::Text("info_notsaved"));
    Autopilot::Options o;
    o.missions = 1;
    const AutopilotReport r = Autopilot(game_->driver(), o).Run();
    ASSERT_TRUE(r.stuck.empty()) << r.Json().dump();
    // Taken while the store is still frozen; the third start must read this same level back.
    const int level = Global::Instance->player->level;
    EXPECT_GT(level, 5) << r.Json().dump();
    EXPECT_TRUE(NoteShown());

    ASSERT_EQ(std::system(("chattr -i '" + Store() + "'").c_str()), 0);
    ASSERT_EQ(game_->Play("seconds 6\n"), "");
    EXPECT_FALSE(NoteShown()) << "the held writes went to the disk";

    Start();
    ASSERT_EQ(game_->Play("wait menu 30\n"), "");
    EXPECT_EQ(Global::Instance->player->level, level);
    EXPECT_FALSE(NoteShown());
}

}  // namespace
}  // namespace floemark
