// The end of a run and the reward. The end-of-run window ("UIWindowGameOver", drawn
// beneath the other dialogs) names the title, the reasons of the failure, what a continue
// gives and its price, with the continue and the way back to the station. The reward
// window counts the ice that arrived down against the coins, shows the level bonus and
// the double-reward mark, holds the gift box of every tenth level from 20, and the claim
// button; its coin icon and gift fly off to the counter and the start button.
#include <cmath>
#include <vector>

#include "assets/GameArt.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/ui/Ui.h"
#include "game/flight/CollectiblesMovement.h"
#include "game/flow/Manager.h"
#include "game/profile/Global.h"
#include "game/ui/DrawOrder.h"
#include "game/ui/ShowTypedText.h"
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

// Things that fly from a dialog to the counter draw over the dialogs.
constexpr int kFlyingOrder = draw_order::kFlyingCoins;

// The reward window: taller when a gift waits in it.
constexpr Vector2 kRewardSmall{220, 150}, kRewardBig{220, 206};
constexpr Vector2 kFrame{16, 28};

void FlyingBody(engine::GameObject& root) {
    auto& order = root.AddComponent<engine::Canvas>();
    order.SetOverrideSorting(true);
    order.SetSortingOrder(kFlyingOrder);
    auto& body = root.AddComponent<engine::Rigidbody2D>();
    body.SetBodyType(engine::RigidbodyType2D::Kinematic);
}

// The coin icon that is counted down with the ice and then flies to the coin counter,
// paying there.
engine::Template RewardCoinTemplate() {
    return Ui::MakeTemplate("RewardCoin", [](engine::GameObject& root) {
        const Art& coin = GameArt::Get().Icons().coin;
        Ui::Rect(root).SetSizeDelta(
            {static_cast<float>(coin.picture.width() * 2), static_cast<float>(coin.picture.height() * 2)});
        auto& image = root.AddComponent<engine::Image>(kit::SpriteOf(coin));
        image.SetRaycastTarget(false);
        FlyingBody(root);
        auto& flight = root.AddComponent<CollectiblesMovement>();
        flight.nonTarget = true;  // waits in the window until it is claimed
        flight.id = 5;
    });
}

// The unwrapped gift: a card with the booster's picture on it, flying to the start button.
engine::Template GiftTemplate() {
    return Ui::MakeTemplate("RewardGift", [](engine::GameObject& root) {
        Ui::Rect(root).SetSizeDelta({44, 44});
        auto& card = root.AddComponent<engine::Image>(Look::Get().hintFrame);
        card.SetType(engine::ImageType::Sliced);
        card.SetRaycastTarget(false);
        engine::Image& booster = Ui::CreateImage(root.transform(), "Booster", {36, 36}, Color::White());
        booster.SetRaycastTarget(false);
        FlyingBody(root);
        auto& flight = root.AddComponent<CollectiblesMovement>();
        flight.nonTarget = true;
        flight.id = 100;
    });
}

// The reasons' row takes four icons; when all five reasons failed, the fuel's, which the
// run leaves out of the row, goes on a line of its own beneath them.
class ReasonRow : public engine::Component {
public:
    std::vector<engine::Ref<engine::GameObject>> reasons;  // 0 to 4, the fuel last
    float below = 22;

    void LateUpdate() override {
        if (reasons.size() != 5) return;
        for (auto& r : reasons)
            if (!r || !r->activeSelf()) return;
        engine::Transform& fuel = reasons[4]->transform();
        if (fuel.localPosition() != engine::Vector3{0, -below, 0}) fuel.SetLocalPosition({0, -below, 0});
    }
};

