// The five spaceship types that can fly the rig: the fixed table of their stats, the
// purchase table of the four that are bought, the current selection (kept across scene
// reloads) and the purchase flow of the spaceships window.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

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
    struct SpaceshipStats {
        float Speed = 0;
        float IceDurability = 0;  // damage factor: larger means more damage per hit
        float Fuel = 0;           // burn rate in tank units per second
        float Agility = 0;
        float Multiplier = 0;
    };

    static inline Spaceship* Instance = nullptr;
    // The selected ship; process-wide, kept across scene reloads.
    static inline int selected = 0;
    engine::Ref<engine::Image> spaceshipButtonIcon;
    std::vector<std::shared_ptr<engine::Sprite>> spaceshipsSprites;  // 5
    std::vector<engine::Ref<engine::SpriteRenderer>> spaceship;      // the rig's ship pictures
    std::vector<engine::Ref<engine::Image>> spaceshipButtons;        // 5, one per ship
    engine::Color buttonSelected, buttonNormal;
    std::vector<engine::Ref<engine::GameObject>> buttonLocks;  // 4, by buy index
    std::array<int, 4> spaceshipsCost = {10000, 20000, 50000, 100000};
    std::array<int, 4> spaceshipsLevel = {50, 100, 150, 200};
    std::array<SpaceshipStats, 5> spaceshipStats = Table();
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
    static std::array<SpaceshipStats, 5> Table();
    // The selected ship's stats, also before the component exists (ship 0 at launch).
    static const SpaceshipStats& Selected();

private:
    const SpaceshipStats& Stats() const;
    engine::Routine WaitForProfile();
};

}  // namespace floemark
