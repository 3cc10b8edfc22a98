// A device whose store takes no writes: the player is told on screen, plays on, and once
// the store takes writes again the note goes and nothing played meanwhile is lost.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/sim/Autopilot.h"
#include "app/sim/ScreenCommands.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/platform/FullDiskVfs.h"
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

// Runs the game several times over one data folder, with no server, and checks what each run finds
// of the run before. A test first stores a known profile through a running game, then makes the
// store refuse writes, plays one mission under that trouble, lifts it while the game still runs,
// and starts once more to read back what reached the disk. The folder is the link between the
// runs, so a result seen after the last start came from the store, not from memory.
class UnkeptProgress : public ::testing::Test {
protected:
    // The running game is destroyed before the next one is built, so two never have the store open
    // together. The quit flag belongs to the whole process and is cleared in between.
    void Start() {
        game_.reset();
        engine::Application::ResetQuit();
        game_ = std::make_unique<testing_support::FirstRunPlayer>(noServer_, &dir_.path(), 11);
    }
    // Runs after a skip or a failed assertion too, when the test has not lifted the flag itself.
    // An immutable file cannot be deleted, so the flag must go before the folder does.
    void TearDown() override {
        game_.reset();
        engine::Application::ResetQuit();
        std::system(("chattr -i '" + Store() + "' 2>/dev/null").c_str());
    }
    std::string Store() const { return (dir_ / engine::Platform::kStoreFile).string(); }
    // A missing object counts as not shown; needs a running game.
    bool NoteShown() {
        engine::GameObject* note = game_->Named("StoreNotice");
        return note && note->activeInHierarchy();
    }

    platform_test::TempDir dir_;
    // The named file is never created, which leaves the game without a server. Its path is built
    // from dir_, so dir_ has to be declared first.
    const std::string noServer_ = (dir_ / "no-server.json").string();
    std::unique_ptr<testing_support::FirstRunPlayer> game_;
};

TEST_F(UnkeptProgress, ThePlayerIsToldOnScreenAndTheMissionIsKeptOnceTheStoreTakesWritesAgain) {
    Start();
    {
        const auto file = dir_ / "profile.json";
        std::ofstream(file) << testing_support::DeviceProfile("Keeper", 5, 0);
        ASSERT_EQ(RestoreProfile(file.string()), std::nullopt);
        // With the tutorials marked done, the next start leads to the menu.
        for (int n = 1; n <= 11; ++n) Tutorial::SetDone(n);
    }
    ASSERT_EQ(game_->Play("wait menu 30\n"), "");
    EXPECT_FALSE(NoteShown());
    game_.reset();
    // The immutable flag stops writes even by root, which permission bits would not. Setting it
    // takes privileges and a file system that supports it.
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
    // Held for the last start: the level won while nothing could be written.
    const int level = Global::Instance->player->level;
    EXPECT_GT(level, 5) << r.Json().dump();
    EXPECT_TRUE(NoteShown());

    // Lifted under the running game, which gets six seconds to write what it held back.
    ASSERT_EQ(std::system(("chattr -i '" + Store() + "'").c_str()), 0);
    ASSERT_EQ(game_->Play("seconds 6\n"), "");
    EXPECT_FALSE(NoteShown()) << "the held writes went to the disk";

    Start();
    ASSERT_EQ(game_->Play("wait menu 30\n"), "");
    EXPECT_EQ(Global::Instance->player->level, level);
    EXPECT_FALSE(NoteShown());
}

// The store as the device leaves it before a start, or as it becomes during play; false
// when this machine cannot make it so.
struct StoreTrouble {
    // Becomes part of the test's name, so it must be unique and made of letters, digits or
    // underscores.
    const char* name;
    bool atStart;  // else once the menu is reached
    // The store still keeps what is written (the note stays away).
    bool stillKept;
    // Returning false skips the test.
    bool (*make)(const std::string& store, platform_test::FullDiskVfs& disk);
    void (*undo)(const std::string& store, platform_test::FullDiskVfs& disk);
};
// Lets a failure show the case's name instead of the struct's raw bytes.
void PrintTo(const StoreTrouble& t, std::ostream* os) { *os << t.name; }

bool Chattr(const char* how, const std::string& file) {
    return std::system(("chattr " + std::string(how) + " '" + file + "' 2>/dev/null").c_str()) == 0;
}

