// The player's coins and the counters that move with them, as one set of rules over the
// record's own fields. Every coin the game pays or takes goes through here:
//
//   earn   a mission's pay, an advert's coin, the server's bonus coins (paid once)
//   spend  a booster pack, a ship, a continue
//
// `money` always equals `moneyTotal` (every coin ever earned) minus `moneySpent` (every
// coin ever spent), which the ban rule at start-up checks; earning raises the first two
// alike, spending the last and lowers `money`. Coins stop at kMaxCoins, nothing goes below
// zero, and a price the coins cannot pay is refused with nothing changed. `watchedAds`
// counts the adverts paid for (their pay rises with it); `moneyExtra` holds the server's
// bonus coins until they are paid.
//
// A wallet is a view: it holds references to the record's fields and lives no longer than
// the record it was made from (make one where it is used, `record.wallet()`).
#pragma once

namespace floemark {

class Wallet {
public:
    struct Fields {
        int& money;
        int& moneyTotal;
        int& moneySpent;
        int& moneyExtra;
        int& watchedAds;
    };

    explicit Wallet(Fields fields) : f_(fields) {}

    // The coins the player has.
    int Coins() const { return f_.money; }
    // Whether the counters agree: the coins are what was earned less what was spent.
    bool Balanced() const;
    // Whether `price` can be paid: a price of nothing up to the coins there are.
    bool CanPay(int price) const;

    // Adds `amount` coins (nothing for an amount below one), as far as the coins and the
    // earned total have room; returns the coins added.
    int Earn(int amount);
    // Takes `price` coins; refused, with nothing changed, when CanPay says no.
    [[nodiscard]] bool Spend(int price);
    // Pays the server's bonus coins once: earns them and clears them; returns the coins
    // added.
    int PayGift();
    // Counts an advert paid for (the count stops at kMaxCount).
    void CountAdvert();

private:
    Fields f_;
};

}  // namespace floemark
