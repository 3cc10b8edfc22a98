// The rewards' and the missions' rules on their own, without a scene: the reward
// window's countdown and pay, the gift of every tenth level, an advert's pay, the price
// and the kilometres of a continue, and a mission's length.
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "game/rules/Limits.h"
#include "game/rules/Missions.h"
#include "game/rules/Rewards.h"

namespace floemark {
namespace {

// Checks the reward and mission rules as plain functions of numbers. TallyReward turns ice, speed
// and raised level into the counters to show and the coins to pay, and TallyCoinsAt reads such a
// tally tick by tick; the remaining tests call one rule each and compare it with worked values.
// Range builds the expected counters with both ends included: 98 down to 60 by -2 gives 20 values.
// Its step must not be 0, and a start already past the end gives an empty list.
std::vector<int> Range(int from, int to, int step) {
    std::vector<int> out;
    for (int v = from; step > 0 ? v <= to : v >= to; v += step) out.push_back(v);
    return out;
}

TEST(RewardTally, CountsTheIceDownTickByTickAndPaysTheCoinPartWithTheLevelBonus) {
    struct Case {
        int ice;
        float speed;
        int raisedLevel;
        std::vector<int> counters;
        int coinReward, paid;
        bool doubled;
    };
    auto with = [](std::vector<int> v, int last) {
        v.push_back(last);
        return v;
    };
    // The step grows with the ice lost: 27 lost go by ones, 41 by twos, 100 by fives. The last
    // counter is the ice itself, even if that step is shorter, as from 60 to 59. The pay is ice
    // times speed plus the level bonus: 73 * 2 + 12 = 158. Intact ice doubles only the coin part:
    // 100 * 1.5 * 2 + 30 = 330.
    const Case cases[] = {
        {73, 2, 13, with(Range(99, 74, -1), 73), 146, 158, false},  // one percent a tick
        {0, 2, 5, with(Range(95, 5, -5), 0), 0, 4, false},          // only the level bonus
        {85, 3, 8, with(Range(99, 86, -1), 85), 255, 262, false},   // 15 lost: 15 ticks
        {59, 1, 2, with(Range(98, 60, -2), 59), 59, 60, false},     // 41 lost: 21 ticks
        {100, 1.5f, 31, {100}, 300, 330, true},                     // intact: double, shown as paid
    };
    for (const Case& c : cases) {
        RewardTally t = TallyReward(c.ice, c.speed, c.raisedLevel);
        EXPECT_EQ(t.counters, c.counters) << c.ice;
        EXPECT_EQ(t.coinReward, c.coinReward) << c.ice;
        EXPECT_EQ(t.coinReward + t.rewardLevel, c.paid) << c.ice;
        EXPECT_EQ(t.doubleReward, c.doubled) << c.ice;
        EXPECT_EQ(t.rewardLevel, c.raisedLevel - 1);
    }
}

TEST(RewardTally, TheCountdownShowsEachCountersCoinPartAndEndsOnWhatTheCoinPays) {
    for (auto [ice, speed] : {std::pair{73, 2.0f}, {0, 2.0f}, {59, 1.0f}, {100, 1.5f}, {99, 5.0f}}) {
        const RewardTally t = TallyReward(ice, speed, 13);
        // The last counter is left out because it has to show the final pay, doubling included.
        // Full ice has that one counter only, so the speed of 1.5 never meets the whole-number
        // cast and is checked against 300 below.
        for (std::size_t i = 0; i + 1 < t.counters.size(); ++i)
            EXPECT_EQ(TallyCoinsAt(t, i, speed), t.counters[i] * static_cast<int>(speed)) << ice << " tick " << i;
        EXPECT_EQ(TallyCoinsAt(t, t.counters.size() - 1, speed), t.coinReward) << ice;
    }
}

TEST(Gift, EveryTenthCompletedLevelFromTwentyBringsOne) {
    // The range starts below zero because -10 and 0 also divide by ten without a remainder; these
    // and level 10 must bring no gift.
    for (int level = -20; level <= 200; ++level)
        EXPECT_EQ(MissionBringsGift(level), level >= 20 && level % 10 == 0) << level;
    EXPECT_EQ(kGiftBoosters, 1);
}

TEST(AdvertReward, TwoHundredAndACoinMorePerAdvertWatchedUpToTheCountsCap) {
    // The count is capped before the 200 is added, so even INT_MAX watched adverts cannot overflow
    // the sum.
    for (auto [watched, pay] :
         {std::pair{0, 200}, {1, 201}, {30, 230}, {kMaxCount, kMaxCount + 200}, {INT_MAX, kMaxCount + 200}})
        EXPECT_EQ(AdvertReward(watched), pay) << watched;
}

TEST(ContinuePrice, RisesWithTheSquareOfTheFailuresFromTheBaseTimesTheMultiplier) {
    struct Case {
        float multiplier;
        bool endless;
        int failures, price;
    };
    // The values fit base * multiplier + 100 * failures squared, with a base of 1000 in a mission
    // and 2000 in an endless run. Three failures at 1.2 in an endless run give 2400 + 900 = 3300.
    const Case cases[] = {{1, false, 1, 1100},   {1, false, 2, 1400},    {1, false, 3, 1900},   {1, false, 4, 2600},
                          {1.2f, true, 3, 3300}, {0.9f, false, 1, 1000}, {4.5f, true, 1, 9100}, {2.7f, false, 2, 3100}};
    for (const Case& c : cases)
        EXPECT_EQ(ContinuePrice(c.multiplier, c.endless, c.failures), c.price) << c.multiplier << " " << c.failures;
    EXPECT_EQ(ContinueKilometres(4, 1), 6400);
    // Both lengths are 1600 times the product of the arguments: 4 * 1 gives 6400 and 8 * 5 gives
    // 64000.
    EXPECT_EQ(ContinueKilometres(8, 5), 64000);
}

TEST(MissionLength, FollowsTheLevelInSinglePrecision) {
    // The lengths are compared as whole numbers, so a change of precision or rounding in the
    // formula can show up as a kilometre more or less.
    EXPECT_EQ(MissionKilometres(1), 26252);
    EXPECT_EQ(MissionKilometres(10), 35355);
    EXPECT_EQ(MissionKilometres(50), 85381);
}

}  // namespace
}  // namespace floemark