class TroubledStore : public UnkeptProgress, public ::testing::WithParamInterface<StoreTrouble> {
protected:
    // The base ends the game first; then the flag that one case puts on the -shm file is cleared
    // as well.
    void TearDown() override {
        UnkeptProgress::TearDown();
        Chattr("-i", Store() + "-shm");
    }
    // Every store the game opens goes through it; it outlives them (the game ends in
    // TearDown).
    platform_test::FullDiskVfs disk{false};
};

TEST_P(TroubledStore, TheStoredProfileIsPlayedAndKeptWithTheNoteShownWhileItCannotBeWritten) {
    const StoreTrouble& trouble = GetParam();
    Start();
    {
        const auto file = dir_ / "profile.json";
        std::ofstream(file) << testing_support::DeviceProfile("Keeper", 12, 3000);
        ASSERT_EQ(RestoreProfile(file.string()), std::nullopt);
        for (int n = 1; n <= 11; ++n) Tutorial::SetDone(n);
    }
    ASSERT_EQ(game_->Play("wait menu 30\n"), "");
    game_.reset();
    // Made while no game is running, so the next start meets it at once; the other kind waits
    // until the menu is reached.
    if (trouble.atStart && !trouble.make(Store(), disk)) GTEST_SKIP() << "this machine cannot make " << trouble.name;

    Start();
    ASSERT_EQ(game_->Play("wait menu 30\n"), "") << "the stored profile starts, not a first run";
    EXPECT_EQ(Global::Instance->player->level, 12);
    EXPECT_EQ(Global::Instance->player->money, 3000);
    EXPECT_EQ(Global::Instance->player->nickname, "Keeper");
    if (!trouble.atStart && !trouble.make(Store(), disk)) GTEST_SKIP() << "this machine cannot make " << trouble.name;
    Autopilot::Options o;
    o.missions = 1;
    const AutopilotReport r = Autopilot(game_->driver(), o).Run();
    ASSERT_TRUE(r.stuck.empty()) << r.Json().dump();
    const int level = Global::Instance->player->level;
    const int money = Global::Instance->player->money;
    EXPECT_GT(level, 12) << r.Json().dump();
    EXPECT_EQ(NoteShown(), !trouble.stillKept) << "the player is told when progress is not kept";

    trouble.undo(Store(), disk);
    ASSERT_EQ(game_->Play("seconds 6\n"), "");
    EXPECT_FALSE(NoteShown()) << "the held writes went to the disk";

    Start();
    ASSERT_EQ(game_->Play("wait menu 30\n"), "");
    EXPECT_EQ(Global::Instance->player->level, level);
    EXPECT_EQ(Global::Instance->player->money, money);
    EXPECT_EQ(Global::Instance->player->nickname, "Keeper");
    // A store that only refused writes must not have been set aside as damaged.
    for (const auto& e : std::filesystem::directory_iterator(dir_.path()))
        EXPECT_EQ(e.path().filename().string().find(".damaged-"), std::string::npos) << e.path();
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, TroubledStore,
    ::testing::Values(
        StoreTrouble{"FullDiskAtTheStart", true, false,
                     [](const std::string&, platform_test::FullDiskVfs& disk) { return disk.SetFull(true), true; },
                     [](const std::string&, platform_test::FullDiskVfs& disk) { disk.SetFull(false); }},
        StoreTrouble{"ImmutableInRollbackJournalModeAtTheStart", true, false,
                     [](const std::string& store, platform_test::FullDiskVfs&) {
                         // The journal mode is stored in the database file, so the change outlasts
                         // this connection. It must be made before the flag is set, as it writes
                         // to the file.
                         sqlite3* db = nullptr;
                         sqlite3_open(store.c_str(), &db);
                         const bool rollback =
                             sqlite3_exec(db, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr) == SQLITE_OK;
                         sqlite3_close(db);
                         return rollback && Chattr("+i", store);
                     },
                     [](const std::string& store, platform_test::FullDiskVfs&) { Chattr("-i", store); }},
        // Its index then lives in the game's own memory, and the store goes on writing.
        StoreTrouble{"SharedMemoryMadeImmutableDuringPlay", false, true,
                     [](const std::string& store, platform_test::FullDiskVfs&) { return Chattr("+i", store + "-shm"); },
                     [](const std::string& store, platform_test::FullDiskVfs&) { Chattr("-i", store + "-shm"); }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace floemark