void BuildEndOfRun(SceneParts& parts) {
    Manager& m = *parts.manager;
    engine::Ref<Manager> manager(&m);
    // Only its own buttons close it: the run waits on it.
    kit::Window w = kit::BuildWindow(*parts.windowLayer,
                                     {.name = "UIWindowGameOver", .size = {230, 218}, .canBeClosedByESC = false});
    m.windowEndGame = w.object;
    m.overWindow = w.object;
    engine::Transform& content = *w.content;

    // The title's red stands out from a band of ink across the panel.
    engine::Image& band = Ui::CreateImage(content, "TitleBand", {214, 24}, Look::ink);
    band.SetRaycastTarget(false);
    Place(band, {0.5f, 1}, {0, -12});
    engine::Text& title = kit::MakeText(band.transform(), "Title", "", {210, 20}, Look::kTitle);
    m.overTitle = &title;

    // The reasons, 0 to 2 gems, 3 the ice, 4 the fuel, in a row the routine centres.
    engine::GameObject& reasons = Ui::CreateObject(content, "Reasons");
    Ui::Rect(reasons).SetSizeDelta({210, 20});
    Place(Ui::Rect(reasons), {0.5f, 1}, {0, -40});
    static const char* kNames[] = {"NotMetBlue", "NotMetRed", "NotMetGreen", "NotMetIce", "NotMetFuel"};
    m.overRequirementsNotMet.clear();
    auto& row = reasons.AddComponent<ReasonRow>();
    for (int j = 0; j < 5; ++j) {
        engine::GameObject& icon = RequirementValueIcon(reasons.transform(), kNames[j], j);
        if (auto* value = icon.GetComponentInChildren<engine::Text>(true)) value->SetColor(Look::amber);
        icon.SetActive(false);
        m.overRequirementsNotMet.emplace_back(&icon);
        row.reasons.emplace_back(&icon);
    }

    // What a continue gives, typed out.
    engine::Text& offer = kit::MakeText(content, "Announcement", "", {200, 24}, Look::kBody);
    offer.SetColor(Look::ice);
    Place(offer, {0.5f, 1}, {0, -90});  // below the fuel's line of its own
    auto& typed = offer.gameObject().AddComponent<ShowTypedText>();
    typed.text = &offer;
    m.overText5000 = &offer.gameObject();

    // "Continue for" over the price.
    engine::Button& more = kit::MakeButton(content, controls::kContinue, "", {132, 34}, [manager] {
        if (manager) manager->ContinueAfterEnd();
    });
    Place(more, {0.5f, 0}, {0, 50});
    if (engine::Transform* label = more.transform().Find("Text")) {
        auto* words = label->gameObject().GetComponent<engine::Text>();
        kit::SetTextKey(*words, "over_continuefor");
        Ui::Rect(*words).SetSizeDelta({124, 10});
        Ui::Rect(*words).SetAnchoredPosition({0, 8});
    }
    // The price beside its coin, the pair centred under the words.
    engine::GameObject& priceRow = Ui::CreateObject(more.transform(), "PriceRow");
    Ui::Rect(priceRow).SetSizeDelta({124, 14});
    Place(Ui::Rect(priceRow), {0.5f, 0.5f}, {0, -5});
    priceRow.AddComponent<kit::CentredRow>();
    Icon(priceRow.transform(), "Coin", GameArt::Get().Icons().coin);
    engine::Text& price = kit::MakeText(priceRow.transform(), "Price", "", {100, 12}, Look::kBody);
    price.SetColor(Look::ink);
    m.overContinuePriceText = &price;
    kit::AddWhyNot(more, "info_notenoughcoins", [manager] {
        return !manager || !Global::Instance || Global::Instance->player->money >= manager->overContinuePrice;
    });

    engine::Button& back = kit::MakeButton(
        content, controls::kBackToStation, "over_backtobase", {132, 20},
        [manager] {
            if (manager) manager->ReloadAfterEndGame();
        },
        kit::ButtonStyle::Quiet);
    Place(back, {0.5f, 0}, {0, 16});
}

