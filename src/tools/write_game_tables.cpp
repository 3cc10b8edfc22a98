// Build step: writes the game's figures that the server's checks need (server/
// player-rules.js) as JSON, from the game's own tables (Ships.h, Boosters.h, Missions.h,
// Rewards.h), so that a change to a price or a ship changes the game and the server at
// once. The server runs from server/ alone, without a build, so the file lives there and
// is committed; the build rewrites it only when its contents change.
//
//   write_game_tables <game-tables.json>            writes the file if it differs
//   write_game_tables --check <game-tables.json>    exits 1 if the file differs
//
// Where the server works a figure out over all levels or adverts (the cheapest booster
// pack, an advert's pay), the figure is worked out here from the game's rule itself; where
// the server counts by a rule of its own shape (an advert's pay rising by the same step),
// that shape is checked here, and a game rule that no longer has it fails the build.
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <limits>
#include <sstream>
#include <string>
#include <system_error>

#include <nlohmann/json.hpp>

#include "game/flow/Missions.h"
#include "game/progression/Boosters.h"
#include "game/progression/Rewards.h"
#include "game/progression/Ships.h"
#include "game/record/Player.h"

namespace {

using floemark::kShipCount;
using Json = nlohmann::ordered_json;

// Levels at which the server's reckoning of a mission's length is held to the game's: the
// first, either side of each ship's level, and far up.
constexpr int kLengthLevels[] = {1, 10, 49, 50, 100, 150, 199, 200, 254, 1000, 9999, 10000};
// Adverts over which the pay is checked to rise by one step each.
constexpr int kAdvertsChecked = 2'000'000;

// A figure as JSON: a whole number where it is one.
Json Figure(double value) {
    if (std::floor(value) == value && std::fabs(value) < 1e15) return static_cast<long long>(value);
    return value;
}

bool Fail(const std::string& why) {
    std::cerr << "write_game_tables: error: " << why << '\n';
    return false;
}

bool Tables(Json& out) {
    using namespace floemark;
    out["about"] =
        "The game's figures that the server's checks need, written by the build from the game's tables "
        "(src/tools/write_game_tables.cpp); change those and build, not this file.";

    // Each ship with what it costs and from which level (the ones on sale), its top speed,
    // how far it flies a second at top speed, how far a continue takes it and what a mission
    // with intact ice pays for it.
    Json ships = Json::array();
    for (std::size_t i = 0; i < kShipCount; ++i) {
        const float speed = kShipStats[i].Speed;
        const float top = RigTopSpeed(speed);
        Json ship;
        ship["speed"] = Figure(speed);
        for (std::size_t b = 0; b < kShipsToBuy; ++b) {
            if (ShipOfBuyIndex(b) != i) continue;
            ship["buyIndex"] = b;
            ship["cost"] = kShipCosts[b];
            ship["unlockLevel"] = kShipLevels[b];
        }
        ship["topSpeed"] = Figure(top);
        ship["kilometresPerSecond"] = Figure(KilometresPerSecond(top, speed));
        ship["continueKilometres"] = ContinueKilometres(top, speed);
        ship["intactIcePay"] = IntactIcePay(speed);
        ships.push_back(ship);
    }
    out["ships"] = ships;

    // The cheapest pack a player of any level can buy.
    int cheapest = std::numeric_limits<int>::max();
    for (int level = 1; level <= kMaxLevel; ++level)
        for (const int price : BoosterPrices(level)) cheapest = std::min(cheapest, price);
    if (cheapest <= 0)
        return Fail("a booster pack costs nothing at some level; the server bounds boosters by the coins spent");
    Json boosters;
    boosters["kinds"] = kBoosterCount;
    boosters["pack"] = kBoosterPack;
    boosters["cheapestPack"] = cheapest;
    boosters["giftEveryLevels"] = kGiftEveryLevels;
    boosters["giftBoosters"] = kGiftBoosters;
    out["boosters"] = boosters;

    Json missions;
    missions["levelOffset"] = kMissionLevelOffset;
    missions["kilometresScale"] = Figure(kMissionKilometresScale);
    Json lengths;
    for (const int level : kLengthLevels) lengths[std::to_string(level)] = MissionKilometres(level);
    missions["kilometresAt"] = lengths;
    out["missions"] = missions;

    const int first = AdvertReward(0);
    const int rise = AdvertReward(1) - first;
    for (int watched = 0; watched <= kAdvertsChecked; ++watched)
        if (AdvertReward(watched) != first + rise * watched)
            return Fail("the advert after " + std::to_string(watched) +
                        " pays no longer the first advert's pay and the same rise for each before it; "
                        "server/player-rules.js (advertPay) counts it so and must change with it");
    Json adverts;
    adverts["firstReward"] = first;
    adverts["rewardRise"] = rise;
    out["adverts"] = adverts;
    return true;
}

bool Read(const std::filesystem::path& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    text = bytes.str();
    return !in.bad();
}

// Writes `text` to `path` through a file of this process beside it, so that two builds
// writing the same file at once never leave half of one.
bool Write(const std::filesystem::path& path, const std::string& text) {
    const std::filesystem::path temporary = path.string() + "." + std::to_string(::getpid()) + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text;
        if (!out) return Fail("cannot write " + temporary.string());
    }
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    if (error) {
        std::filesystem::remove(temporary, error);
        return Fail("cannot write " + path.string());
    }
    return true;
}

int Run(int argc, char** argv) {
    const bool check = argc == 3 && std::string(argv[1]) == "--check";
    if (!(argc == 2 || check)) {
        std::cerr << "usage: write_game_tables [--check] <game-tables.json>\n";
        return 2;
    }
    const std::filesystem::path path = argv[argc - 1];
    Json tables;
    if (!Tables(tables)) return 1;
    const std::string text = tables.dump(2) + "\n";
    std::string stored;
    const bool found = Read(path, stored);
    const bool same = found && stored == text;
    if (check) {
        if (same) return 0;
        std::cerr << path.string() << ": error: " << (found ? "out of date with the game's tables" : "missing")
                  << "; build the game (it writes the file) and commit it\n";
        return 1;
    }
    if (same) return 0;
    return Write(path, text) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return Run(argc, argv);
    } catch (const std::exception& e) {
        std::cerr << "write_game_tables: error: " << e.what() << '\n';
        return 1;
    }
}
