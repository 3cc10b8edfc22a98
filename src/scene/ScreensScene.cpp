// The screens of the game: the main menu with its information panel, the coin counter and
// the interface particles here; the flight screen, the mission windows, the end of a run,
// the reward and the spaceship catalogue in the Screens*.cpp files beside this one.
//
// Layers, lowest first: the menu and the flight screen (10), the information panel (20),
// the always-visible canvas with the coin counter (100, made by the overlays), the
// dialogs (130 and up), the hints (150), the astronaut (160), the loading doors (200).
// The flying reward coin, the gift and the particles draw at 145, over the dialogs.
#include "scene/ScreensScene.h"

#include <cmath>

#include "assets/GameArt.h"
#include "assets/GamePalette.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/ui/PulseAnimation.h"
#include "engine/ui/Ui.h"
#include "game/flow/Manager.h"
#include "game/graphics/CanvasParticle.h"
#include "game/localisation/Language.h"
#include "game/profile/Global.h"
#include "game/progression/Spaceship.h"
#include "game/ui/DrawOrder.h"
#include "game/ui/Leaderboard.h"
#include "game/ui/Settings.h"
#include "game/ui/WindowsSystem.h"
#include "scene/ControlNames.h"
#include "scene/SceneParts.h"
#include "scene/WindowKit.h"

