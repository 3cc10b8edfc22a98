/*
 * Reads the live game through its singletons and writes a small summary of it as JSON. Each
 * singleton may be absent, and then its fields are left out; "phase" and "windows" are written
 * regardless, as "none" and an empty array if need be. Nothing in the game is changed.
 */
#include "app/host/GameStateView.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/flight/IceBehaviour.h"
#include "game/flow/Manager.h"
#include "game/profile/Global.h"
#include "game/ui/WindowsSystem.h"

namespace floemark {

namespace {
// Rounds to the nearest multiple of `unit`, which must not be zero: 12.346 with 0.01 gives 1235
// steps, about 12.35.
double Rounded(double v, double unit) { return std::round(v / unit) * unit; }
}  // namespace

const char* GamePhase() {
    Manager* m = Manager::Instance;
    if (!m) return "none";
    // The order decides when several flags hold: an ended game reports "ended" even if the
    // controls are still on.
    if (m->isEnd) return "ended";
    if (m->canControlUpDownMovement) return "flight";
    // A mission docks once its distance is flown; an endless run counts up and never docks.
    if (m->startGameHandle.IsRunning()) return !m->isEndlessMode && m->currentKilometers <= 0 ? "docking" : "takeoff";
    return "menu";
}

void WriteGameState(nlohmann::ordered_json& j) {
    if (Global* g = Global::Instance) {
        const Global::Player& p = *g->player;
        j["level"] = p.level;
        j["money"] = p.money;
        j["moneyTotal"] = p.moneyTotal;
        j["moneySpent"] = p.moneySpent;
        // Only the kind of identity is shown, so a real identity never appears in this field.
        j["objectId"] = p.objectId.empty() ? "absent" : p.objectId == "LOCAL" ? "LOCAL" : "set";
        j["loaded"] = g->isLoaded;
    }
    j["phase"] = GamePhase();
    if (Manager* m = Manager::Instance) {
        j["km"] = Rounded(m->currentKilometers, 0.01);
        j["fuel"] = Rounded(m->fuelCurrent, 0.01);
        j["speed"] = Rounded(m->shipCurrentSpeed, 0.001);
        j["panel"] = m->textPanelInfo ? m->textPanelInfo->text() : "";
    }
    if (IceBehaviour::Instance) j["durability"] = Rounded(IceBehaviour::Instance->durability, 0.01);
    nlohmann::ordered_json open = nlohmann::ordered_json::array();
    if (Global* g = Global::Instance)
        for (auto& w : g->windows)
            if (w && w->isOpen) open.push_back(w->gameObject().name());
    j["windows"] = open;
}

}  // namespace floemark
