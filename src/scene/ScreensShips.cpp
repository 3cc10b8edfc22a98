// The spaceship catalogue: one row per ship with its picture and its four stats as pips,
// the selected one lit; the four ships that are bought lie behind locks that name their
// level and price and start the purchase. The purchase question and the information
// window (too low a level) open over the catalogue.
#include <algorithm>
#include <cmath>

#include "assets/GameArt.h"
#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Ui.h"
#include "game/flight/SpaceshipController.h"
#include "game/localisation/Language.h"
#include "game/profile/Global.h"
#include "game/progression/Spaceship.h"
#include "game/ui/WindowsSystem.h"
#include "scene/ControlNames.h"
#include "scene/SceneParts.h"
#include "scene/ScreensScene.h"
#include "scene/WindowKit.h"

namespace floemark::screens {

using engine::Color;
using engine::Ui;
using engine::Vector2;
using kit::Look;

namespace {

// A key's words followed by a fixed ending, in the chosen language: "Level 50".
class KeyWithNumber : public engine::Component {
public:
    engine::Ref<engine::Text> text;
    // The ending is joined straight onto the words, so any space between them has to come from one
    // of the two strings.
    std::string key, ending;
    // Looks the words up anew each frame, so a language switch shows without anyone telling this
    // label. The text is set only when the result differs from what is shown.
    void LateUpdate() override {
        if (!text) return;
        // Until the language is set, the words come from the window kit's own lookup.
        std::string shown = (Language::isSet ? Language::Text(key) : kit::TextOf(key)) + ending;
        if (text->text() != shown) text->SetText(std::move(shown));
    }
};

// How good a ship is at each stat, 1 to 5 pips: faster, gentler on the ice, thriftier with
// fuel, quicker to steer. The ice stat is the damage a hit does and fuel the burn rate, so
// less is better for both.
struct Pips {
    // PipsOf fills these by position, so a change of order here must be made there too.
    int speed, ice, fuel, agility;
};
// Turns raw stats into pips, with the two "less is better" stats subtracted from a constant so
// that a smaller value gives more pips.
Pips PipsOf(const Spaceship::SpaceshipStats& s) {
    // Rounds to the nearest whole pip, then limits it, so a stat outside the expected range still
    // lights at least one pip and at most five.
    auto clamp = [](float v) { return std::clamp(static_cast<int>(std::lround(v)), 1, 5); };
    // Each 0.3 less ice damage adds a pip: 1.6 gives 0.3 / 0.3 = 1 and 0.4 gives 1.5 / 0.3 = 5.
    // Fuel loses a pip per whole unit, so 2 gives 4. Agility gains one per half unit: 1 gives 1, 2
    // gives 3 and 3 gives 5.
    return {clamp(s.Speed), clamp((1.9f - s.IceDurability) / 0.3f), clamp(6 - s.Fuel), clamp(2 * s.Agility - 1)};
}

// Draws one stat at height y of the row. The key serves both as the label's object name and as its
// text key.
void StatLine(engine::Transform& row, const char* key, int pips, float y) {
    engine::Text& label = kit::MakeText(row, key, key, {58, 10}, Look::kBody, engine::TextAnchor::MiddleLeft);
    label.SetColor(Look::ink);
    Place(label, {0.5f, 0.5f}, {-27, y});
    for (int i = 0; i < 5; ++i) {
        // The first `pips` squares are lit and the rest stay dim: with 3, squares 0 to 2 are lit
        // and 3 and 4 are not.
        engine::Image& pip = Ui::CreateImage(row, "Pip", {6, 6}, i < pips ? Palette('c') : Look::steel.WithAlpha(0.6f));
        pip.SetRaycastTarget(false);
        // The squares' centres fall at x = 8, 16, 24, 32 and 40, leaving 2 units between squares 6
        // wide.
        Place(pip, {0.5f, 0.5f}, {static_cast<float>(8 + 8 * i), y});
    }
}

// Builds both dialogs and hands their windows and texts to the Spaceship component. The question
// and the price start empty here. Neither dialog may close other windows, so the catalogue stays
// open beneath.
void BuildPurchaseWindows(SceneParts& parts, Spaceship& ships) {
    // The button callbacks outlive this function, so they keep a Ref and test it before each use.
    engine::Ref<Spaceship> shop(&ships);
    kit::Window buy = kit::BuildWindow(*parts.windowLayer, {.name = "WindowBuySpaceship",
                                                            .titleKey = "spaceships_buytitle",
                                                            .size = {210, 120},
                                                            .canCloseOtherWindows = false});
    engine::Text& question = kit::MakeText(*buy.content, "BuyInfo", "", {190, 22}, Look::kBody);
    Place(question, {0.5f, 1}, {0, -14});
    // The price as the catalogue writes it, beside its coin.
    engine::GameObject& priceRow = Ui::CreateObject(*buy.content, "PriceRow");
    Ui::Rect(priceRow).SetSizeDelta({190, 16});
    Place(Ui::Rect(priceRow), {0.5f, 1}, {0, -36});
    priceRow.AddComponent<kit::CentredRow>();
    Icon(priceRow.transform(), "Coin", GameArt::Get().Icons().coin);
    engine::Text& price = kit::MakeText(priceRow.transform(), "Price", "", {100, 16}, Look::kTitle);
    price.SetColor(Look::amber);
    engine::Ref<WindowsSystem> buyWindow(buy.system);
    engine::Button& yes = kit::MakeButton(*buy.content, controls::kBuySpaceshipYes, "spaceships_yes", {72, 22}, [shop] {
        if (shop) shop->UnlockShip();
    });
    Place(yes, {0.5f, 0}, {-44, 16});
    // The test answers true when nothing stands in the way of buying. A shop that is gone also
    // counts as true, so the coins are not blamed for it.
    kit::AddWhyNot(yes, "info_notenoughcoins", [shop] { return !shop || shop->CanAfford(); });
    engine::Button& no = kit::MakeButton(
        *buy.content, "ButtonBuySpaceshipNo", "spaceships_no", {72, 22},
        [buyWindow] {
            // This call toggles the window; the button can only be pressed while the window is
            // open, so here it closes it.
            if (buyWindow) buyWindow->WindowChangeState();
        },
        kit::ButtonStyle::Quiet);
    Place(no, {0.5f, 0}, {44, 16});
    ships.WindowBuySpaceship = buy.system;
    ships.spaceshipBuyInfo = &question;
    ships.spaceshipBuyPrice = &price;

    // This window has no buttons of its own, hence the closing cross.
    kit::Window info = kit::BuildWindow(*parts.windowLayer, {.name = "WindowSpaceshipInfo",
                                                             .titleKey = "info_title",
                                                             .size = {210, 96},
                                                             .closeCross = true,
                                                             .canCloseOtherWindows = false});
    engine::Text& words = kit::MakeText(*info.content, "InfoText", "", kit::ContentSize(info) - Vector2{8, 8});
    ships.WindowInformation = info.system;
    ships.infoText = &words;
}

}  // namespace

// Must run before BuildMenu, which takes the returned window for its button and the first ship
// picture, filled in here, for its icon. Without a Spaceship component it returns null, and the
// menu's button then does nothing.
WindowsSystem* BuildSpaceshipWindows(SceneParts& parts) {
    Spaceship* ships = parts.spaceship;
    if (!ships) return nullptr;
    engine::Ref<Spaceship> shop(ships);
    // Its title just under the menu's logo, which shows whole above it; on the shortest
    // screens its lower edge passes below the menu's endless row, hiding it whole.
    engine::Transform& place = kit::WindowPlace(*parts.windowLayer, "WindowSpaceshipsPlace", {0, -275}, {0.5f, 1});
    kit::Window w = kit::BuildWindow(
        place, {.name = "WindowSpaceships", .titleKey = "spaceships_title", .size = {250, 336}, .closeCross = true});
    engine::Transform& content = *w.content;
    ships->buttonNormal = Look::lightSteel;
    ships->buttonSelected = Palette('F');
    // Both lists are found by position, so they are emptied before the rows are appended in ship
    // order.
    ships->spaceshipButtons.clear();
    ships->buttonLocks.clear();
    // The rig's pictures follow the selection.
    if (ships->spaceship.empty() && parts.rig) {
        for (engine::Transform* t : {parts.rig->shipLeft.Get(), parts.rig->shipRight.Get()})
            if (t)
                if (auto* r = t->gameObject().GetComponent<engine::SpriteRenderer>()) ships->spaceship.emplace_back(r);
    }
    // A list that is already filled is kept. The rows below read entries 0 to 4, so it must hold
    // at least five.
    if (ships->spaceshipsSprites.empty())
        for (int i = 0; i < GameArt::kShips; ++i)
            ships->spaceshipsSprites.push_back(kit::SpriteOf(GameArt::Get().Ship(i)));

    const auto table = Spaceship::Table();
    for (int i = 0; i < 5; ++i) {
        // Rows are 56 high and 61 apart, which leaves gaps of 5: the centres run 128, 67, 6, -55,
        // -116.
        const float y = 128.0f - 61.0f * static_cast<float>(i);
        engine::Image& face = Ui::CreateImage(content, "Spaceship" + std::to_string(i), {232, 56}, ships->buttonNormal,
                                              Look::Get().buttonPlain);
        face.SetType(engine::ImageType::Sliced);
        Place(face, {0.5f, 0.5f}, {0, y});
        auto& button = face.gameObject().AddComponent<engine::Button>();
        button.SetTargetGraphic(&face);
        button.onClick.AddListener([shop, i] {
            if (!shop) return;
            shop->SelectSpaceship(i);
            shop->SelectSpaceshipSave(i);
        });
        ships->spaceshipButtons.emplace_back(&face);
        engine::Transform& row = face.transform();
        Place(Picture(row, "Ship", ships->spaceshipsSprites[static_cast<size_t>(i)], {44, 44}), {0.5f, 0.5f}, {-88, 0});
        const Pips pips = PipsOf(table[static_cast<size_t>(i)]);
        StatLine(row, "spaceships_speed", pips.speed, 18);
        StatLine(row, "spaceships_ice", pips.ice, 6);
        StatLine(row, "spaceships_fuel", pips.fuel, -6);
        StatLine(row, "spaceships_agility", pips.agility, -18);
        // The first ship has no lock, level or price.
        if (i == 0) continue;

        // Ship i is bought with buy index i - 1.
        const int buyIndex = i - 1;
        // The name carries the ship's number, not the buy index: the lock on ship 1 ends in 1. The
        // zero size is replaced by the stretch over the whole row.
        engine::Image& lock = Ui::CreateImage(row, controls::kSpaceshipLock + std::to_string(i), {0, 0}, Color::White(),
                                              Look::Get().cover);
        lock.SetType(engine::ImageType::Sliced);
        Ui::Rect(lock).StretchToParent();
        // The lock lies over the row's face with a button of its own, so while it is there a tap
        // starts the purchase instead of selecting the ship.
        auto& buyButton = lock.gameObject().AddComponent<engine::Button>();
        buyButton.SetTargetGraphic(&lock);
        buyButton.onClick.AddListener([shop, buyIndex] {
            if (shop) shop->BuyNewSpaceship(buyIndex);
        });
        engine::Image& plate = Ui::CreateImage(lock.transform(), "Price", {62, 44}, Look::navy.WithAlpha(0.9f));
        // Lets taps on the price plate through to the lock behind it.
        plate.SetRaycastTarget(false);
        Place(plate, {1, 0.5f}, {-36, 0});
        Place(Icon(plate.transform(), "Padlock", GameArt::Get().Icons().lock), {0.5f, 0.5f}, {0, 12});
        engine::Text& level = kit::MakeText(plate.transform(), "Level", "", {60, 10}, Look::kBody);
        level.SetColor(Look::text);
        Place(level, {0.5f, 0.5f}, {0, -3});
        auto& words = level.gameObject().AddComponent<KeyWithNumber>();
        words.text = &level;
        words.key = "menu_wbslevel";
        words.ending = std::to_string(ships->spaceshipsLevel[static_cast<size_t>(buyIndex)]);
        // Shows the words at once, before the component's first LateUpdate.
        level.SetText(kit::TextOf(words.key) + words.ending);
        Place(Icon(plate.transform(), "Coin", GameArt::Get().Icons().coin), {0.5f, 0.5f}, {-22, -15});
        engine::Text& price =
            kit::MakeText(plate.transform(), "Cost", "", {44, 10}, Look::kBody, engine::TextAnchor::MiddleLeft);
        price.SetText(Global::FormatNumber(ships->spaceshipsCost[static_cast<size_t>(buyIndex)]));
        price.SetColor(Look::amber);
        Place(price, {0.5f, 0.5f}, {9, -15});
        // Locks are stored by buy index, like the levels and costs: ship 3 has its lock, level and
        // cost at position 2.
        ships->buttonLocks.emplace_back(&lock.gameObject());
    }
    BuildPurchaseWindows(parts, *ships);
    return w.system;
}

}  // namespace floemark::screens
