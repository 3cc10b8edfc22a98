// The before-start window: the mission's level (with the gift mark of every tenth level
// from 20), its distance, its requirements, the environment note, the booster row with
// its locks, and Play; and the booster purchase window that a booster of the row opens.
#include <vector>

#include "assets/GameArt.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Ui.h"
#include "game/flow/Manager.h"
#include "game/progression/BonusGlobal.h"
#include "game/ui/ButtonGrayed.h"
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

// The two layouts: without requirements the window is shorter.
// The requirements' and the boosters' captions leave room above their rows for a hint's
// pointer.
constexpr Vector2 kSmallWindow{232, 176}, kBigWindow{232, 232};
constexpr Vector2 kFrame{16, 28};  // the panel's frame and title around the content

// Stacks the window's blocks in the middle of its content, top to bottom, leaving out the
// ones that are hidden (the requirements without any, the environment note below level
// 10, when its words are empty), and keeps the Play button on the panel's lower edge.
class BeforeStartLayout : public engine::Component {
public:
    std::vector<engine::Ref<engine::RectTransform>> blocks;
    engine::Ref<engine::GameObject> environment;
    engine::Ref<engine::Text> environmentText;
    engine::Ref<WindowsSystem> window;
    float spacing = 3;

    void LateUpdate() override {
        if (environment && environmentText) {
            bool shown = !environmentText->text().empty();
            if (environment->activeSelf() != shown) environment->SetActive(shown);
        }
        float total = -spacing;
        for (auto& b : blocks)
            if (b && b->gameObject().activeSelf()) total += b->size().y + spacing;
        float top = total / 2;
        for (auto& b : blocks) {
            if (!b || !b->gameObject().activeSelf()) continue;
            float h = b->size().y;
            b->SetAnchoredPosition({0, std::round(top - h / 2)});
            top -= h + spacing;
        }
        if (window && window->Window_Button)
            Ui::Rect(*window->Window_Button).SetAnchoredPosition({0, -window->windowSize.y / 2});
    }
};

engine::RectTransform& Block(engine::Transform& parent, std::string name, float height) {
    engine::GameObject& o = Ui::CreateObject(parent, std::move(name));
    Ui::Rect(o).SetSizeDelta({216, height});
    return Ui::Rect(o);
}

// One booster of the row: its picture, its count (or "+"), the lock that names its level.
BonusSelect& BoosterButton(engine::Transform& parent, int id, const std::function<void()>& showNotUnlocked) {
    engine::Scene::BuildScope scope(parent.gameObject().scene());
    const auto& kNames = controls::kBoosterChoices;
    engine::Image& face =
        Ui::CreateImage(parent, kNames[static_cast<size_t>(id)], {44, 40}, Color::White(), Look::Get().buttonPlain);
    face.SetType(engine::ImageType::Sliced);
    auto& button = face.gameObject().AddComponent<engine::Button>();
    button.SetTargetGraphic(&face);
    Place(Icon(face.transform(), "Icon", GameArt::Get().Booster(id)), {0.5f, 0.5f}, {0, 6});
    engine::Text& amount = kit::MakeText(face.transform(), "Amount", "", {40, 10}, Look::kBody);
    amount.SetColor(Look::ink);
    amount.SetText("+");
    Place(amount, {0.5f, 0.5f}, {0, -11});

    engine::Image& lock = Ui::CreateImage(face.transform(), "Locked", {0, 0}, Color::White(), Look::Get().cover);
    lock.SetType(engine::ImageType::Sliced);
    Ui::Rect(lock).StretchToParent();
    // A tap on the lock gets the locked buttons' answer: the error sound and the note.
    auto& locked = lock.gameObject().AddComponent<ButtonGrayed>();
    locked.showNotUnlocked = showNotUnlocked;
    auto& answer = lock.gameObject().AddComponent<engine::Button>();
    answer.SetTargetGraphic(&lock);
    answer.SetColors({Color::White(), Color::White(), Color::White()});
    answer.onClick.AddListener(locked, [g = engine::Ref<ButtonGrayed>(&locked)] {
        if (g) g->PlayWrong();
    });
    engine::Image& padlock = Icon(lock.transform(), "Padlock", GameArt::Get().Icons().lock);
    Place(padlock, {0.5f, 0.5f}, {0, 9});
    engine::Text& level =
        kit::MakeText(lock.transform(), "Level", "menu_wbsbonuslock" + std::to_string(id + 1), {44, 18}, Look::kBody);
    level.SetColor(Look::text);
    level.SetLineSpacing(0.9f);
    Place(level, {0.5f, 0.5f}, {0, -8});

    auto& select = face.gameObject().AddComponent<BonusSelect>();
    select.bonusID = id;
    select.go_locked = &lock.gameObject();
    select.image_button = &face;
    select.bonusAmountLabel = &amount;
    button.onClick.AddListener(select, [s = engine::Ref<BonusSelect>(&select)] {
        if (s) s->ActivateBonus();
    });
    return select;
}

