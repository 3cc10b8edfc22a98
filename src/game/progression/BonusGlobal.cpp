/*
 * Sells booster packs and keeps the booster buttons in step with the player's stock. Once the
 * profile is loaded, UnlockCheck fills in the prices and unlock flags; until then the purchase
 * methods do nothing. A button's ActivateBonus leads to OpenBuyWindow, which stores the chosen id
 * in `bonusID`, and CanAfford and BuyBonus work from that id. Buttons add themselves to a shared
 * registry, through which RefreshButtons and DeselectAllBonus reach them.
 */
#include "game/progression/BonusGlobal.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/flow/Manager.h"
#include "game/profile/Global.h"
#include "game/ui/WindowsSystem.h"

namespace floemark {

namespace {
const engine::Color kSelected{0.2f, 0.8f, 0.2f, 1};
const engine::Color kNormal{0.7f, 0.7f, 0.7f, 1};

int Count(int id) {
    if (!Global::Instance) return 0;
    return Global::Instance->player->Boosters(id);
}
}  // namespace

void BonusGlobal::Start() { StartRoutine(UnlockCheck()); }

void BonusGlobal::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

engine::Routine BonusGlobal::UnlockCheck() {
    // Prices and unlocks are fixed once per scene, from the level the profile loaded with.
    co_await engine::Until([] { return Global::Instance && Global::Instance->isLoaded; });
    // At level 30 the packs cost 1120, 1020, 1320 and 920 coins, and the first two boosters are
    // unlocked (levels 15 and 25). A level gained later in the scene changes neither.
    int level = Global::Instance->player->level;
    bbPrice = Prices(level);
    for (size_t i = 0; i < kBoosterUnlockLevels.size(); ++i)
        if (level >= kUnlockLevels[i]) isBonusUnlocked[i] = true;
}

void BonusGlobal::OpenBuyWindow(int _id) {
    // The id becomes an array index further down, so a value outside 0 to 3 must stop here, as
    // must a call made before the prices exist.
    if (!IsBoosterId(_id) || !bbPrice) return;
    bonusID = _id;
    for (size_t i = 0; i < bbImage.size(); ++i)
        if (bbImage[i]) bbImage[i]->SetActive(static_cast<int>(i) == bonusID);
    if (bbPriceText) bbPriceText->SetText(Global::FormatNumber((*bbPrice)[static_cast<size_t>(bonusID)]));
    if (bbWindow) bbWindow->WindowChangeState();
}

bool BonusGlobal::CanAfford() const {
    return bbPrice && IsBoosterId(bonusID) && Global::Instance &&
           Global::Instance->player->money >= (*bbPrice)[static_cast<size_t>(bonusID)];
}

void BonusGlobal::BuyBonus() {
    if (!bbPrice || !IsBoosterId(bonusID)) return;
    Global::Player& p = *Global::Instance->player;
    int price = (*bbPrice)[static_cast<size_t>(bonusID)];
    // Checked again at the moment of purchase, so the sale does not depend on the caller having
    // asked CanAfford.
    if (p.money < price) return;
    if (Manager::Instance) Manager::Instance->TakeMoney(price);
    p.AddBoosters(bonusID, kBoosterPack);
    // Saved after the pack is added, so the stored profile includes the new boosters.
    Global::Instance->SavePlayer(true);
    RefreshButtons();
    if (Manager::Instance) Manager::Instance->RefreshBonusAmount(-1);
    if (bbWindow) bbWindow->WindowChangeState();
}

void BonusGlobal::RefreshButtons() {
    for (auto& b : allBonusButtons) {
        if (!b) continue;
        int n = Count(b->bonusID);
        b->SetAmountText(n <= 0 ? std::string("+") : std::to_string(n));
    }
}

// Unlike RefreshButtons, this writes the bare count, so an empty stock reads "0" here and "+"
// there.
void BonusGlobal::DeselectAllBonus() {
    isBonusSelected.fill(false);
    for (auto& b : allBonusButtons) {
        if (!b) continue;
        if (b->image_button) b->image_button->SetColor(kNormal);
        b->SetAmountText(std::to_string(Count(b->bonusID)));
    }
}

// May be called repeatedly: Start and OnEnable both do so, in case BonusGlobal did not exist at
// the earlier call. `registered_` keeps the button from entering the list twice.
void BonusSelect::Register() {
    if (!image_button) image_button = GetComponent<engine::Image>();
    if (!bonusAmountLabel) bonusAmountLabel = GetComponentInChildren<engine::Text>(true);
    if (registered_ || !BonusGlobal::Instance) return;
    BonusGlobal::Instance->allBonusButtons.emplace_back(this);
    registered_ = true;
}

void BonusSelect::Start() {
    Register();
    if (BonusGlobal::Instance) BonusGlobal::Instance->RefreshButtons();
}

void BonusSelect::OnEnable() {
    BonusGlobal* g = BonusGlobal::Instance;
    if (!g) return;
    // A button first shown before its first frame (inside a window that opens) is in the
    // registry already, so the refresh below reaches it too.
    Register();
    auto* button = GetComponent<engine::Button>();
    // Keeps the index inside the flag arrays: a bonusID of -1 reads slot 0 and one of 7 reads slot
    // 3.
    const size_t id = static_cast<size_t>(std::clamp(bonusID, 0, kBoosterCount - 1));
    if (g->isBonusUnlocked[id]) {
        if (go_locked) go_locked->SetActive(false);
        if (button) button->SetInteractable(true);
        bool selected = g->isBonusSelected[id];
        if (image_button) image_button->SetColor(selected ? kSelected : kNormal);
        SetAmountText(selected ? std::string() : std::to_string(Count(bonusID)));
    } else if (button) {
        button->SetInteractable(false);
    }
    g->RefreshButtons();
}

void BonusSelect::ActivateBonus() {
    if (BonusGlobal::Instance) BonusGlobal::Instance->OpenBuyWindow(bonusID);
}

void BonusSelect::SetAmountText(const std::string& amount) {
    if (bonusAmountLabel) bonusAmountLabel->SetText(amount);
}

}  // namespace floemark
