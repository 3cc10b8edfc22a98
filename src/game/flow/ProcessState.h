// What outlives the scene's reloads within one run of the program: the selected ship, the
// language table, the connection flag and the settings' switches. A new process starts
// them afresh; tests that play several "processes" in one call this between them, and
// every test starts from it.
#pragma once

#include <cstdint>

namespace floemark {

// The shared generator's seed in a process that ResetProcessState() starts: the same draws
// every time. The game itself seeds it from the system, or from --seed.
inline constexpr uint64_t kFreshProcessSeed = 20240601;

// Puts everything that survives a scene reload back as a freshly started game has it, with
// the shared generator seeded from kFreshProcessSeed.
void ResetProcessState();

}  // namespace floemark
