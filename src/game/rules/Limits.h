// The ranges the game counts in. Coins go up to the int32 limit and stop there (the wallet
// adds without overflow); stocks and adverts stay far enough below it that a reward added
// to them never overflows; the level keeps a mission's length (in whole kilometres) within
// an int32; distances stay whole numbers a double holds exactly.
#pragma once

namespace floemark {

inline constexpr int kMaxCoins = 2'147'483'647;
inline constexpr int kMaxCount = 1'000'000'000;
inline constexpr int kMaxLevel = 50'000;
inline constexpr double kMaxDistance = 1e15;

}  // namespace floemark
