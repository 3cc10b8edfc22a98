// A mission's environment: normal space, a hot one where the ice melts, a cold one where
// it grows back. Drawn with the mission's requirements; an endless run is always normal.
#pragma once

namespace floemark {

enum class Environment : int { Normal = 0, Hot = 1, Cold = 2 };
inline constexpr int kEnvironmentCount = 3;

// The environment a drawn number names; anything else is normal space.
constexpr Environment EnvironmentFrom(int drawn) {
    return drawn > 0 && drawn < kEnvironmentCount ? static_cast<Environment>(drawn) : Environment::Normal;
}
constexpr int EnvironmentIndex(Environment e) { return static_cast<int>(e); }

}  // namespace floemark
