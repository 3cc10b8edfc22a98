/*
 * Changes the coins and their counters through references, so each result lands in the record at
 * once. Sums that could pass an int are formed in 64 bits and cut to fit before they are stored.
 */
#include "game/rules/Wallet.h"

#include <algorithm>
#include <limits>

#include "game/rules/Limits.h"

namespace floemark {

bool Wallet::Balanced() const { return static_cast<long long>(f_.moneyTotal) - f_.moneySpent == f_.money; }

// A negative price is refused because subtracting it would add coins.
bool Wallet::CanPay(int price) const { return price >= 0 && price <= f_.money; }

int Wallet::Earn(int amount) {
    // Both counters stay within what the game counts in, raised by the same amount so
    // that they keep agreeing.
    const long long room = std::min<long long>(static_cast<long long>(kMaxCoins) - f_.money,
                                               static_cast<long long>(std::numeric_limits<int>::max()) - f_.moneyTotal);
    // With 50 coins of room in `money` but only 7 in `moneyTotal`, earning 10 adds 7 to both.
    const int added = static_cast<int>(std::clamp<long long>(amount, 0, std::max(room, 0LL)));
    f_.moneyTotal += added;
    f_.money += added;
    return added;
}

bool Wallet::Spend(int price) {
    if (!CanPay(price)) return false;
    f_.moneySpent = static_cast<int>(
        std::min<long long>(static_cast<long long>(f_.moneySpent) + price, std::numeric_limits<int>::max()));
    f_.money -= price;
    return true;
}

int Wallet::PayGift() {
    const int added = Earn(f_.moneyExtra);
    // The bonus is cleared even when Earn had room for only part of it.
    f_.moneyExtra = 0;
    return added;
}

void Wallet::CountAdvert() { f_.watchedAds = std::min(f_.watchedAds, kMaxCount - 1) + 1; }

}  // namespace floemark
