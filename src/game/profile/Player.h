// The player's record: one profile per device, kept on the device as JSON text and
// mirrored to the server in the same text. Fields in their fixed order; the text holds
// all of them but the two server dates.
#pragma once

#include <string>
#include <vector>

#include "game/progression/Boosters.h"

namespace floemark {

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
    std::vector<int> boosters = std::vector<int>(kBoosterCount, 0);  // by booster id: shield, explode, materialize, fuel
    std::string lang;
    int shipSelected = 0;
    std::vector<int> shipUnlocked = {0, 0, 0, 0};  // by buy index
    bool isBanned = false;
    std::string bannedReason;
    bool forceCloudUpdate = false;
    int watchedAds = 0;
    int boughtPremium = 0;
    int moneyExtra = 0;
    std::string version;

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