void BuildBeforeStart(SceneParts& parts) {
    Manager& m = *parts.manager;
    engine::Ref<Manager> manager(&m);
    // A little above the middle, so that Play, on the window's lower edge, stays clear of
    // the menu's mission button beneath on the shortest screens.
    engine::Transform& place = kit::WindowPlace(*parts.windowLayer, "WindowBeforeStartPlace", {0, 6});
    kit::Window w = kit::BuildWindow(place, {.name = "WindowBeforeStart",
                                             .titleKey = "menu_wbsinfo",
                                             .size = kBigWindow,
                                             .buttonKey = "menu_wbsplay",
                                             .onButton =
                                                 [manager] {
                                                     if (manager) manager->StartFlying(false);
                                                 },
                                             .closeCross = true});
    auto& sizes = w.object->AddComponent<WindowMissionContentSize>();
    sizes.w = w.system;
    sizes.isRequirementWindow = true;
    sizes.sizeWindowSmall = kSmallWindow;
    sizes.sizeContentSmall = kSmallWindow - kFrame;
    sizes.sizeWindowBig = kBigWindow;
    sizes.sizeContentBig = kBigWindow - kFrame;
    m.windowBeforeStart = w.object;
    engine::Transform& content = *w.content;
    const GameArt& art = GameArt::Get();

    // The level, with the gift mark beside it.
    engine::RectTransform& levelRow = Block(content, "LevelRow", 20);
    engine::Text& level = kit::MakeText(levelRow, "Level", "", {150, 18}, Look::kTitle);
    level.SetColor(Look::amber);
    engine::Image& gift = Icon(levelRow, "GiftMark", art.Icons().giftBox);
    Place(gift, {0.5f, 0.5f}, {82, 1});
    gift.gameObject().SetActive(false);
    m.wbsLevel = &level;
    m.wbsGiftImage = &gift.gameObject();

    engine::RectTransform& kmRow = Block(content, "DistanceRow", 12);
    engine::Text& km = kit::MakeText(kmRow, "Kilometers", "", {200, 12}, Look::kBody);
    km.SetColor(Look::ice);
    m.wbsKilometers = &km;

    // The requirements: a caption and a row of icons the mission centres.
    engine::RectTransform& reqs = Block(content, "Requirements", 50);
    engine::Text& reqCaption = kit::MakeText(reqs, "Caption", "menu_wbsreq", {200, 10}, Look::kBody);
    reqCaption.SetColor(Look::lightSteel);
    Place(reqCaption, {0.5f, 1}, {0, -5});
    engine::GameObject& icons = Ui::CreateObject(reqs, "Icons");
    Ui::Rect(icons).SetSizeDelta({216, 20});
    Place(Ui::Rect(icons), {0.5f, 0}, {0, 10});
    static const char* kReqNames[] = {"ReqBlue", "ReqRed", "ReqGreen", "ReqIce"};
    m.reqObject.clear();
    for (int j = 0; j < 4; ++j) m.reqObject.emplace_back(&RequirementValueIcon(icons.transform(), kReqNames[j], j));
    m.reqContent = &reqs.gameObject();
    sizes.requirements = &reqs.gameObject();
    AimHint(parts, 8, &icons);

    // The environment note on its coloured plate.
    engine::RectTransform& envBlock = Block(content, "Environment", 28);
    engine::Image& plate =
        Ui::CreateImage(envBlock, "Plate", {204, 28}, Color(0.8f, 0.8f, 0.8f, 1), Look::Get().buttonPlain);
    plate.SetType(engine::ImageType::Sliced);
    plate.SetRaycastTarget(false);
    engine::Text& envText = kit::MakeText(plate.transform(), "Text", "", {196, 24}, Look::kBody);
    envText.SetColor(Look::ink);
    envText.SetLineSpacing(0.9f);
    m.environment_imageWindowBg = &plate;
    m.environment_textInfo = &envText;

    // The boosters to buy, each behind its lock until its level.
    engine::RectTransform& boosterBlock = Block(content, "Boosters", 70);
    engine::Text& boosterCaption = kit::MakeText(boosterBlock, "Caption", "menu_wbsbooster", {200, 10}, Look::kBody);
    boosterCaption.SetColor(Look::lightSteel);
    Place(boosterCaption, {0.5f, 1}, {0, -5});
    m.wbsBoosters.clear();
    // The hint that shows each booster the first time its button is open.
    static constexpr std::array<int, kBoosterCount> kHints = {2, 4, 5, 6};
    for (int id = 0; id < kBoosterCount; ++id) {
        BonusSelect& b = BoosterButton(boosterBlock, id, kit::ShowNotUnlocked(m));
        Place(b, {0.5f, 0}, {-75.0f + 50.0f * static_cast<float>(id), 20});
        m.wbsBoosters.emplace_back(b.bonusAmountLabel);
        AimHint(parts, kHints[static_cast<size_t>(id)], &b.gameObject());
    }

    auto& layout = w.object->AddComponent<BeforeStartLayout>();
    layout.blocks = {&levelRow, &kmRow, &reqs, &envBlock, &boosterBlock};
    layout.environment = &envBlock.gameObject();
    layout.environmentText = &envText;
    layout.window = w.system;
}

