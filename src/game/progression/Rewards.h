// What play pays in coins: a completed mission for the ice it delivers, and a rewarded
// advert. The reward window and the advert window pay by these rules, and the server's
// checks bound the coins of a record by them (through server/game-tables.json).
#pragma once

#include <algorithm>

#include "game/record/Player.h"

namespace floemark {

// A completed mission pays the ship's part, Speed × 100 coins for the whole block of ice
// (in whole coins), counted down with the ice that arrived; intact ice pays it twice. The
// level just completed is paid on top as a bonus.
inline constexpr int kCoinsPerSpeed = 100;
inline constexpr int kIntactIceFactor = 2;
constexpr int IntactIcePay(float shipSpeed) { return kIntactIceFactor * static_cast<int>(shipSpeed * kCoinsPerSpeed); }

// The first advert pays 200 coins and each one after it a coin more: the next advert pays
// 200 plus the adverts watched before.
inline constexpr int kFirstAdvertReward = 200;
constexpr int AdvertReward(int watchedAds) { return std::min(watchedAds, kMaxCount) + kFirstAdvertReward; }

}  // namespace floemark
