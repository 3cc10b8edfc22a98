// What play pays in coins, and what a continue costs: a completed mission for the ice it
// delivers (the reward window's countdown), its gift every tenth level, a rewarded
// advert, and the price of going on after a failed run. The reward window, the advert
// window and the end-of-run window pay and price by these rules, and the server's checks
// bound the coins of a record by them (through server/game-tables.json).
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

#include "game/rules/Limits.h"

namespace floemark {

// A completed mission pays the ship's part, Speed × 100 coins for the whole block of ice
// (in whole coins), counted down with the ice that arrived; intact ice pays it twice. The
// level just completed is paid on top as a bonus.
inline constexpr int kCoinsPerSpeed = 100;
inline constexpr int kIntactIceFactor = 2;
constexpr int IntactIcePay(float shipSpeed) { return kIntactIceFactor * static_cast<int>(shipSpeed * kCoinsPerSpeed); }

// The reward's countdown: the ice percentages the counter shows tick by tick (the last
// one the ice that arrived), the coin part and the level bonus. Intact ice pays double and
// has no countdown. The coin icon pays coinReward + rewardLevel.
struct RewardTally {
    std::vector<int> counters;
    int coinReward = 0;
    int rewardLevel = 0;
    bool doubleReward = false;
};
// The tally of a mission that docked with `iceDurability` percent (whole) of its ice, a
// ship of Speed `shipSpeed`, and the level raised to `raisedLevel`.
RewardTally TallyReward(int iceDurability, float shipSpeed, int raisedLevel);
// What the countdown shows at tick `tick` of `tally`: the coin part for that counter.
int TallyCoinsAt(const RewardTally& tally, std::size_t tick, float shipSpeed);

// Every tenth level (from 20 on) the reward of a completed mission brings this many of
// one booster as a gift.
inline constexpr int kGiftEveryLevels = 10;
inline constexpr int kGiftBoosters = 1;
inline constexpr int kGiftFromLevel = 20;
// Whether completing the mission of `level` brings a gift.
constexpr bool MissionBringsGift(int level) { return level % kGiftEveryLevels == 0 && level >= kGiftFromLevel; }

// The first advert pays 200 coins and each one after it a coin more: the next advert pays
// 200 plus the adverts watched before.
inline constexpr int kFirstAdvertReward = 200;
constexpr int AdvertReward(int watchedAds) { return std::min(watchedAds, kMaxCount) + kFirstAdvertReward; }

// A continue costs the ship's Multiplier times 1 000 coins (2 000 in an endless run), and
// 100 × n² more at the n-th failure in the scene's life.
inline constexpr int kContinueBasePrice = 1000;
inline constexpr int kContinueBasePriceEndless = 2000;
inline constexpr int kContinuePricePerFailureSquared = 100;
int ContinuePrice(float multiplier, bool endless, int looseTimes);

}  // namespace floemark
