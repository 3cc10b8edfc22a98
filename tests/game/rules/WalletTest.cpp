// The wallet's rules on their own, without a scene: every move, the caps, zero and the
// refused spends, with the counters agreeing after every move.
#include <gtest/gtest.h>

#include <climits>
#include <random>

#include "game/record/Player.h"
#include "game/rules/Limits.h"
#include "game/rules/Wallet.h"

namespace floemark {
namespace {

// Checks the coin rules of Wallet by running moves on plain int counters and comparing the fields
// afterwards. Counters owns the five numbers and lends them to a Wallet, whose moves show up in
// the Counters itself, so the Counters has to outlive the Wallet. One table test pins single moves
// with their return values, others cover CanPay and Balanced, and a seeded run mixes moves and
// keeps its own tally. The last test repeats the idea on a PlayerRecord, where separate
// short-lived wallets must act on the same record.
struct Counters {
    int money = 0, moneyTotal = 0, moneySpent = 0, moneyExtra = 0, watchedAds = 0;
    Wallet wallet() { return Wallet({money, moneyTotal, moneySpent, moneyExtra, watchedAds}); }
    bool operator==(const Counters&) const = default;
};

// GoogleTest prints a failed comparison through this. It has to stay in the namespace of Counters,
// where argument-dependent lookup finds it.
std::ostream& operator<<(std::ostream& os, const Counters& c) {
    return os << "{money " << c.money << ", total " << c.moneyTotal << ", spent " << c.moneySpent << ", extra "
              << c.moneyExtra << ", adverts " << c.watchedAds << "}";
}

// Derives the earned total, so the result starts balanced: Coins(2419, 6264) has a total of 8683.
// The sum of money and spent must fit in an int.
Counters Coins(int money, int spent = 0, int extra = 0, int adverts = 0) {
    return {money, money + spent, spent, extra, adverts};
}

enum class Move { Earn, Spend, PayGift, CountAdvert };

TEST(Wallet, EveryMoveKeepsTheCoinsEqualToEarnedLessSpentWithinTheCaps) {
    struct Case {
        const char* what;
        Counters before;
        Move move;
        int amount;
        Counters after;
        int result;  // what Earn and PayGift added; 1 or 0 for a spend paid or refused
    };
    // Earning is limited by whichever of money and total has less room. With 100 coins and INT_MAX
    // - 105 spent, the total is INT_MAX - 5, so earning 50 adds only 5. PayGift ignores the amount
    // column and empties the extra coins even when the cap lets just 5 of 250 through.
    const Case cases[] = {
        {"a mission's pay", Coins(100), Move::Earn, 158, Coins(258), 158},
        {"earning nothing", Coins(100), Move::Earn, 0, Coins(100), 0},
        {"an amount below one earns nothing", Coins(100), Move::Earn, -40, Coins(100), 0},
        {"a fortune stops at the cap", Coins(INT_MAX - 10), Move::Earn, 500, Coins(INT_MAX), 10},
        {"a full purse earns nothing", Coins(INT_MAX), Move::Earn, 1, Coins(INT_MAX), 0},
        {"the earned total has the less room", Coins(100, INT_MAX - 105), Move::Earn, 50, Coins(105, INT_MAX - 105), 5},
        {"a pack bought", Coins(5000), Move::Spend, 1100, Coins(3900, 1100), 1},
        {"every coin spent", Coins(5000, 7), Move::Spend, 5000, Coins(0, 5007), 1},
        {"a price of nothing", Coins(5000), Move::Spend, 0, Coins(5000), 1},
        {"a coin short is refused", Coins(5000), Move::Spend, 5001, Coins(5000), 0},
        {"nothing to pay with", Coins(0), Move::Spend, 1, Coins(0), 0},
        {"a price below nothing is refused", Coins(5000), Move::Spend, -1, Coins(5000), 0},
        {"the server's bonus coins", Coins(100, 0, 250), Move::PayGift, 0, Coins(350), 250},
        {"no bonus coins", Coins(100), Move::PayGift, 0, Coins(100), 0},
        {"bonus coins past the cap pay up to it, once", Coins(INT_MAX - 5, 0, 250), Move::PayGift, 0, Coins(INT_MAX),
         5},
        {"an advert counted", Coins(100, 0, 0, 3), Move::CountAdvert, 0, Coins(100, 0, 0, 4), 0},
        {"adverts stop at the count's cap", Coins(100, 0, 0, kMaxCount), Move::CountAdvert, 0,
         Coins(100, 0, 0, kMaxCount), 0},
    };
    for (const Case& c : cases) {
        Counters counters = c.before;
        Wallet wallet = counters.wallet();
        // Stays 0 for CountAdvert, which gives nothing back to compare.
        int result = 0;
        switch (c.move) {
            case Move::Earn: result = wallet.Earn(c.amount); break;
            case Move::Spend: result = wallet.Spend(c.amount) ? 1 : 0; break;
            case Move::PayGift: result = wallet.PayGift(); break;
            case Move::CountAdvert: wallet.CountAdvert(); break;
        }
        EXPECT_EQ(counters, c.after) << c.what;
        EXPECT_EQ(result, c.result) << c.what;
        EXPECT_TRUE(wallet.Balanced()) << c.what;
        EXPECT_GE(wallet.Coins(), 0) << c.what;
    }
}

TEST(Wallet, CanPayFromNothingUpToEveryCoin) {
    Counters counters = Coins(800);
    const Wallet wallet = counters.wallet();
    // Naming the pair type in the first entry lets the bare braces after it convert to the same
    // type.
    for (auto [price, payable] :
         {std::pair{-1, false}, {0, true}, {1, true}, {800, true}, {801, false}, {INT_MAX, false}, {INT_MIN, false}})
        EXPECT_EQ(wallet.CanPay(price), payable) << price;
    // What it says is what a spend does.
    for (int price : {-1, 0, 799, 800, 801}) {
        // Fresh coins for each price; otherwise paying 799 would leave 1 and make 800 fail.
        Counters c = Coins(800);
        const bool can = c.wallet().CanPay(price);
        EXPECT_EQ(c.wallet().Spend(price), can) << price;
    }
}

TEST(Wallet, CountersThatDoNotAgreeAreNotBalancedEvenPastTheInt32Range) {
    struct Case {
        Counters counters;
        bool balanced;
    };
    // The third row is one coin off: 8683 less 6263 is 2420, not 2419.
    const Case cases[] = {
        {Coins(0), true},
        {Coins(2419, 6264), true},
        {{2419, 8683, 6263, 0, 0}, false},
        {{0, 0, 1, 0, 0}, false},
        // In int32 INT_MAX − (−1) wraps to INT_MIN; the rule must not be fooled by it.
        {{INT_MAX, INT_MAX, -1, 0, 0}, false},
        {{INT_MIN, INT_MAX, -1, 0, 0}, false},
    };
    for (const Case& c : cases) {
        Counters counters = c.counters;
        EXPECT_EQ(counters.wallet().Balanced(), c.balanced) << counters;
    }
}

TEST(Wallet, AThousandMixedMovesNeverLeaveTheCountersApartOrTheCoinsBelowZero) {
    // A fixed seed repeats the same moves on every run with a given standard library, so a failing
    // move number can be reproduced.
    std::mt19937 random(30);
    // Amounts below zero exercise the refusals. A thousand moves of at most 5000 stay far below
    // INT_MAX, so the caps play no part here.
    std::uniform_int_distribution<int> move(0, 3), amount(-50, 5000);
    Counters counters = Coins(1000, 0, 0, 0);
    long long earned = 0, spent = 0;
    for (int i = 0; i < 1000; ++i) {
        Wallet wallet = counters.wallet();
        const int a = amount(random);
        switch (move(random)) {
            case 0: earned += wallet.Earn(a); break;
            case 1:
                // Only a paid spend enters the tally; a refused one must leave moneySpent alone.
                if (wallet.Spend(a)) spent += a;
                break;
            case 2:
                // The gift is put straight into the counters, with negative draws raised to 0,
                // because no wallet move here grants one.
                counters.moneyExtra = a < 0 ? 0 : a;
                earned += counters.wallet().PayGift();
                EXPECT_EQ(counters.moneyExtra, 0);
                break;
            default: wallet.CountAdvert(); break;
        }
        // Stops at the first bad move, since each later one builds on the same counters.
        ASSERT_TRUE(counters.wallet().Balanced()) << "move " << i << ": " << counters;
        ASSERT_GE(counters.money, 0) << "move " << i;
    }
    // Ties the amounts Earn and PayGift reported to what the counters really gained, on top of the
    // opening 1000.
    EXPECT_EQ(counters.moneyTotal, 1000 + earned);
    EXPECT_EQ(counters.moneySpent, spent);
}

// Traced: 500 and the gift of 250 make 750, less 700 leaves 50, so a price of 51 is refused and
// the 50 stays.
TEST(Wallet, TheRecordsWalletMovesTheRecordsOwnFields) {
    PlayerRecord p;
    p.money = p.moneyTotal = 500;
    p.moneyExtra = 250;
    p.watchedAds = 2;
    EXPECT_EQ(p.wallet().PayGift(), 250);
    EXPECT_TRUE(p.wallet().Spend(700));
    p.wallet().CountAdvert();
    EXPECT_EQ(p.money, 50);
    EXPECT_EQ(p.moneyTotal, 750);
    EXPECT_EQ(p.moneySpent, 700);
    EXPECT_EQ(p.moneyExtra, 0);
    EXPECT_EQ(p.watchedAds, 3);
    EXPECT_FALSE(p.wallet().Spend(51));
    EXPECT_EQ(p.money, 50);
}

}  // namespace
}  // namespace floemark
