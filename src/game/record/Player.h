// The player's record: one profile per device, kept on the device as JSON text and
// mirrored to the server in the same text. Fields in their fixed order; the text holds
// all of them but the two server dates.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "game/progression/Boosters.h"
#include "game/progression/Ships.h"

namespace floemark {

// The ranges the game counts in. Coins go up to the int32 limit and stop there (the coin
// routines add without overflow); stocks and adverts stay far enough below it that a
// reward added to them never overflows; the level keeps a mission's length (in whole
// kilometres) within an int32; distances stay whole numbers a double holds exactly.
inline constexpr int kMaxCoins = 2'147'483'647;
inline constexpr int kMaxCount = 1'000'000'000;
inline constexpr int kMaxLevel = 50'000;
inline constexpr double kMaxDistance = 1e15;
inline constexpr size_t kBoosterKinds = static_cast<size_t>(kBoosterCount);

struct PlayerRecord {
    std::string objectId;     // server id; "LOCAL" without a known server copy; empty while one is made
    std::string createdAt;    // kept by the server; never in the text
    std::string updatedAt;    // kept by the server; never in the text
    std::string compareDate;  // stamp of the latest save, "MM/dd/yyyy HH:mm:ss" in UTC
    std::string nickname;
    std::string deviceId;
    int money = 0;
    int moneyTotal = 0;
    int moneySpent = 0;
    int level = 0;
    double levelendless = 0;  // best endless distance in whole kilometres
    std::vector<int> boosters =
        std::vector<int>(kBoosterCount, 0);  // by booster id: shield, explode, materialize, fuel
    std::string lang;
    int shipSelected = 0;
    std::vector<int> shipUnlocked = std::vector<int>(kShipsToBuy, 0);  // by buy index
    bool isBanned = false;
    std::string bannedReason;
    bool forceCloudUpdate = false;
    int watchedAds = 0;
    int boughtPremium = 0;
    int moneyExtra = 0;
    std::string version;

    // Booster `id`'s stock, 0 for an id outside the four.
    int Boosters(int id) const {
        return id >= 0 && static_cast<size_t>(id) < boosters.size() ? boosters[static_cast<size_t>(id)] : 0;
    }
    // Changes booster `id`'s stock by `n`, kept within 0 to kMaxCount; an id outside the
    // four changes nothing.
    void AddBoosters(int id, int n) {
        if (id < 0 || static_cast<size_t>(id) >= boosters.size()) return;
        int& stock = boosters[static_cast<size_t>(id)];
        stock = static_cast<int>(std::clamp<long long>(static_cast<long long>(stock) + n, 0, kMaxCount));
    }

    // The fields of the record's text, in order (20 of them).
    template <class V>
    void VisitFields(V&& v) {
        v("objectId", objectId);
        v("compareDate", compareDate);
        v("nickname", nickname);
        v("deviceId", deviceId);
        v("money", money);
        v("moneyTotal", moneyTotal);
        v("moneySpent", moneySpent);
        v("level", level);
        v("levelendless", levelendless);
        v("boosters", boosters);
        v("lang", lang);
        v("shipSelected", shipSelected);
        v("shipUnlocked", shipUnlocked);
        v("isBanned", isBanned);
        v("bannedReason", bannedReason);
        v("forceCloudUpdate", forceCloudUpdate);
        v("watchedAds", watchedAds);
        v("boughtPremium", boughtPremium);
        v("moneyExtra", moneyExtra);
        v("version", version);
    }
};

}  // namespace floemark
