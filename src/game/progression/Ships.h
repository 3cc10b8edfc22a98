// The five spaceship types that can fly the rig, as the whole game counts them: the
// fixed table of their stats, and the purchase table of the four that are bought (buy
// index k flies ship k + 1; ship 0 is always there). The `Spaceship` component, the
// record's `shipUnlocked` and `shipSelected`, and the server's checks (through
// server/game-tables.json) all read these tables.
#pragma once

#include <array>
#include <cstddef>

namespace floemark {

struct SpaceshipStats {
    float Speed = 0;
    float IceDurability = 0;  // damage factor: larger means more damage per hit
    float Fuel = 0;           // burn rate in tank units per second
    float Agility = 0;
    float Multiplier = 0;
};

inline constexpr std::array kShipStats = std::to_array<SpaceshipStats>({
    {1, 1.6f, 5, 3, 0.9f},
    {2, 1.3f, 4, 2.5f, 1.8f},
    {3, 1.0f, 3, 2, 2.7f},
    {4, 0.6f, 2, 1.5f, 3.6f},
    {5, 0.3f, 1, 1, 4.5f},
});
inline constexpr std::size_t kShipCount = kShipStats.size();

// The ships on sale, by buy index: the price in coins and the player level from which
// each can be bought.
inline constexpr std::size_t kShipsToBuy = kShipCount - 1;
inline constexpr std::array kShipCosts = {10000, 20000, 50000, 100000};
inline constexpr std::array kShipLevels = {50, 100, 150, 200};
static_assert(kShipCosts.size() == kShipsToBuy && kShipLevels.size() == kShipsToBuy,
              "a price and a level per ship on sale");

// The ship that buy index `buyIndex` unlocks.
constexpr std::size_t ShipOfBuyIndex(std::size_t buyIndex) { return buyIndex + 1; }

}  // namespace floemark
