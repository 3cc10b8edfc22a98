/*
 * Shows, selects and sells the ships. When the profile has loaded, the saved choice is applied to
 * the scene and the locks of owned ships disappear. A purchase takes two steps: BuyNewSpaceship
 * checks the level, opens the question and keeps the buy index in `savedBuyId`; UnlockShip then
 * checks the coins and completes the sale for that index. Selecting a ship and saving the
 * selection are separate calls.
 */
#include "game/progression/Spaceship.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/flow/Manager.h"
#include "game/localisation/Language.h"
#include "game/profile/Global.h"
#include "game/ui/WindowsSystem.h"

namespace floemark {

// Falls back to the fixed table while no component is registered, so callers get valid stats at
// any time; the clamp keeps the index within the five ships.
const Spaceship::SpaceshipStats& Spaceship::Selected() {
    if (Instance) return Instance->Stats();
    return kShipStats[static_cast<size_t>(std::clamp(selected, 0, 4))];
}

const Spaceship::SpaceshipStats& Spaceship::Stats() const {
    return spaceshipStats[static_cast<size_t>(std::clamp(selected, 0, 4))];
}

void Spaceship::Start() {
    Instance = this;
    spaceshipStats = Table();
    StartRoutine(WaitForProfile());
}

void Spaceship::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

engine::Routine Spaceship::WaitForProfile() {
    co_await engine::Until([] { return Global::Instance && Global::Instance->isLoaded; });
    const Global::Player& p = *Global::Instance->player;
    SelectSpaceship(p.shipSelected);
    for (size_t i = 0; i < buttonLocks.size() && i < p.shipUnlocked.size(); ++i)
        if (p.shipUnlocked[i] == 1 && buttonLocks[i]) buttonLocks[i]->SetActive(false);
}

void Spaceship::SelectSpaceship(int n) {
    selected = std::clamp(n, 0, 4);
    // With no picture for this ship the sprite is null, and the pictures already shown stay; the
    // button colours still change.
    auto sprite = static_cast<size_t>(selected) < spaceshipsSprites.size()
                      ? spaceshipsSprites[static_cast<size_t>(selected)]
                      : nullptr;
    for (auto& r : spaceship)
        if (r && sprite) r->SetSprite(sprite);
    for (size_t i = 0; i < spaceshipButtons.size(); ++i)
        if (spaceshipButtons[i])
            spaceshipButtons[i]->SetColor(static_cast<int>(i) == selected ? buttonSelected : buttonNormal);
    if (spaceshipButtonIcon && sprite) spaceshipButtonIcon->SetSprite(sprite);
}

// Only records the choice, without touching the scene. The number is stored as given;
// SelectSpaceship clamps it when the profile is next applied.
void Spaceship::SelectSpaceshipSave(int n) {
    Global::Instance->player->shipSelected = n;
    Global::Instance->SavePlayer(true);
}

// Takes a buy index, not a ship number: id 1 is ship 2, at 20000 coins from level 100. At level 99
// the player gets the information window instead, and `savedBuyId` keeps its former value.
void Spaceship::BuyNewSpaceship(int id) {
    if (id < 0 || id > 3) return;
    const Global::Player& p = *Global::Instance->player;
    const size_t i = static_cast<size_t>(id);
    if (p.level < spaceshipsLevel[i]) {
        if (WindowInformation) WindowInformation->WindowChangeState();
        if (infoText)
            infoText->SetText(Language::Text("spaceships_notlevel") + Global::FormatNumber(spaceshipsLevel[i]));
        return;
    }
    if (WindowBuySpaceship) WindowBuySpaceship->WindowChangeState();
    savedBuyId = id;
    if (spaceshipBuyInfo) spaceshipBuyInfo->SetText(Language::Text("spaceships_buyinfo"));
    if (spaceshipBuyPrice) spaceshipBuyPrice->SetText(Global::FormatNumber(spaceshipsCost[i]));
}

bool Spaceship::CanAfford() const {
    const size_t b = static_cast<size_t>(std::clamp(savedBuyId, 0, 3));
    return Global::Instance && Global::Instance->player->money >= spaceshipsCost[b];
}

void Spaceship::UnlockShip() {
    Global::Player& p = *Global::Instance->player;
    const size_t b = static_cast<size_t>(std::clamp(savedBuyId, 0, 3));
    // The record's list can be shorter than the price table, so its size is checked before
    // anything changes.
    if (p.money < spaceshipsCost[b] || b >= p.shipUnlocked.size()) return;
    if (b < buttonLocks.size() && buttonLocks[b]) buttonLocks[b]->SetActive(false);
    // Set before the coin routine starts, so the save made there already contains the ship.
    p.shipUnlocked[b] = 1;
    if (WindowBuySpaceship) WindowBuySpaceship->WindowChangeState();
    // The coins go through the coin-taking routine, which also saves the profile.
    if (Manager::Instance) Manager::Instance->StartRoutine(Manager::Instance->TakeMoneyRoutine(spaceshipsCost[b]));
}

}  // namespace floemark
