// The boosters as the whole game counts them: the four kinds by id (every per-booster
// array of the game, the record's `boosters` among them, is indexed by this order), the
// level each unlocks at, the pack a purchase brings, the price of a pack and the gifts of
// the rewards. The server's checks read these figures through server/game-tables.json.
// A new booster starts here; docs/architecture.md lists the places this leads to.
#pragma once

#include <array>
#include <cstddef>

#include "assets/IconArt.h"

namespace floemark {

enum class Booster : int { Shield = 0, Explode = 1, Materialize = 2, Fuel = 3 };

inline constexpr std::array kBoosters = {Booster::Shield, Booster::Explode, Booster::Materialize, Booster::Fuel};
inline constexpr int kBoosterCount = static_cast<int>(kBoosters.size());
static_assert(IconArt::kBoosters == kBoosterCount, "one picture per booster");

constexpr std::size_t BoosterIndex(Booster b) { return static_cast<std::size_t>(b); }
// Whether a number read from a button or a record names a booster.
constexpr bool IsBoosterId(int id) { return id >= 0 && id < kBoosterCount; }

// The player level from which each booster can be bought (and its button shows in flight).
inline constexpr std::array kBoosterUnlockLevels = {15, 25, 35, 45};
static_assert(kBoosterUnlockLevels.size() == kBoosterCount, "an unlock level per booster");
// Boosters come in packs: a purchase and the hint that opens a booster each bring this many.
inline constexpr int kBoosterPack = 3;
// A pack costs a price of its own kind and four coins more per player level.
inline constexpr std::array kBoosterBasePrices = {1000, 900, 1200, 800};
static_assert(kBoosterBasePrices.size() == kBoosterCount, "a price per booster");
inline constexpr int kBoosterPricePerLevel = 4;
// The price of one pack of each booster at player level `level`.
constexpr std::array<int, kBoosterCount> BoosterPrices(int level) {
    std::array<int, kBoosterCount> prices{};
    for (std::size_t i = 0; i < prices.size(); ++i) prices[i] = kBoosterPricePerLevel * level + kBoosterBasePrices[i];
    return prices;
}
// Every tenth level (from 20 on) the reward of a completed mission brings this many of
// one booster as a gift.
inline constexpr int kGiftEveryLevels = 10;
inline constexpr int kGiftBoosters = 1;

}  // namespace floemark
