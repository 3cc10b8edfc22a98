/*
 * Works out coin amounts with plain functions that keep no state. A tally is built once and then
 * read back tick by tick with the same ship speed, so the running figure ends on the sum that is
 * paid.
 */
#include "game/rules/Rewards.h"

#include <cmath>

namespace floemark {

RewardTally TallyReward(int iceDurability, float shipSpeed, int raisedLevel) {
    RewardTally r;
    r.rewardLevel = raisedLevel - 1;
    r.coinReward = static_cast<int>(shipSpeed * kCoinsPerSpeed);
    if (100 <= iceDurability) {
        // Intact ice pays double; the window shows exactly what the coin pays.
        r.doubleReward = true;
        r.coinReward = IntactIcePay(shipSpeed);
        r.counters.push_back(100);
        return r;
    }
    float counter = 100;
    // The division is in whole numbers: 37 percent gives 63 / 20 = 3, so the counter runs 97, 94
    // and on to 40, then 37. Above 80 percent the quotient is 0, and the minimum of 1 keeps the
    // loop moving.
    float diff = std::max(static_cast<float>((100 - iceDurability) / 20), 1.0f);
    for (;;) {
        counter = std::floor(counter - diff);
        if (counter > static_cast<float>(iceDurability)) {
            r.counters.push_back(static_cast<int>(counter));
            continue;
        }
        r.counters.push_back(iceDurability);
        r.coinReward = iceDurability * static_cast<int>(shipSpeed);
        return r;
    }
}

int TallyCoinsAt(const RewardTally& tally, std::size_t tick, float shipSpeed) {
    // Intact ice has a single counter, so every tick shows its doubled pay.
    if (tick + 1 >= tally.counters.size()) return tally.coinReward;
    return tally.counters[tick] * static_cast<int>(shipSpeed);
}

int ContinuePrice(float multiplier, bool endless, int looseTimes) {
    const int base = endless ? kContinueBasePriceEndless : kContinueBasePrice;
    // The square in whole numbers, the sum in single precision.
    return static_cast<int>(multiplier * static_cast<float>(base) +
                            static_cast<float>(looseTimes * looseTimes * kContinuePricePerFailureSquared));
}

}  // namespace floemark
