// Mission preparation: the length from the level, the mission drawn from a generator
// seeded with the level, the before-start window's texts and layout, the bonus coins, the
// level hints with their booster gifts, and the booster buttons' covers.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "game/flow/GameRun.h"
#include "game/progression/BonusGlobal.h"
#include "game/tutorial/Tutorial.h"

namespace floemark {
namespace {

using flowtest::GameRun;
using flowtest::Profile;

// A copy of what was drawn, so that it can be compared after the manager has moved on to another
// mission. `enabled` and `values` share their index: 0 to 2 are gems, 3 is the ice. The default
// comparison covers all three members.
struct Mission {
    int environment;
    std::vector<bool> enabled;
    std::vector<int> values;
    bool operator==(const Mission&) const = default;
};

// Prepares the mission of `level` afresh, as the first opening of its window does.
Mission Prepare(GameRun& run, int level) {
    Manager& m = run.manager();
    run.player().level = level;
    // With the flag still set, the window would keep the mission drawn before and ignore the new
    // level.
    m._isRequirementsGenerated = false;
    // The same call closes a window that is already open. The mission is drawn either way, so
    // tests can prepare many levels in a row without running frames in between.
    m.OpenWindowBeforeStart();
    return {EnvironmentIndex(m.environmentType), m._reqEnabled, m.reqValues};
}

struct Preparation : ::testing::Test {
    // The level given here matters little, as Prepare overwrites it before each draw.
    GameRun run{Profile(1)};
    void SetUp() override { run.ToMenu(); }
};

TEST_F(Preparation, TheWindowShowsTheLevelAndTheDistanceWithDigitGroups) {
    Prepare(run, 10);
    EXPECT_EQ(run.manager().wbsLevel->text(), "Level 10");
    EXPECT_EQ(run.manager().wbsKilometers->text(), "35 355 km");
    EXPECT_EQ(run.manager().targetKilometers, 35355);
}

TEST_F(Preparation, ALevelAlwaysPresentsTheSameMissionAlsoInAnotherScene) {
    const int levels[] = {12, 27, 33, 58, 90, 143};
    std::vector<Mission> first;
    // All levels are drawn once before any is drawn again. Each repeat thus follows a different
    // mission than the first time, and a draw that depended on its predecessor would differ.
    for (int level : levels) first.push_back(Prepare(run, level));
    for (size_t i = 0; i < std::size(levels); ++i) EXPECT_EQ(Prepare(run, levels[i]), first[i]) << levels[i];
    // Another device, another day: a new scene and a new process-wide generator seed.
    GameRun other(Profile(1), 99);
    other.ToMenu();
    for (size_t i = 0; i < std::size(levels); ++i) EXPECT_EQ(Prepare(other, levels[i]), first[i]) << levels[i];
}

TEST_F(Preparation, ReopeningTheWindowKeepsTheDrawnMission) {
    Manager& m = run.manager();
    const Mission drawn = Prepare(run, 40);
    m.reqValues[0] = 0;  // as if a gem had been taken meanwhile
    // Even a changed level does not cause a new draw while the flag is set. The zero written above
    // would be overwritten if one took place.
    run.player().level = 41;
    m.OpenWindowBeforeStart();
    EXPECT_EQ(m.reqValues[0], 0) << "drawn once per mission, until the docking clears the flag";
    EXPECT_EQ(m._reqEnabled, drawn.enabled);
}

TEST_F(Preparation, LevelTenAsksOnlyForTwoOrThreeBlueGemsAndShowsTheNormalNote) {
    Manager& m = run.manager();
    Mission ten = Prepare(run, 10);
    EXPECT_EQ(ten.enabled, (std::vector<bool>{true, false, false, false}));
    // The upper limit for gems is the whole part of sqrt(2 * level), minus 1. For level 10 that is
    // sqrt(20) = 4.47, so 4 - 1 = 3, and the lower limit is 2.
    EXPECT_TRUE(ten.values[0] == 2 || ten.values[0] == 3) << ten.values[0];
    // The displayed counter starts equal to the real one; they part only during flight, when a gem
    // is taken before its icon arrives.
    EXPECT_EQ(ten.values[0], m.reqValuesFake[0]);
    EXPECT_EQ(ten.environment, 0);
    EXPECT_EQ(m.environment_textInfo->text(), "Environment type - Normal");
    EXPECT_EQ(m.environment_imageWindowBg->color(), engine::Color(0.8f, 0.8f, 0.8f, 1));
    EXPECT_TRUE(m.reqContent->activeSelf());
    EXPECT_TRUE(m.reqObject[0]->activeSelf());
    EXPECT_FALSE(m.reqObject[1]->activeSelf());
    EXPECT_EQ(GameRun::TextOf(m.reqObject[0]), std::to_string(ten.values[0]));
    // Kept as the height with requirements, to compare with the window of level 9 below.
    const float tall = m.windowBeforeStart->GetComponent<WindowsSystem>()->windowSize.y;

    // Below level 10: nothing to collect, no note, the short layout.
    ASSERT_EQ(run.Run("wait window:WindowBeforeStart 3"), std::nullopt);
    run.manager().OpenWindowBeforeStart();  // closes it
    run.Frames(60);
    Mission nine = Prepare(run, 9);
    EXPECT_EQ(nine.enabled, (std::vector<bool>(4, false)));
    EXPECT_EQ(nine.environment, 0);
    EXPECT_EQ(m.environment_textInfo->text(), "");
    EXPECT_FALSE(m.reqContent->activeSelf());
    EXPECT_LT(m.windowBeforeStart->GetComponent<WindowsSystem>()->windowSize.y, tall);
}

TEST_F(Preparation, HotAndColdComeFromLevelTwelveEachAboutOneLevelInSix) {
    // Level 11 is the last one that is certain to be normal.
    EXPECT_EQ(Prepare(run, 11).environment, 0);
    std::map<int, int> seen;
    // 300 levels at one in six give about 50 of each kind, and the band from 20 to 80 leaves room
    // for chance. The draw is seeded by the level, so the counts are the same on every run.
    for (int level = 12; level < 312; ++level) ++seen[Prepare(run, level).environment];
    EXPECT_EQ(seen.size(), 3u);
    for (int type : {1, 2}) EXPECT_TRUE(seen[type] > 20 && seen[type] < 80) << type << ": " << seen[type];
    EXPECT_EQ(run.manager().environment_textInfo->text().empty(), false);
}

TEST_F(Preparation, TheIceRequirementIsAtMostFortyUpToLevelThirtyFourAndUpToNinetyAfter) {
    int iceBelow = 0, above40 = 0, iceAbove = 0;
    for (int level = 11; level <= 34; ++level) {
        Mission m = Prepare(run, level);
        // Not every level asks for ice, so the others are skipped and the hits are counted. The
        // checks on the counters at the end make sure the loops have tested something.
        if (!m.enabled[3]) continue;
        ++iceBelow;
        EXPECT_TRUE(m.values[3] >= 10 && m.values[3] <= 40) << level << ": " << m.values[3];
        EXPECT_EQ(GameRun::TextOf(run.manager().reqObject[3]), ">" + std::to_string(m.values[3]) + "%");
    }
    for (int level = 35; level <= 200; ++level) {
        Mission m = Prepare(run, level);
        for (int j = 0; j < 3; ++j)
            if (m.enabled[static_cast<size_t>(j)]) {
                // The same limit as for level 10, growing slowly: level 35 gives sqrt(70) = 8.37,
                // so 8 - 1 = 7, and level 50 gives sqrt(100) = 10, so 9.
                int top = static_cast<int>(std::sqrt(2.0 * level)) - 1;
                EXPECT_TRUE(m.values[static_cast<size_t>(j)] >= 2 && m.values[static_cast<size_t>(j)] <= top) << level;
            }
        if (!m.enabled[3]) continue;
        ++iceAbove;
        EXPECT_TRUE(m.values[3] >= 10 && m.values[3] <= 90) << level << ": " << m.values[3];
        // Adds 1 when the value is above 40. At least one such value must turn up, otherwise the
        // wider range would never have been seen.
        above40 += m.values[3] > 40;
    }
    EXPECT_GT(iceBelow, 0);
    EXPECT_GT(iceAbove, 10);
    EXPECT_GT(above40, 0) << "from level 35 the range reaches 90";
}

TEST_F(Preparation, TheGiftMarkShowsOnlyAtTheTenthLevelsFromTwenty) {
    // Level 10 is a multiple of ten but comes before the first gift; 15 and 25 rule out a rule of
    // every five levels.
    const std::pair<int, bool> cases[] = {{10, false}, {15, false}, {20, true}, {21, false}, {25, false}, {30, true}};
    for (auto [level, gift] : cases) {
        Prepare(run, level);
        EXPECT_EQ(run.manager().wbsGiftImage->activeSelf(), gift) << level;
    }
}

TEST_F(Preparation, TheBoosterRowShowsThePlusForNoneAndTheCountOtherwise) {
    // Covers zero and a negative count, which both show the plus, next to one-digit and two-digit
    // amounts.
    run.player().boosters = {0, 4, -1, 12};
    Prepare(run, 50);
    std::vector<std::string> shown;
    for (auto& t : run.manager().wbsBoosters) shown.push_back(t->text());
    EXPECT_EQ(shown, (std::vector<std::string>{"+", "4", "+", "12"}));
}

TEST(BonusCoins, AreThankedForCountedInAndPaidOnce) {
    GameRun run(Profile(5, 100, R"("moneyExtra":250)"));
    run.ToMenu();
    run.OpenMission();
    Manager& m = run.manager();
    auto* info = m.windowInformation->GetComponent<WindowInfo>();
    EXPECT_EQ(info->infoText->text(), "Thank you!\n\nBonus coins: 250");
    // The label counts up over some frames, so the test waits for the final 100 + 250 = 350 and
    // does not read it at once.
    EXPECT_TRUE(run.Until([&] { return m.moneyText->text() == "350"; }, 2));
    EXPECT_TRUE(GameRun::IsOpen(m.windowBeforeStart)) << "the message opens over the mission window";
    EXPECT_TRUE(m.windowInformation->isOpen);
    EXPECT_EQ(run.player().money, 350);
    // The total has to grow with the money. If only the money rose, total minus spent would no
    // longer match it and the next start would ban the player.
    EXPECT_EQ(run.player().moneyTotal, 350);
    EXPECT_EQ(run.player().moneyExtra, 0);
    // The paid amount must be cleared on the device as well, or a restart would pay it again.
    EXPECT_EQ(run.Stored().moneyExtra, 0);
    EXPECT_EQ(run.Stored().money, 350);
    // The second opening pays nothing more.
    m.OpenWindowBeforeStart();
    // Two calls, because the first closes the open window and only the second opens it again.
    m.OpenWindowBeforeStart();
    run.Frames(60);
    EXPECT_EQ(run.player().money, 350);
}

// The hints the player sees now: their canvases shown.
std::vector<int> HintsShown() {
    std::vector<int> out;
    const auto& canvases = Tutorial::Instance->tutorialCanvas;
    // The index is the hint's number, so slot 0 is passed over. A canvas counts as long as its
    // alpha is above 0, so a hint that is still fading out is listed too; callers run 70 frames
    // first.
    for (size_t n = 1; n < canvases.size(); ++n)
        if (canvases[n] && canvases[n]->gameObject().activeInHierarchy() && canvases[n]->alpha() > 0)
            out.push_back(static_cast<int>(n));
    return out;
}

TEST(LevelHints, HintsThatComeDueTogetherShowOneAfterAnotherInTheirOrderEachWithItsGiftOnce) {
    // A level-40 profile that arrives with three of every booster and no hint seen, as a
    // record restored from a file does.
    GameRun run(Profile(40, 0, R"("boosters":[3,3,3,3])"), 1, /*hintsSeen=*/false);
    run.ToMenu();
    run.OpenMission();
    struct Turn {
        int hint;
        std::vector<int> boosters;  // once it shows
    };
    // Hint 8 explains without giving anything. Hints 2, 4 and 5 each add three to boosters 0, 1
    // and 2, so the starting 3 becomes 6 in one place per turn, and the fourth booster stays at 3.
    const Turn turns[] = {{8, {3, 3, 3, 3}}, {2, {6, 3, 3, 3}}, {4, {6, 6, 3, 3}}, {5, {6, 6, 6, 3}}};
    for (const Turn& turn : turns) {
        SCOPED_TRACE("hint " + std::to_string(turn.hint));
        run.Frames(70);  // the one before has faded out, this one in
        EXPECT_EQ(HintsShown(), std::vector<int>{turn.hint});
        EXPECT_EQ(run.player().boosters, turn.boosters);
        EXPECT_EQ(run.Stored().boosters, turn.boosters);
        for (size_t b = 0; b < 3; ++b)  // the window shows the gifts as they come
            EXPECT_EQ(run.manager().wbsBoosters[b]->text(), std::to_string(turn.boosters[b])) << b;
        // A hint on display has its "open" key but not yet its "close" key. Exactly the current
        // one may be in that state, so a later hint that opened too early would be noticed.
        for (int n : {2, 4, 5, 6, 8})
            EXPECT_EQ(Tutorial::HasKey(n, "open") && !Tutorial::HasKey(n, "close"), n == turn.hint) << n;
        // The confirm button is tapped only once the hint says that it can be continued.
        ASSERT_EQ(run.Run("wait tap-to-continue 30"), std::nullopt);
        ASSERT_EQ(run.Run("tap TutorialConfirm" + std::to_string(turn.hint)), std::nullopt);
    }
    run.Frames(70);
    EXPECT_EQ(HintsShown(), std::vector<int>{});
    EXPECT_FALSE(Tutorial::HasKey(6, "open")) << "the fuel booster's hint waits for level 45";
    for (int booster : {0, 1, 2}) EXPECT_TRUE(BonusGlobal::Instance->isBonusUnlocked[static_cast<size_t>(booster)]);
    // The mission window again: every hint has been seen, no gift comes twice.
    run.manager().OpenWindowBeforeStart();
    run.manager().OpenWindowBeforeStart();
    run.Frames(70);
    EXPECT_EQ(HintsShown(), std::vector<int>{});
    EXPECT_EQ(run.player().boosters, (std::vector<int>{6, 6, 6, 3})) << "once per device";
}

TEST(LevelHints, AtLevelFifteenOnlyTheShieldIsGiven) {
    GameRun run(Profile(15), 1, false);
    run.ToMenu();
    run.OpenMission();
    EXPECT_TRUE(Tutorial::HasKey(8, "open"));
    // Hint 2 is due as well but waits behind hint 8, and its gift waits with it.
    EXPECT_EQ(run.player().boosters, (std::vector<int>{0, 0, 0, 0})) << "the shield comes with its own hint";
    ASSERT_EQ(run.Run("wait tap-to-continue 30"), std::nullopt);
    ASSERT_EQ(run.Run("tap TutorialConfirm8"), std::nullopt);
    // No frames are run after the tap: confirming hint 8 opens hint 2 and gives its three shields
    // at once.
    EXPECT_EQ(run.player().boosters, (std::vector<int>{3, 0, 0, 0}));
    EXPECT_TRUE(Tutorial::HasKey(2, "open"));
    EXPECT_FALSE(Tutorial::HasKey(4, "open"));
}

TEST_F(Preparation, ACoverStaysOnWithoutBoostersOrSteeringAndALockedBoosterKeepsItsCover) {
    struct Case {
        int count;
        bool steering, unlocked, coveredBefore, coveredAfter;
    };
    // Where the booster is unlocked, the cover starts in the opposite state to the expected one,
    // so the refresh has to change it. Where it is locked, both starting states are tried and must
    // survive.
    const Case cases[] = {
        {0, true, true, false, true},    // none left: greyed in flight
        {2, false, true, false, true},   // not steering
        {2, true, true, true, false},    // in flight with some: usable
        {2, true, false, false, false},  // locked: whatever it was
        {2, true, false, true, true},
    };
    Manager& m = run.manager();
    for (const Case& c : cases) {
        run.player().boosters[1] = c.count;
        m.canControlUpDownMovement = c.steering;
        BonusGlobal::Instance->isBonusUnlocked[1] = c.unlocked;
        m.bonusGrayed[1]->SetActive(c.coveredBefore);
        m.RefreshBonusAmount(1);
        EXPECT_EQ(m.bonusGrayed[1]->activeSelf(), c.coveredAfter)
            << c.count << c.steering << c.unlocked << c.coveredBefore;
        // The count is written in every case, also for a locked booster whose cover is left alone.
        EXPECT_EQ(m.bonusAmountText[1]->text(), std::to_string(c.count));
    }
    // The run is still in the menu, so the steering switched on by the last cases is taken back
    // before the fixture ends.
    m.canControlUpDownMovement = false;
}

}  // namespace
}  // namespace floemark
