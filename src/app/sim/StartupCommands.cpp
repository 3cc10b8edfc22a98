/*
 * Registers named conditions, one state writer and the `board` command with the script driver and
 * its host. Each of them looks up the Manager or Leaderboard singleton at the moment it is asked,
 * so registering works before either exists. Until then a condition is false, the state lacks the
 * fields and the command returns an error text.
 */
#include "app/sim/StartupCommands.h"

#include <fstream>
#include <iostream>
#include <sstream>

#include "app/sim/SimDriver.h"
#include "engine/core/GameObject.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Platform.h"
#include "engine/platform/RecordJson.h"
#include "engine/ui/RectTransform.h"
#include "game/flow/Manager.h"
#include "game/profile/Global.h"
#include "game/ui/Leaderboard.h"
#include "game/ui/LoadingScreen.h"

namespace floemark {

namespace {

using Args = std::vector<std::string>;
using Result = std::optional<std::string>;

// A null reference counts as hidden, so callers check only the Manager itself.
bool Showing(const Manager::GameObjectRef& o) { return o && o->activeInHierarchy(); }

// Entries laid out on a board (the stale ones of an earlier build not counted).
int EntriesOn(const Leaderboard::LeaderboardData& board) {
    if (!board.Content) return 0;
    int n = 0;
    // Children without a LeaderboardButton are passed over, so other objects under Content do not
    // raise the count.
    for (engine::Transform* child : board.Content->children())
        if (!child->gameObject().IsPendingDestroy() && child->gameObject().GetComponent<LeaderboardButton>()) ++n;
    return n;
}

// A board with entries whose last one is laid out too (they are made a few a frame).
bool Built(const Leaderboard::LeaderboardData& board) {
    const int n = EntriesOn(board);
    // With 50 scores and 20 rows made so far, 20 >= 50 fails and a wait goes on; at 50 rows it
    // holds. An empty ListScore would pass the comparison with 0 rows, so n > 0 is asked first and
    // a board without entries never counts as built.
    return n > 0 && static_cast<size_t>(n) >= board.ListScore.size();
}

}  // namespace

void AddStartupCommands(SimDriver& driver) {
    GameHost& host = driver.host();

    host.conditions["started"] = [] { return Manager::Instance && Manager::Instance->startFinished; };
    host.conditions["update-window"] = [] { return Manager::Instance && Showing(Manager::Instance->windowUpdateGame); };
    host.conditions["banned"] = [] { return Manager::Instance && Showing(Manager::Instance->UIBanned); };
    host.conditions["board:normal"] = [] {
        return Leaderboard::Instance && Built(Leaderboard::Instance->LeaderboardNormal);
    };
    host.conditions["board:endless"] = [] {
        return Leaderboard::Instance && Built(Leaderboard::Instance->LeaderboardEndless);
    };

    // While a singleton is missing its fields are left out, not written as false or 0.
    host.stateWriters.push_back([](nlohmann::ordered_json& j) {
        if (Manager* m = Manager::Instance) {
            j["started"] = m->startFinished;
            j["banned"] = Showing(m->UIBanned);
            j["update"] = Showing(m->windowUpdateGame);
        }
        if (Leaderboard* b = Leaderboard::Instance)
            j["boards"] = {{"normal", EntriesOn(b->LeaderboardNormal)}, {"endless", EntriesOn(b->LeaderboardEndless)}};
    });

    driver.AddCommand("board", "board normal|endless",
                      "open a leaderboard as its menu button does (fetched when the player's value changed)",
                      [](const Args& a, std::ostream&) -> Result {
                          if (a.size() != 1 || (a[0] != "normal" && a[0] != "endless"))
                              return "board needs normal or endless";
                          if (!Leaderboard::Instance) return "the leaderboard has not started yet";
                          // Success means the board was asked to open, not that its rows are
                          // there; a script waits for board:normal or board:endless for that.
                          Leaderboard::Instance->OpenBoard(a[0] == "endless");
                          return std::nullopt;
                      });
}

}  // namespace floemark