void BuildReward(SceneParts& parts) {
    Manager& m = *parts.manager;
    engine::Ref<Manager> manager(&m);
    const GameArt& art = GameArt::Get();
    kit::Window w = kit::BuildWindow(
        *parts.windowLayer,
        {.name = "WindowReward", .titleKey = "reward_welldone", .size = kRewardBig, .canBeClosedByESC = false});
    auto& sizes = w.object->AddComponent<WindowMissionContentSize>();
    sizes.w = w.system;
    sizes.sizeWindowSmall = kRewardSmall;
    sizes.sizeContentSmall = kRewardSmall - kFrame;
    sizes.sizeWindowBig = kRewardBig;
    sizes.sizeContentBig = kRewardBig - kFrame;
    m.rewardWindow = w.object;
    engine::Transform& content = *w.content;

    // Three columns along the top: the ice that arrived, the level bonus, the coins.
    engine::Image& ice = Picture(content, "IceIcon", kit::SpriteOf(art.Ice()), {40, 40});
    Place(ice, {0.5f, 1}, {-66, -26});
    engine::Text& iceLeft = kit::MakeText(content, "IceLeft", "", {60, 12}, Look::kBody);
    iceLeft.SetColor(Look::ice);
    Place(iceLeft, {0.5f, 1}, {-66, -56});
    m.rewardIceIcon = &ice.gameObject();
    m.rewardTextIceLeft = &iceLeft;

    // The level bonus is coins: its caption over "+N" beside a coin.
    engine::Text& bonusCaption =
        kit::MakeText(content, "LevelBonusCaption", "reward_levelbonus", {76, 20}, Look::kBody);
    bonusCaption.SetColor(Look::amber);
    Place(bonusCaption, {0.5f, 1}, {0, -28});
    engine::GameObject& bonusRow = Ui::CreateObject(content, "LevelBonusRow");
    Ui::Rect(bonusRow).SetSizeDelta({76, 14});
    Place(Ui::Rect(bonusRow), {0.5f, 1}, {0, -46});
    bonusRow.AddComponent<kit::CentredRow>().gap = 2;
    engine::Text& level = kit::MakeText(bonusRow.transform(), "LevelBonus", "", {60, 12}, Look::kBody);
    level.SetColor(Look::amber);
    Icon(bonusRow.transform(), "Coin", art.Icons().coin);
    m.rewardTextLevel = &level;

    engine::GameObject& coinPos = Ui::CreateObject(content, "CoinPos");
    Ui::Rect(coinPos).SetSizeDelta({28, 28});
    Place(Ui::Rect(coinPos), {0.5f, 1}, {66, -26});
    engine::Text& coins = kit::MakeText(content, "Coins", "", {70, 12}, Look::kBody);
    coins.SetColor(Look::amber);
    Place(coins, {0.5f, 1}, {66, -56});
    engine::Image& doubled = Icon(content, "DoubleReward", art.Icons().doubleReward);
    Place(doubled, {0.5f, 1}, {96, -14});
    doubled.gameObject().SetActive(false);
    m.rewardCoinPos = &coinPos.transform();
    m.rewardTextCoin = &coins;
    m.obj_doubleReward = &doubled.gameObject();
    m.rewardCoinPrefab = RewardCoinTemplate();

    // The gift of every tenth level, tapped open before the claim.
    engine::Image& box = Icon(content, controls::kGiftBox, art.Icons().giftBox, 2);
    box.SetRaycastTarget(true);
    auto& open = box.gameObject().AddComponent<engine::Button>();
    open.SetTargetGraphic(&box);
    open.onClick.AddListener([manager] {
        if (manager) manager->OpenAdditionalReward();
    });
    Place(box, {0.5f, 0.5f}, {0, -4});
    engine::Text& openText = kit::MakeText(content, "OpenReward", "reward_open", {180, 10}, Look::kBody);
    openText.SetColor(Look::text);
    Place(openText, {0.5f, 0}, {0, 42});
    box.gameObject().SetActive(false);
    openText.gameObject().SetActive(false);
    m.addRewardImageGift = &box.gameObject();
    m.addRewardOpenText = &openText.gameObject();
    m.addRewardPrefab = GiftTemplate();
    m.addRewardSprites.clear();
    for (int id = 0; id < kBoosterCount; ++id) m.addRewardSprites.push_back(kit::SpriteOf(art.Booster(id)));

    engine::Button& claim = kit::MakeButton(content, controls::kClaim, "reward_claim", {100, 24}, [manager] {
        if (manager) manager->ClaimReward();
    });
    Place(claim, {0.5f, 0}, {0, 16});
    claim.gameObject().SetActive(false);
    m.rewardButtonClaim = &claim.gameObject();
}

}  // namespace

void BuildResultWindows(SceneParts& parts) {
    BuildEndOfRun(parts);
    BuildReward(parts);
}

}  // namespace floemark::screens
