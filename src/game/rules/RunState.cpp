/*
 * Moves one run's distance, fuel and requirements frame by frame and judges how it ends. Settle
 * has to follow Fly before Arrived is asked, because its clamp turns an overshoot into the exact 0
 * that Arrived tests. When a run ends, Reasons records what fell short, and Continue reads that
 * record to decide whether the tank is filled. Until ResetRequirements has sized the slots, the
 * checks on them find nothing to ask for.
 */
#include "game/rules/RunState.h"

#include <algorithm>

#include "game/rules/Missions.h"

namespace floemark {

// The range is half open: Any(0, kGemKinds) asks about the gems alone. `to` must not pass
// kEndReasons.
bool EndReasons::Any(std::size_t from, std::size_t to) const {
    return std::any_of(notMet.begin() + static_cast<std::ptrdiff_t>(from),
                       notMet.begin() + static_cast<std::ptrdiff_t>(to), [](bool b) { return b; });
}

bool EndReasons::All() const {
    return std::all_of(notMet.begin(), notMet.end(), [](bool b) { return b; });
}

void RunState::ResetRequirements(std::size_t slots) {
    reqValues.assign(slots, 0);
    reqValuesFake.assign(slots, 0);
    _reqEnabled.assign(slots, false);
}

void RunState::ClearRequirements() {
    std::fill(_reqEnabled.begin(), _reqEnabled.end(), false);
    std::fill(reqValues.begin(), reqValues.end(), 0);
}

bool RunState::WantsGems() const {
    bool gems = false;
    for (std::size_t j = 0; j < kGemKinds && j < _reqEnabled.size(); ++j) gems = gems || _reqEnabled[j];
    return gems;
}

void RunState::CatchGem(int kind) {
    if (kind < 0 || static_cast<std::size_t>(kind) >= kGemKinds) return;
    const auto i = static_cast<std::size_t>(kind);
    if (i < reqValues.size() && reqValues[i] > 0) --reqValues[i];
}

bool RunState::LandGem(int kind) {
    if (kind < 0 || static_cast<std::size_t>(kind) >= kRequirementSlots) return false;
    const auto i = static_cast<std::size_t>(kind);
    if (i >= reqValuesFake.size() || reqValuesFake[i] <= 0) return false;
    --reqValuesFake[i];
    return true;
}

// A mission starts from targetKilometers even after a continue, which works because Continue has
// already stored the lengthened distance there. Only an endless run looks at `afterEnd`.
void RunState::StartDistance(bool endless, bool afterEnd) {
    if (!endless) currentKilometers = static_cast<float>(targetKilometers);
    else if (!afterEnd) currentKilometers = 0;
}

void RunState::Fly(float dt, float rigSpeed, float shipSpeed, bool endless) {
    // In this order, in single precision, as the distance has always been counted.
    const float km = ((rigSpeed * dt) * kKilometresPerSpeed) * shipSpeed;
    if (!endless) currentKilometers -= km;
    else currentKilometers += km;
}

void RunState::Burn(float dt, float burnRate) {
    if (takeFuel) fuelCurrent -= dt * burnRate;
}

void RunState::Settle() {
    if (fuelCurrent > kBurnResumesAbove) takeFuel = true;
    if (currentKilometers < 0) currentKilometers = 0;
}

// A tank at exactly 0 has not run dry yet. The level is put back to 0 after a dry report, so a
// second call without a burn in between returns false.
bool RunState::SettleTank() {
    if (fuelCurrent > fuelMax) fuelCurrent = fuelMax;
    if (!(fuelCurrent < 0)) return false;
    fuelCurrent = 0;
    return true;
}

// The frame that reaches the top still returns false: 98.5 of 100 with a `dt` of 0.02 becomes
// 100.5, and the next call sets it to 100 and returns true.
bool RunState::Refill(float dt) {
    if (fuelCurrent < fuelMax - 1) {
        fuelCurrent += dt * kRefillPerSecond;
        return false;
    }
    fuelCurrent = fuelMax;
    return true;
}

// Gems are judged by their counts alone, without _reqEnabled, so a slot that is off must hold 0.
bool RunState::RequirementsMet(float ice) const {
    bool gemsMissing = false;
    for (std::size_t j = 0; j < kGemKinds && j < reqValues.size(); ++j) gemsMissing = gemsMissing || reqValues[j] != 0;
    return !(gemsMissing || (reqValues.size() > kIceSlot && ice < static_cast<float>(reqValues[kIceSlot])));
}

EndReasons RunState::Reasons(float ice, float burnRate) const {
    EndReasons r;
    // Having no ice left is a reason of its own, even when the mission asks for none.
    if (ice == 0 || (reqValues.size() > kIceSlot && ice < static_cast<float>(reqValues[kIceSlot]))) {
        r.notMet[kIceSlot] = true;
        r.shown[kIceSlot] = static_cast<int>(ice);
    }
    for (std::size_t j = 0; j < kGemKinds && j < reqValues.size(); ++j)
        if (j < _reqEnabled.size() && _reqEnabled[j] && reqValues[j] > 0) {
            r.notMet[j] = true;
            r.shown[j] = reqValues[j];
        }
    // With a burn rate of 5, a tank of 25 or less counts.
    if (fuelCurrent <= burnRate + kFuelReasonMargin) r.notMet[kFuelReason] = true;
    return r;
}

void RunState::Continue(const EndReasons& reasons, int kilometres, bool endless) {
    if (!endless) {
        currentKilometers += static_cast<float>(kilometres);
        // The fraction is dropped: 1200.5 left and 500 bought make a target of 1700.
        targetKilometers = static_cast<int>(currentKilometers);
    }
    if (reasons.notMet[kFuelReason]) fuelCurrent = fuelMax;
}

}  // namespace floemark