void BuildBoosterPurchase(SceneParts& parts) {
    BonusGlobal* boosters = parts.game ? parts.game->GetComponent<BonusGlobal>() : nullptr;
    if (!boosters) return;
    engine::Ref<BonusGlobal> shop(boosters);
    // Over the mission window, which stays open beneath it with its Play button in view;
    // the purchase button is inside, so the two windows' buttons do not meet.
    kit::Window w = kit::BuildWindow(*parts.windowLayer, {.name = "WindowBuyBooster",
                                                          .titleKey = "bonus_title",
                                                          .size = {184, 150},  // room for the longest title
                                                          .closeCross = true,
                                                          .canCloseOtherWindows = false});
    engine::Transform& content = *w.content;
    boosters->bbImage.clear();
    for (int id = 0; id < kBoosterCount; ++id) {
        engine::Image& picture = Icon(content, "Booster" + std::to_string(id), GameArt::Get().Booster(id), 3);
        Place(picture, {0.5f, 0.5f}, {-10, 28});
        picture.gameObject().SetActive(false);
        boosters->bbImage.emplace_back(&picture.gameObject());
    }
    engine::Text& pack = kit::MakeText(content, "Pack", "", {30, 16}, Look::kTitle, engine::TextAnchor::MiddleLeft);
    pack.SetText("x" + std::to_string(kBoosterPack));
    pack.SetColor(Look::amber);
    Place(pack, {0.5f, 0.5f}, {38, 16});
    // The price beside its coin, the pair centred.
    engine::GameObject& priceRow = Ui::CreateObject(content, "PriceRow");
    Ui::Rect(priceRow).SetSizeDelta({150, 16});
    Place(Ui::Rect(priceRow), {0.5f, 0.5f}, {0, -14});
    priceRow.AddComponent<kit::CentredRow>();
    Icon(priceRow.transform(), "Coin", GameArt::Get().Icons().coin);
    engine::Text& price = kit::MakeText(priceRow.transform(), "Price", "", {100, 16}, Look::kTitle);
    engine::Button& buy = kit::MakeButton(content, controls::kBuyBooster, "spaceships_buytitle", {96, 22}, [shop] {
        if (shop) shop->BuyBonus();
    });
    Place(buy, {0.5f, 0}, {0, 14});
    kit::AddWhyNot(buy, "info_notenoughcoins", [shop] { return !shop || shop->CanAfford(); });
    boosters->bbWindow = w.system;
    boosters->bbPriceText = &price;
}

}  // namespace

void BuildMissionWindows(SceneParts& parts) {
    BuildBeforeStart(parts);
    BuildBoosterPurchase(parts);
}

}  // namespace floemark::screens