namespace floemark {

using engine::Color;
using engine::Ui;
using engine::Vector2;
using kit::Look;

namespace screens {

// ---- small builders -----------------------------------------------------------------------

engine::CanvasGroup& MakeScreen(SceneParts& parts, std::string name, int order) {
    engine::Canvas& canvas = Ui::CreateCanvas(parts.scene, std::move(name), order);
    return canvas.gameObject().AddComponent<engine::CanvasGroup>();
}

engine::Image& Icon(engine::Transform& parent, std::string name, const Art& art, int scale) {
    engine::Image& image = Ui::CreateImage(
        parent, std::move(name),
        {static_cast<float>(art.picture.width() * scale), static_cast<float>(art.picture.height() * scale)},
        Color::White(), kit::SpriteOf(art));
    image.SetRaycastTarget(false);
    return image;
}

engine::Image& Picture(engine::Transform& parent, std::string name, std::shared_ptr<engine::Sprite> sprite,
                       Vector2 size) {
    engine::Image& image = Ui::CreateImage(parent, std::move(name), size, Color::White(), std::move(sprite));
    image.SetPreserveAspect(true);
    image.SetRaycastTarget(false);
    return image;
}

void Place(engine::RectTransform& rect, Vector2 anchor, Vector2 offset) {
    rect.SetAnchors(anchor, anchor);
    rect.SetAnchoredPosition(offset);
}

void Place(engine::Component& c, Vector2 anchor, Vector2 offset) { Place(Ui::Rect(c), anchor, offset); }

engine::GameObject& ValueIcon(engine::Transform& parent, std::string name, const Art& art) {
    engine::GameObject& o = Ui::CreateObject(parent, std::move(name));
    Ui::Rect(o).SetSizeDelta({50, 20});
    Place(Icon(o.transform(), "Icon", art), {0, 0.5f}, {11, 0});
    engine::Text& value =
        kit::MakeText(o.transform(), "Value", "", {28, 12}, Look::kBody, engine::TextAnchor::MiddleLeft);
    Place(value, {0, 0.5f}, {37, 0});
    return o;
}

engine::GameObject& RequirementValueIcon(engine::Transform& parent, std::string name, int slot) {
    const GameArt& art = GameArt::Get();
    engine::GameObject& o = ValueIcon(parent, std::move(name), art.RequirementIcon(slot, false));
    if (slot >= PickupArt::kGems) return o;
    // The gem icons follow the colour-blind switch as the gems in flight do.
    engine::Transform* icon = o.transform().Find("Icon");
    if (!icon) return o;
    auto& marker = icon->gameObject().AddComponent<RequirementColorblind>();
    marker.isBlue = slot == 0;
    marker.isRed = slot == 1;
    marker.isGreen = slot == 2;
    marker.sprite_blue_normal = marker.sprite_red_normal = marker.sprite_green_normal =
        kit::SpriteOf(art.RequirementIcon(slot, false));
    marker.sprite_blue_colorblind = marker.sprite_red_colorblind = marker.sprite_green_colorblind =
        kit::SpriteOf(art.RequirementIcon(slot, true));
    return o;
}

Color Palette(char letter) {
    engine::Pixel p = GamePalette::Colour(letter);
    return Color::Bytes(p.r, p.g, p.b, p.a);
}

void AimHint(SceneParts& parts, int hint, engine::GameObject* at) {
    kit::HintPointer* pointer = parts.hintPointer[static_cast<size_t>(hint)];
    if (pointer && at) pointer->target = &Ui::Rect(*at);
}

engine::Button& MakePlainButton(engine::Transform& parent, std::string name, Vector2 size,
                                std::function<void()> onClick) {
    engine::Button& b = kit::MakeButton(parent, std::move(name), "", size, std::move(onClick));
    if (engine::Transform* label = b.transform().Find("Text")) label->gameObject().SetActive(false);
    return b;
}

// ---- widgets ------------------------------------------------------------------------------

void LevelLabel::LateUpdate() {
    if (!text || !Global::Instance || !Global::Instance->isLoaded) return;
    const std::string words = Language::isSet ? Language::Text("menu_wbslevel") : kit::TextOf("menu_wbslevel");
    std::string shown = words + std::to_string(Global::Instance->player->level);
    if (text->text() != shown) text->SetText(std::move(shown));
}

void LevelLock::Start() { StartRoutine(CoverWhenLoaded()); }

engine::Routine LevelLock::CoverWhenLoaded() {
    co_await engine::Until([] { return Global::Instance && Global::Instance->isLoaded; });
    Manager* m = Manager::Instance;
    if (!m || !m->prefab_buttonGrayed || Global::Instance->player->level >= minLevel) co_return;
    if (auto* b = GetComponent<engine::Button>()) b->SetEnabled(false);
    engine::GameObject& cover = scene().Instantiate(m->prefab_buttonGrayed, &transform());
    cover.transform().SetLocalPosition({0, 0, 0});
}

// ---- the coin counter and the particles ------------------------------------------------

namespace {

engine::Template ParticleTemplate() {
    return Ui::MakeTemplate("UIParticle", [](engine::GameObject& root) {
        Ui::Rect(root).SetSizeDelta({8, 8});
        auto& image = root.AddComponent<engine::Image>();
        image.SetRaycastTarget(false);
        auto& body = root.AddComponent<engine::Rigidbody2D>();
        body.SetMass(1);
        // A burst that slows as it spreads, while the square fades.
        body.SetDrag(1.2f);
        root.AddComponent<UIParticleDestroy>();
    });
}

}  // namespace

void BuildCoinCounter(SceneParts& parts) {
    Manager& m = *parts.manager;
    engine::Transform& always = m.canvasAlwaysActive->transform();

    // Upper left, over the menu and the flight alike.
    engine::Image& plate = kit::MakePanel(always, "CoinCounter", {88, 22});
    plate.SetRaycastTarget(false);
    Place(plate, {0, 1}, {50, -14});
    engine::Image& coin = Icon(plate.transform(), "ButtonCoin", GameArt::Get().Icons().coin);
    Place(coin, {0, 0.5f}, {13, 0});
    engine::Text& money =
        kit::MakeText(plate.transform(), "MoneyText", "", {62, 12}, Look::kBody, engine::TextAnchor::MiddleRight);
    Place(money, {1, 0.5f}, {-37, 0});
    money.SetText("0");
    m.buttonCoin = &coin.gameObject();
    m.moneyText = &money;

    // The burst of the reward's gift, drawn over the dialogs.
    engine::GameObject& host = Ui::CreateObject(always, "CanvasParticle");
    Ui::Rect(host).StretchToParent();
    auto& order = host.AddComponent<engine::Canvas>();
    order.SetOverrideSorting(true);
    order.SetSortingOrder(draw_order::kParticles);
    auto& particles = host.AddComponent<CanvasParticle>();
    particles.palette = GameArt::Get().ParticlePalette().picture;
    particles.particle = ParticleTemplate();
}

// ---- the menu ---------------------------------------------------------------------------------

namespace {

// A menu button with a picture and no words.
engine::Button& IconButton(engine::Transform& parent, std::string name, Vector2 size, const Art& art,
                           std::function<void()> onClick) {
    engine::Button& b = MakePlainButton(parent, std::move(name), size, std::move(onClick));
    Place(Icon(b.transform(), "Icon", art), {0.5f, 0.5f}, {0, 1});
    return b;
}

void OpenBoard(bool endless) {
    if (Leaderboard::Instance) Leaderboard::Instance->OpenBoard(endless);
}

}  // namespace

void BuildMenu(SceneParts& parts, WindowsSystem* spaceships) {
    Manager& m = *parts.manager;
    const IconArt& icons = GameArt::Get().Icons();
    engine::CanvasGroup& menu = MakeScreen(parts, "CanvasMenu", draw_order::kMenu);
    m.canvasMenu = &menu;
    engine::Transform& root = menu.transform();
    engine::Ref<Manager> manager(&m);

    // The title over the docked station.
    Place(Icon(root, "Logo", icons.logo), {0.5f, 1}, {0, -58});

    // Places later builders fill: the settings button in the upper right corner, the
    // advert offer sliding in from the left edge (its positions count from the screen's
    // middle, so the slot is there).
    engine::GameObject& settings = Ui::CreateObject(root, "SettingsSlot");
    Ui::Rect(settings).SetSizeDelta({26, 26});
    Place(Ui::Rect(settings), {1, 1}, {-18, -16});
    parts.menuSettingsSlot = &settings.transform();
    engine::GameObject& advert = Ui::CreateObject(root, "AdvertSlot");
    Ui::Rect(advert).SetSizeDelta({0, 0});
    Place(Ui::Rect(advert), {0.5f, 0.5f}, {0, 0});
    parts.menuAdvertSlot = &advert.transform();

    // The controls, from the bottom of the screen up; low enough that the mission
    // window's Play button, on the window's lower edge, stays clear of them.
    engine::GameObject& block = Ui::CreateObject(root, "MenuButtons");
    Ui::Rect(block).SetSizeDelta({156, 110});
    Place(Ui::Rect(block), {0.5f, 0}, {0, 63});
    engine::Transform& b = block.transform();

    // The mission: "▶ Level N", opening the before-start window.
    engine::Button& mission = kit::MakeButton(b, controls::kStartMission, "", {156, 34}, [manager] {
        if (manager) manager->OpenWindowBeforeStart();
    });
    Place(mission, {0.5f, 1}, {0, -17});
    if (engine::Transform* label = mission.transform().Find("Text")) {
        auto* text = label->gameObject().GetComponent<engine::Text>();
        text->SetFontSize(Look::kTitle);
        Ui::Rect(*text).SetAnchoredPosition({10, 1});
        mission.gameObject().AddComponent<LevelLabel>().text = text;
    }
    Place(Icon(mission.transform(), "Play", icons.play), {0, 0.5f}, {20, 1});
    m.buttonStartMission = &mission.gameObject();

    // The endless run and its board share one place, covered together until level 20.
    engine::GameObject& endless = Ui::CreateObject(b, "EndlessButtons");
    Ui::Rect(endless).SetSizeDelta({156, 26});
    Place(Ui::Rect(endless), {0.5f, 0.5f}, {0, -4});
    engine::Button& endlessRun =
        kit::MakeButton(endless.transform(), controls::kEndless, "endless_title", {118, 26}, [manager] {
            if (manager) manager->StartFlying(true);
        });
    Place(endlessRun, {0, 0.5f}, {59, 0});
    engine::Button& endlessBoard = IconButton(endless.transform(), "ButtonLeaderboardEndless", {34, 26},
                                              icons.leaderboard, [] { OpenBoard(true); });
    Place(endlessBoard, {1, 0.5f}, {-17, 0});
    engine::Text& infinity = kit::MakeText(endlessBoard.transform(), "Infinity", "", {12, 8}, Look::kBody);
    infinity.SetText("∞");
    infinity.SetColor(Look::ink);
    // Low on the left, clear of the rank in the upper right corner, above the shaded lip.
    Place(infinity, {0, 0}, {6, 9});
    m.buttonLeaderboardEndless = &endless;

    // The level board and the spaceships.
    engine::Button& board = IconButton(b, "ButtonLeaderboard", {74, 26}, icons.leaderboard, [] { OpenBoard(false); });
    Place(board, {0, 0}, {37, 13});
    board.gameObject().AddComponent<LevelLock>().minLevel = 10;
    m.buttonLeaderboard = &board.gameObject();

    engine::Ref<WindowsSystem> catalogue(spaceships);
    engine::Button& ships = MakePlainButton(b, controls::kBuySpaceship, {74, 26}, [catalogue] {
        if (catalogue) catalogue->WindowChangeState();
    });
    Place(ships, {1, 0}, {-37, 13});
    engine::Image& shipIcon = Picture(ships.transform(), "Icon", nullptr, {22, 22});
    Place(shipIcon, {0.5f, 0.5f}, {0, 1});
    if (parts.spaceship) {
        parts.spaceship->spaceshipButtonIcon = &shipIcon;
        if (!parts.spaceship->spaceshipsSprites.empty()) shipIcon.SetSprite(parts.spaceship->spaceshipsSprites[0]);
    }
    m.buttonBuySpaceship = &ships.gameObject();

    // The information panel: what the station says, under the title.
    engine::CanvasGroup& panelGroup = MakeScreen(parts, "CanvasPanelInfo", draw_order::kPanelInfo);
    panelGroup.SetBlocksRaycasts(false);
    m.canvasPanelInfo = &panelGroup;
    engine::Image& panel = kit::MakePanel(panelGroup.transform(), "PanelInfo", {196, 26});
    panel.SetRaycastTarget(false);
    panel.SetColor(Color::White().WithAlpha(0.9f));
    Place(panel, {0.5f, 1}, {0, -96});
    // The words come from the flows (and the language switch), not from a bound key.
    engine::Text& info = kit::MakeText(panel.transform(), "TextPanelInfo", "", {184, 16});
    info.SetText(kit::TextOf("menu_selectmission"));
    auto& pulse = info.gameObject().AddComponent<engine::PulseAnimation>();
    pulse.SetKind(engine::PulseKind::Alpha);
    pulse.SetRange(0.35f, 1);
    pulse.SetPeriod(0.8f);
    pulse.SetEnabled(false);
    m.textPanelInfo = &info;
}

}  // namespace screens

void BuildScreens(SceneParts& parts) {
    engine::Scene::BuildScope scope(parts.scene);
    screens::BuildCoinCounter(parts);
    screens::BuildFlightScreen(parts);
    screens::BuildMissionWindows(parts);
    screens::BuildResultWindows(parts);
    WindowsSystem* ships = screens::BuildSpaceshipWindows(parts);
    screens::BuildMenu(parts, ships);

    // Each hint's pointer at the control it explains.
    Manager& m = *parts.manager;
    auto aim = [&parts](int hint, const engine::Ref<engine::GameObject>& at) {
        screens::AimHint(parts, hint, at.Get());
    };
    aim(1, m.buttonStartMission);
    if (parts.speaker && m.buttonStartMission) parts.speaker->keepClear.emplace_back(&Ui::Rect(*m.buttonStartMission));
    aim(7, m.buttonLeaderboard);
    aim(10, m.buttonBuySpaceship);
    if (engine::Transform* endless =
            m.buttonLeaderboardEndless ? m.buttonLeaderboardEndless->transform().Find(controls::kEndless) : nullptr)
        aim(9, &endless->gameObject());
}

}  // namespace floemark
