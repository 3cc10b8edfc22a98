// A mission as numbers: how long the mission of a level is, how fast the rig flies and how
// far it gets in a second, and how far a continue takes a failed mission on. The game
// manager flies by these rules, and the server's checks bound what play can reach by them
// (through server/game-tables.json).
#pragma once

#include <algorithm>
#include <cmath>

#include "game/record/Player.h"

namespace floemark {

// The mission of level L is 100 × a^1.5 km long with a = L + 40 (26 252 km at level 1),
// worked out in single precision as √a × (100 × 100) × (a / 100), in this order.
inline constexpr int kMissionLevelOffset = 40;
inline constexpr float kMissionKilometresScale = 100;
inline int MissionKilometres(int level) {
    const float a = static_cast<float>(std::clamp(level, 0, kMaxLevel) + kMissionLevelOffset);
    const float km = std::sqrt(a) * (kMissionKilometresScale * 100.0f) * (a / 100.0f);
    return static_cast<int>(km);
}

// Take-off ends at the rig's top speed: the ship's Speed and three more.
inline constexpr float kTopSpeedAboveShipSpeed = 3;
constexpr float RigTopSpeed(float shipSpeed) { return shipSpeed + kTopSpeedAboveShipSpeed; }

// A rig at speed v, flown by a ship of Speed s, covers kKilometresPerSpeed × v × s km a
// second (800 km at the first ship's top speed).
inline constexpr float kKilometresPerSpeed = 200;
constexpr float KilometresPerSecond(float rigSpeed, float shipSpeed) {
    return kKilometresPerSpeed * rigSpeed * shipSpeed;
}

// A continue lengthens the failed mission by the rig's top speed times the ship's Speed
// times 1 600 km: always eight seconds more at top speed.
inline constexpr float kContinueKilometresPerSpeed = 1600;
constexpr int ContinueKilometres(float topSpeed, float shipSpeed) {
    return static_cast<int>(topSpeed * shipSpeed * kContinueKilometresPerSpeed);
}

}  // namespace floemark
