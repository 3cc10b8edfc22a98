// Records that do not fit the game, from the device's store or a restored backup: every
// field read that can be read, arrays brought to the game's size, values clamped to what
// the game counts in, and the flows that index or add to them kept sound.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Platform.h"
#include "engine/platform/RecordJson.h"
#include "game/flow/GameRun.h"
#include "game/progression/Ads.h"
#include "game/progression/Spaceship.h"
#include "game/tutorial/Tutorial.h"
#include "support/GameTestWorld.h"

namespace floemark {
namespace {

using engine::Platform;
using flowtest::GameRun;
using flowtest::Profile;

// Each case puts its extra fields into a stored profile, loads it and checks the player that
// results. Four things are pinned down: array length, the range of each element, the range of
// single numbers, and the handling of a wrong type.
TEST(RecordBounds, ReadingKeepsWhatFitsAndBringsTheRestWithinTheGamesRanges) {
    struct Case {
        const char* fields;
        void (*expect)(const Global::Player&);
    };
    const Case cases[] = {
        {R"("boosters":[5],"shipUnlocked":[0])",
         [](const Global::Player& p) {
             // Missing elements are filled with zeros up to four, so code that indexes a booster
             // or a ship finds its slot.
             EXPECT_EQ(p.boosters, (std::vector<int>{5, 0, 0, 0}));
             EXPECT_EQ(p.shipUnlocked, (std::vector<int>{0, 0, 0, 0}));
         }},
        {R"("boosters":[],"shipUnlocked":[1,2,-1,1,1,1])",
         [](const Global::Player& p) {
             EXPECT_EQ(p.boosters, (std::vector<int>{0, 0, 0, 0}));
             // Flags are clamped to 0 or 1 before the surplus is dropped: 1, 2, -1, 1 becomes 1,
             // 1, 0, 1, and the last two entries go.
             EXPECT_EQ(p.shipUnlocked, (std::vector<int>{1, 1, 0, 1}));
         }},
        {R"("boosters":[1,2,3,4,5,6],"shipSelected":99)",
         [](const Global::Player& p) {
             EXPECT_EQ(p.boosters, (std::vector<int>{1, 2, 3, 4}));
             // There are five ships, numbered 0 to 4, so 99 ends at the last index and the -3 of
             // the next case at the first.
             EXPECT_EQ(p.shipSelected, 4);
         }},
        {R"("boosters":[2147483647,-5,"x",3],"shipSelected":-3,"watchedAds":2147483647)",
         [](const Global::Player& p) {
             // The text element "x" reads as 0 and keeps its place, so the 3 after it stays the
             // fourth booster and does not move up.
             EXPECT_EQ(p.boosters, (std::vector<int>{kMaxCount, 0, 0, 3}));
             EXPECT_EQ(p.shipSelected, 0);
             EXPECT_EQ(p.watchedAds, kMaxCount);
         }},
        {R"("level":2147483647,"levelendless":1e300,"moneyExtra":-40)",
         [](const Global::Player& p) {
             EXPECT_EQ(p.level, kMaxLevel);
             EXPECT_EQ(p.levelendless, kMaxDistance);
             EXPECT_EQ(p.moneyExtra, 0);
         }},
        // A field of the wrong type keeps its value; a fraction is cut to the whole number.
        {R"("moneyExtra":250.5,"level":"12","isBanned":1)",
         [](const Global::Player& p) {
             EXPECT_EQ(p.moneyExtra, 250);
             EXPECT_EQ(p.level, 3);
             EXPECT_FALSE(p.isBanned);
             EXPECT_EQ(p.nickname, "Pilot");
         }},
        {R"("nickname":"A\u001b[2Jce\r\n\u0007\u0000\u0085!")",
         [](const Global::Player& p) { EXPECT_EQ(p.nickname, "A[2Jce!"); }},
    };
    for (const Case& c : cases) {
        testing_support::GameTestWorld w;
        // Both the player in memory and the stored profile start from level 3, which is the value
        // expected when the level field holds the text "12".
        w.player().level = 3;
        Platform::store().SetString(Global::kPlayerSaveKey, Profile(3, 10, c.fields));
        w.global->LoadPlayerLocal(w.player());
        SCOPED_TRACE(c.fields);
        EXPECT_EQ(w.player().objectId, "LOCAL");
        EXPECT_EQ(w.player().money, 10);
        c.expect(w.player());
    }
}

TEST(RecordBounds, ARecordWithShortArraysBuysItsShipAndKeepsIt) {
    // The stored array has one entry, but lock 2 writes index 1. The purchase works because
    // loading has already widened the array to four, and the 20000 coins are exactly the price, so
    // money ends at 0.
    GameRun run(Profile(100, 20000, R"("shipUnlocked":[0])"));
    run.ToMenu();
    ASSERT_EQ(run.Run("window WindowSpaceships"), std::nullopt);
    ASSERT_EQ(run.Run("wait window:WindowSpaceships 3"), std::nullopt);
    ASSERT_EQ(run.Run("tap SpaceshipLock2"), std::nullopt);
    ASSERT_EQ(run.Run("wait window:WindowBuySpaceship 3"), std::nullopt);
    ASSERT_EQ(run.Run("tap ButtonBuySpaceshipYes"), std::nullopt);
    ASSERT_TRUE(run.Until([&] { return run.Stored().money == 0; }, 3));
    EXPECT_EQ(run.Stored().shipUnlocked, (std::vector<int>{0, 1, 0, 0}));
    EXPECT_EQ(run.player().shipUnlocked, (std::vector<int>{0, 1, 0, 0}));
}

TEST(RecordBounds, TheMissionWindowGivesItsBoosterGiftsToShortOrEmptyStocks) {
    struct Case {
        int level;
        const char* boosters;
        std::vector<int> after;
    };
    const Case cases[] = {
        {30, R"("boosters":[])", {3, 3, 0, 0}},
        {50, R"("boosters":[1,2])", {4, 5, 3, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.boosters);
        GameRun run(Profile(c.level, 0, c.boosters), 1, /*hintsSeen=*/false);
        run.ToMenu();
        run.OpenMission();
        // Each gift comes with its hint: the player confirms them one by one.
        for (int hint = 0; hint < 5 && Tutorial::AHintWaitsForConfirmation(); ++hint) {
            ASSERT_EQ(run.Run("wait tap-to-continue 30"), std::nullopt);
            ASSERT_EQ(run.Run("tap-screen"), std::nullopt);
        }
        EXPECT_FALSE(Tutorial::AHintWaitsForConfirmation());
        EXPECT_EQ(run.player().boosters, c.after);
        EXPECT_EQ(run.Stored().boosters, c.after);
    }
}

TEST(RecordBounds, CoinsAndAdvertsNearTheLimitAddUpWithoutOverflow) {
    {
        // Counters that cannot add up in int32: the ban rule sees that they do not agree.
        GameRun run(R"({"objectId":"LOCAL","level":5,"money":2147483647,"moneyTotal":2147483647,"moneySpent":-1})");
        // Total minus spent is 2147483647 + 1 = 2147483648, one more than the stored money, and
        // that mismatch is what gets the player banned.
        ASSERT_TRUE(run.Until([&] { return run.manager().startFinished; }, 10));
        EXPECT_TRUE(run.player().isBanned);
        EXPECT_EQ(run.player().bannedReason, "Money hack");
    }
    // A fortune: a reward stops at the limit with both counters raised alike, a price is
    // still taken, and the count on screen gets there.
    GameRun run(Profile(5, INT_MAX - 10));
    run.ToMenu();
    // Only 10 of the 500 coins fit below INT_MAX. Money and moneyTotal must both stop there, or
    // money would no longer equal moneyTotal minus moneySpent.
    run.manager().AddMoney(500);
    ASSERT_TRUE(run.Until([&] { return run.Stored().money == INT_MAX; }, 3));
    EXPECT_EQ(run.player().moneyTotal, INT_MAX);
    EXPECT_EQ(run.manager().moneyText->text(), "2 147 483 647");
    run.manager().TakeMoney(1);
    ASSERT_TRUE(run.Until([&] { return run.Stored().money == INT_MAX - 1; }, 3));
    EXPECT_EQ(run.player().moneySpent, 1);
    // The advert count is clamped to kMaxCount before the 200 is added, so the sum cannot
    // overflow.
    EXPECT_EQ(Ads::Reward(INT_MAX), kMaxCount + 200);
}

TEST(RecordBounds, ASmallRewardOnAFortuneIsCountedToTheEnd) {
    // Floats near 100'000'000 are 8 apart, so 100'000'010 has no exact float. The count on screen
    // must still end on that very number, both in the text and in the store.
    GameRun run(Profile(5, 100'000'000));
    run.ToMenu();
    run.manager().AddMoney(10);
    ASSERT_TRUE(run.Until([&] { return run.Stored().money == 100'000'010; }, 3));
    EXPECT_EQ(run.manager().moneyText->text(), "100 000 010");
}

}  // namespace
}  // namespace floemark

namespace floemark {
namespace {

TEST(StoredRecord, AStartWithoutAReadableStoredRecordGoesOnAsADeviceOnlyOne) {
    struct Case {
        const char* what;
        std::optional<std::string> stored;
        int level;       // of the record the start goes on with
        bool keptAside;  // the text kept under its own key and the player told
    };
    // "42" is valid JSON but no record, so it counts as damaged like the broken texts and the
    // start falls back to level 1. A record without a usable identity is still readable: its level
    // 12 is kept and it becomes "LOCAL".
    const Case cases[] = {
        {"truncated", R"({"objectId":"LOCAL","nickname":"Pilot","level":12,"mon)", 1, true},
        {"not JSON", "Floemark save", 1, true},
        {"an integer", "42", 1, true},
        {"missing", std::nullopt, 1, false},
        {"without an identity", R"({"objectId":"","nickname":"Pilot","level":12})", 12, false},
        {"with a short identity", R"({"objectId":"abc","nickname":"Pilot","level":12})", 12, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameRun run(Profile(3));
        engine::KeyValueStore& store = Platform::store();
        // The stored text is replaced after the run is built but before its first frames, because
        // the start reads the record during the wait below.
        if (c.stored) store.SetString(Global::kPlayerSaveKey, *c.stored);
        else store.DeleteKey(Global::kPlayerSaveKey);
        ASSERT_EQ(run.Run("wait doors-open 30"), std::nullopt);
        ASSERT_TRUE(run.Until([&] { return run.manager().startFinished; }, 5));
        EXPECT_EQ(run.player().objectId, "LOCAL");
        EXPECT_EQ(run.player().level, c.level);
        EXPECT_EQ(run.Stored().level, c.level);
        // The damaged text must be kept unchanged, character for character. The optional is read
        // only when keptAside is set, which is false for the missing record that has no text.
        EXPECT_EQ(store.GetString(Global::kDamagedSaveKey), c.keptAside ? *c.stored : "");
        auto* info = run.manager().windowInformation->GetComponent<WindowInfo>();
        // Run gives nullopt on success, so for the cases without damage the wait has to time out,
        // which proves that no message appears.
        EXPECT_EQ(run.Run("wait window:WindowInformation 2") == std::nullopt, c.keptAside);
        if (c.keptAside) {
            EXPECT_EQ(info->infoText->text(), Language::Text("info_profiledamaged"));
        }
    }
}

}  // namespace
}  // namespace floemark
