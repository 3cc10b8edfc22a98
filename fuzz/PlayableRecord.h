// A record as the game holds it after reading: the profile holder in a scene of its own
// over a platform of null services, and the checks that every record the game goes on
// with must pass, whatever text it came from.
#pragma once

#include <cmath>
#include <memory>
#include <string>

#include "FuzzCheck.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/Invariant.h"
#include "engine/platform/Platform.h"
#include "engine/platform/RecordJson.h"
#include "game/profile/Global.h"
#include "game/profile/NumberFormat.h"
#include "game/record/PlayerText.h"
#include "support/TestWorld.h"

namespace fuzz {

class ProfileHolder {
public:
    ProfileHolder() {
        engine::Platform::Reset();
        engine::Scene::BuildScope build(world.scene);
        global = &world.scene.CreateObject("Game").AddComponent<floemark::Global>();
    }
    // A fresh record, as a new holder starts with.
    floemark::Global::Player& Fresh() {
        *global->player = floemark::Global::Player{};
        global->player->deviceId = global->_deviceUniqueIdentifier;
        global->player->lang = "en";
        return *global->player;
    }
    floemark::Global::Player& player() { return *global->player; }

    testing_support::TestWorld world;
    floemark::Global* global = nullptr;
};

inline ProfileHolder& Holder() {
    static ProfileHolder* holder = new ProfileHolder();  // lives as long as the process
    return *holder;
}

// A count the game shows: digits and blanks only.
inline void CheckShownCount(double value, const char* what) {
    const std::string shown = floemark::FormatNumber(value);
    FUZZ_CHECK(!shown.empty(), what);
    for (char c : shown) FUZZ_CHECK((c >= '0' && c <= '9') || c == ' ', what);
}

// What the game relies on once a record has been read and validated.
inline void CheckPlayable(const floemark::Global::Player& p) {
    FUZZ_CHECK(p.boosters.size() == floemark::kBoosterKinds, "a booster count for each of the four boosters");
    FUZZ_CHECK(p.shipUnlocked.size() == floemark::kShipsToBuy, "an unlock flag for each of the four ships on sale");
    for (int count : p.boosters)
        FUZZ_CHECK(count >= 0 && count <= floemark::kMaxCount, "booster stocks the game can count");
    for (int flag : p.shipUnlocked) FUZZ_CHECK(flag == 0 || flag == 1, "a ship is unlocked or not");
    FUZZ_CHECK(p.shipSelected >= 0 && p.shipSelected <= 4, "the selected ship is one of the five");
    FUZZ_CHECK(p.level >= 1 && p.level <= floemark::kMaxLevel, "a level the game can count");
    FUZZ_CHECK(p.money >= 0, "no coins below zero");
    FUZZ_CHECK(p.watchedAds >= 0 && p.watchedAds <= floemark::kMaxCount, "an advert count the game can count");
    FUZZ_CHECK(p.moneyExtra >= 0, "no bonus coins below zero");
    FUZZ_CHECK(std::isfinite(p.levelendless) && p.levelendless >= 0 && p.levelendless <= floemark::kMaxDistance,
               "a best endless distance the game can count");
    FUZZ_CHECK(!floemark::HasControlCharacters(p.nickname), "a name without control characters");
    CheckShownCount(p.level, "the level shows as a count");
    CheckShownCount(p.money, "the coins show as a count");
    CheckShownCount(p.levelendless, "the endless distance shows as a count");
    // The start compares the save stamps of the two copies.
    (void)engine::Invariant::ParseStamp(p.compareDate);

    // The text the game keeps of it reads back as the same record.
    const std::string written = engine::RecordJson::Write(p);
    floemark::Global::Player again;
    FUZZ_CHECK(engine::RecordJson::Read(written, again), "the record's own text reads back");
    FUZZ_CHECK(engine::RecordJson::Write(again) == written, "the record's own text reads back unchanged");
}

}  // namespace fuzz
