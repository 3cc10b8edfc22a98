#include "app/sim/ScreenCommands.h"

#include <fstream>
#include <sstream>
#include <string_view>

#include "app/host/GameStateView.h"
#include "app/sim/SimDriver.h"
#include "engine/core/GameObject.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Platform.h"
#include "engine/platform/RecordJson.h"
#include "engine/ui/CanvasGroup.h"
#include "game/flow/Manager.h"
#include "game/profile/Global.h"
#include "game/progression/Spaceship.h"
#include "game/record/PlayerText.h"
#include "game/ui/LoadingScreen.h"
#include "game/ui/WindowsSystem.h"

namespace floemark {

namespace {

bool WindowOpen(const engine::Ref<engine::GameObject>& window) {
    if (!window) return false;
    auto* w = window->GetComponent<WindowsSystem>();
    return w && w->isOpen;
}

bool InMenu() {
    Manager* m = Manager::Instance;
    Global* g = Global::Instance;
    if (!m || !g || !m->startFinished || !LoadingScreen::Instance || !LoadingScreen::Instance->isOpen) return false;
    if (m->canControlUpDownMovement || m->isEnd || m->startGameHandle.IsRunning()) return false;
    // Back from a flight, the menu takes presses once it has faded in.
    if (!m->canvasMenu || !m->canvasMenu->gameObject().activeInHierarchy() || !m->canvasMenu->interactable())
        return false;
    // Windows still opening count as open.
    return g->activeWindow.empty();
}

}  // namespace

void AddScreenCommands(SimDriver& driver) {
    GameHost& host = driver.host();
    host.conditions["menu"] = InMenu;
    host.conditions["flight"] = [] { return Manager::Instance && Manager::Instance->canControlUpDownMovement; };
    // The rig leaving the station, and coming back to it, before the reward window.
    host.conditions["takeoff"] = [] { return std::string_view(GamePhase()) == "takeoff"; };
    host.conditions["docking"] = [] { return std::string_view(GamePhase()) == "docking"; };
    host.conditions["docked"] = [] { return Manager::Instance && WindowOpen(Manager::Instance->rewardWindow); };
    host.conditions["ended"] = [] { return Manager::Instance && WindowOpen(Manager::Instance->windowEndGame); };
    host.conditions["wave"] = [] {
        Manager* m = Manager::Instance;
        return m && m->obj_warningAsteroidWave && m->obj_warningAsteroidWave->activeInHierarchy();
    };
    host.stateWriters.push_back([](nlohmann::ordered_json& j) {
        if (!Global::Instance) return;
        const Global::Player& p = *Global::Instance->player;
        j["levelendless"] = p.levelendless;
        j["boosters"] = p.boosters;
        j["ship"] = Spaceship::selected;
    });
}

std::optional<std::string> RestoreProfile(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return "cannot read the profile '" + file + "'";
    // A record is a few hundred bytes; a device or an endless file is not read to its end.
    std::string text(kLongestProfile + 1, '\0');
    // The buffer is one byte longer than the limit, so a file of exactly 1048576 bytes passes,
    // while one that yields 1048577 is known to be too long. A shorter file makes the read fail,
    // which is expected; gcount still tells how much came in.
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<size_t>(in.gcount()));
    if (text.size() > kLongestProfile) return "the profile '" + file + "' is too long for a player record";
    Global::Player record;
    if (!ReadPlayerText(text, record)) return "the profile '" + file + "' is not a player record";
    // The start-up loads a stored record only once it has an identity.
    if (!Global::HasUsableId(record)) record.objectId = "LOCAL";
    engine::KeyValueStore& store = engine::Platform::store();
    // Nothing is stored until the record has been read and parsed, so a bad file leaves the
    // device's profile as it was.
    store.SetString(Global::kPlayerSaveKey, engine::RecordJson::Write(record));
    store.SetInt(Global::kIntroKey, 1);
    store.Save();
    return std::nullopt;
}

}  // namespace floemark
