// One run of the rig, as numbers: the distance, the tank, the mission's requirements and
// why a run ends. The game manager's frame step and its flight and end-of-run routines
// move it by these rules; the screens read it.
//
// A mission counts its kilometres down from its length to exactly 0, the arrival; an
// endless run counts them up. The tank burns while the player steers, stops burning while
// a pickup refills it and burns again once it holds more than 99. Requirements sit in four
// slots: the blue, red and green gems still to catch and the least ice (in percent) to
// arrive with; the end of a run adds a fifth reason, the fuel.
#pragma once

#include <array>
#include <cstddef>
#include <vector>

namespace floemark {

// The requirement slots, and the end's reasons by the same numbers.
inline constexpr std::size_t kGemKinds = 3;          // 0 blue, 1 red, 2 green
inline constexpr std::size_t kIceSlot = 3;           // the least ice, in percent
inline constexpr std::size_t kRequirementSlots = 4;  // the gems and the ice
inline constexpr std::size_t kFuelReason = 4;        // an end's fifth reason
inline constexpr std::size_t kEndReasons = 5;

// Burning resumes once a refill has passed this much of the tank.
inline constexpr float kBurnResumesAbove = 99;
// A refill (a pickup, the fuel booster, the reward) fills the tank at this many units a
// second, and counts as full within one unit of it.
inline constexpr float kRefillPerSecond = 100;
// This close to a mission's goal nothing new is sent against the rig.
inline constexpr float kQuietKilometres = 1500;
// A run that ends with no more than the ship's burn for a second and 20 units in the tank
// ends for want of fuel too.
inline constexpr float kFuelReasonMargin = 20;

// Why a run ended, by reason (the gems, the ice, the fuel), and the numbers the end-of-run
// window shows with them: the gems still wanted, the ice that is left.
struct EndReasons {
    std::array<bool, kEndReasons> notMet{};
    std::array<int, kEndReasons> shown{};
    bool Any(std::size_t from, std::size_t to) const;
    bool All() const;
};

struct RunState {
    // ---- the distance ----
    float currentKilometers = 0;  // left to fly in a mission; flown in an endless run
    int targetKilometers = 0;     // the mission's length, lengthened by a continue
    // ---- the tank ----
    float fuelCurrent = 0;
    float fuelMax = 100;
    bool takeFuel = false;  // whether the tank burns
    // ---- the requirements, by slot ----
    std::vector<int> reqValues;      // what is still wanted (a gem counts at its catch)
    std::vector<int> reqValuesFake;  // what the flight screen shows (a gem counts as it lands)
    std::vector<bool> _reqEnabled;   // which slots the mission asks for

    // Sizes the requirement slots (every one off and empty).
    void ResetRequirements(std::size_t slots);
    // Turns every requirement off and empties it: an endless run, or a new draw.
    void ClearRequirements();
    // Whether the mission asks for any gem.
    bool WantsGems() const;
    // A gem of `kind` caught: one fewer is wanted (none below zero).
    void CatchGem(int kind);
    // A gem of `kind` has landed on its counter: the screen's count drops; false when it
    // stood at zero already (nothing to show).
    bool LandGem(int kind);

    // Starts a mission's distance, or an endless run's (from 0, or on after a continue).
    void StartDistance(bool endless, bool afterEnd);
    // A frame of flight at rig speed `rigSpeed` with a ship of Speed `shipSpeed`: a
    // mission's counter comes down, an endless run's goes up.
    void Fly(float dt, float rigSpeed, float shipSpeed, bool endless);
    // A frame's burn at `burnRate` units a second, while the tank burns.
    void Burn(float dt, float burnRate);
    // Burning resumes once a refill has passed 99, and a mission's counter stops at 0.
    void Settle();
    // The mission's distance is flown.
    bool Arrived() const { return currentKilometers == 0; }
    // Close enough to the goal that nothing new comes.
    bool NearGoal() const { return currentKilometers < kQuietKilometres; }

    // Keeps the tank within 0 and full; true when it has run dry (the run ends).
    bool SettleTank();
    // A frame of refill; true once the tank is full (and set to full).
    bool Refill(float dt);

    // Whether the arrival meets the requirements with `ice` percent of ice left.
    bool RequirementsMet(float ice) const;
    // Why the run ends, with `ice` percent of ice left and a ship that burns `burnRate`.
    EndReasons Reasons(float ice, float burnRate) const;
    // A continue paid after an end for `reasons`: a mission flies `kilometres` more (its
    // length with them), and a run that ran out of fuel gets a full tank.
    void Continue(const EndReasons& reasons, int kilometres, bool endless);
};

}  // namespace floemark
