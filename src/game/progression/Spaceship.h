// The spaceships window and the ship that flies the rig: the tables of Ships.h as the
// window shows and sells them, the current selection (kept across scene reloads) and the
// purchase flow.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/progression/Ships.h"

namespace engine {
class GameObject;
class Image;
class Sprite;
class SpriteRenderer;
class Text;
}  // namespace engine

namespace floemark {

class WindowsSystem;

class Spaceship : public engine::Component {
public:
    using SpaceshipStats = floemark::SpaceshipStats;

    static inline Spaceship* Instance = nullptr;
    // The selected ship; process-wide, kept across scene reloads.
    static inline int selected = 0;
    engine::Ref<engine::Image> spaceshipButtonIcon;
    std::vector<std::shared_ptr<engine::Sprite>> spaceshipsSprites;  // 5
    std::vector<engine::Ref<engine::SpriteRenderer>> spaceship;      // the rig's ship pictures
    std::vector<engine::Ref<engine::Image>> spaceshipButtons;        // 5, one per ship
    engine::Color buttonSelected, buttonNormal;
    std::vector<engine::Ref<engine::GameObject>> buttonLocks;  // 4, by buy index
    std::array<int, kShipsToBuy> spaceshipsCost = kShipCosts;
    std::array<int, kShipsToBuy> spaceshipsLevel = kShipLevels;
    std::array<SpaceshipStats, kShipCount> spaceshipStats = Table();
    engine::Ref<WindowsSystem> WindowBuySpaceship;
    engine::Ref<WindowsSystem> WindowInformation;
    engine::Ref<engine::Text> infoText;           // the information window's text
    engine::Ref<engine::Text> spaceshipBuyInfo;   // the purchase question
    engine::Ref<engine::Text> spaceshipBuyPrice;  // the price beneath it, beside a coin
    // The player has the coins for the ship the purchase question asks about.
    bool CanAfford() const;
    int savedBuyId = 0;

    void Start() override;
    void OnDestroy() override;

    float GetSpeed() const { return Stats().Speed; }
    float GetFuel() const { return Stats().Fuel; }
    float GetAgility() const { return Stats().Agility; }
    float GetIceDurability() const { return Stats().IceDurability; }
    float GetMultiplier() const { return Stats().Multiplier; }

    void SelectSpaceship(int spaceshipnum);
    void SelectSpaceshipSave(int spaceshipnum);
    void BuyNewSpaceship(int id);
    void UnlockShip();

    // The fixed stats of the five ships.
    static std::array<SpaceshipStats, kShipCount> Table() { return kShipStats; }
    // The selected ship's stats, also before the component exists (ship 0 at launch).
    static const SpaceshipStats& Selected();

private:
    const SpaceshipStats& Stats() const;
    engine::Routine WaitForProfile();
};

}  // namespace floemark
