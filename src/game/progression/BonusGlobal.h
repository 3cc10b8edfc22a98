// Boosters: four kinds of one-use aid (shield, explode, materialize, fuel), each unlocked
// at a level and bought in packs of three. `BonusGlobal` holds the prices, the unlock
// flags, the purchase window and the registry of booster buttons; `BonusSelect` is one
// booster button of the mission window.
#pragma once

#include <array>
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/progression/Boosters.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace floemark {

class BonusSelect;
class WindowsSystem;

class BonusGlobal : public engine::Component {
public:
    static inline BonusGlobal* Instance = nullptr;
    std::vector<engine::Ref<BonusSelect>> allBonusButtons;
    std::array<bool, kBoosterCount> isBonusSelected{};
    std::array<bool, kBoosterCount> isBonusUnlocked{};
    engine::Ref<WindowsSystem> bbWindow;
    std::vector<engine::Ref<engine::GameObject>> bbImage;  // one per booster, by id
    engine::Ref<engine::Text> bbPriceText;
    std::optional<std::array<int, kBoosterCount>> bbPrice;  // absent until the profile is loaded
    // The player has the coins for the pack the purchase window offers.
    bool CanAfford() const;
    int bonusID = 0;

    void Awake() override { Instance = this; }
    void Start() override;
    void OnDestroy() override;

    void OpenBuyWindow(int _id);
    void BuyBonus();
    void RefreshButtons();
    void DeselectAllBonus();

    // The prices at level L, by booster id, and the level each kind unlocks at.
    static constexpr std::array<int, kBoosterCount> Prices(int level) { return BoosterPrices(level); }
    static constexpr const std::array<int, kBoosterCount>& kUnlockLevels = kBoosterUnlockLevels;

private:
    engine::Routine UnlockCheck();
};

class BonusSelect : public engine::Component {
public:
    int bonusID = 0;
    engine::Ref<engine::GameObject> go_locked;
    engine::Ref<engine::Image> image_button;
    engine::Ref<engine::Text> bonusAmountLabel;

    void Start() override;
    void OnEnable() override;

    void ActivateBonus();
    void SetAmountText(const std::string& amount);

private:
    // Joins the registry once, with its image and amount text found.
    void Register();
    bool registered_ = false;
};

}  // namespace floemark
