// The flight screen: the kilometre counter and its caption across the top, the speed and
// level readout in the upper right corner (with the record mark), the fuel gauge under
// the coin counter, the requirement icons the gems fly to, the four booster buttons along
// the bottom with their counts and grey covers, and the asteroid-wave warning.
#include "assets/GameArt.h"
#include "engine/core/GameObject.h"
#include "engine/ui/PulseAnimation.h"
#include "engine/ui/Ui.h"
#include "game/flow/Manager.h"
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

void BuildReadouts(Manager& m, engine::Transform& root) {
    // The distance, under the top row that the coin counter and the speed hold.
    kit::ReadoutPlate& distance = kit::ReadoutPlate::Make(root, "PlateKilometers");
    engine::Text& caption =
        kit::MakeText(root, "TextKilometersLeft", "", {120, 10}, Look::kBody);  // as wide as the counter
    caption.SetText(kit::TextOf("game_kilometersleft"));
    caption.SetColor(Look::lightSteel);
    Place(caption, {0.5f, 1}, {0, -33});
    engine::Text& counter = kit::MakeText(root, "TextKilometersCounter", "", {120, 18}, Look::kTitle);
    counter.SetText("-");
    Place(counter, {0.5f, 1}, {0, -48});
    distance.texts = {&caption, &counter};
    m.kilometersLeftLabel = &caption;
    m.kilometersCounterLabel = &counter;

    // The speed in the upper right corner and, a line below it, the level or the endless
    // ranking that takes its place after take-off: one fades out as the other fades in, so
    // they lie apart and never cross. Each has a plate of its own that fades with it.
    kit::ReadoutPlate& speedPlate = kit::ReadoutPlate::Make(root, "PlateSpeed");
    engine::Text& speed = kit::MakeText(root, "TextSpeed", "", {104, 12}, Look::kBody, engine::TextAnchor::UpperRight);
    Ui::Rect(speed).SetPivot({1, 1});
    Place(speed, {1, 1}, {-6, -8});
    speedPlate.texts = {&speed};
    kit::ReadoutPlate& levelPlate = kit::ReadoutPlate::Make(root, "PlateLevel");
    engine::Text& level = kit::MakeText(root, "TextLevel", "", {104, 30}, Look::kBody, engine::TextAnchor::UpperRight);
    Ui::Rect(level).SetPivot({1, 1});
    Place(level, {1, 1}, {-6, -26});
    level.SetColor(Color::White().WithAlpha(0));
    engine::Image& record = Icon(level.transform(), "RecordMark", GameArt::Get().Icons().recordMark);
    Ui::Rect(record).SetPivot({1, 1});
    Place(record, {1, 1}, {0, 0});
    record.gameObject().SetActive(false);
    levelPlate.texts = {&level};
    levelPlate.pictures = {&Ui::Rect(record)};
    m.speedLabel = &speed;
    m.levelLabel = &level;
}

void BuildFuelGauge(Manager& m, engine::Transform& root) {
    const InterfaceArt& ui = GameArt::Get().Interface();
    // Frame, drop and percentage shown and hidden as one.
    engine::GameObject& gauge = Ui::CreateObject(root, "FuelGauge");
    Ui::Rect(gauge).StretchToParent();
    engine::Transform& at = gauge.transform();
    // Plates under the gauge and under its drop and percentage.
    kit::ReadoutPlate& framePlate = kit::ReadoutPlate::Make(at, "PlateFuelGauge");
    kit::ReadoutPlate& leftPlate = kit::ReadoutPlate::Make(at, "PlateFuelLeft");
    engine::Image& frame = Ui::CreateImage(at, "FuelFrame", {18, 54}, Color::White(), kit::SpriteOf(ui.fuelGaugeFrame));
    frame.SetType(engine::ImageType::Sliced);
    frame.SetRaycastTarget(false);
    Place(frame, {0, 1}, {13, -64});
    // The bar shrinks toward its bottom end as the tank empties.
    engine::Image& bar =
        Ui::CreateImage(frame.transform(), "FuelBar", {14, 50}, Color::White(), kit::SpriteOf(ui.fuelGaugeBar));
    bar.SetType(engine::ImageType::Sliced);
    bar.SetRaycastTarget(false);
    engine::Image& drop = Icon(at, "FuelIcon", GameArt::Get().Booster(3));
    Place(drop, {0, 1}, {37, -50});
    engine::Text& left = kit::MakeText(at, "FuelTextLeft", "", {40, 10}, Look::kBody, engine::TextAnchor::MiddleLeft);
    left.SetText("100%");
    Place(left, {0, 1}, {67, -50});  // from just right of the drop, above the requirements
    framePlate.pictures = {&Ui::Rect(frame)};
    framePlate.padding = 2;
    leftPlate.pictures = {&Ui::Rect(drop)};
    leftPlate.texts = {&left};
    leftPlate.padding = 2;
    m.fuelBar = &bar.gameObject();
    m.fuelGauge = &gauge;
    m.fuelTextLeft = &left;
    m.fuelBarColor = {Palette('f'), Palette('O'), Palette('r')};
}

void BuildRequirements(Manager& m, engine::Transform& root) {
    // A row the flight centres: the first icon's height is the row's. Under the
    // distance, over the information panel of the take-off, beside the fuel gauge.
    engine::GameObject& row = Ui::CreateObject(root, "GameRequirements");
    Ui::Rect(row).SetSizeDelta({240, 20});
    Place(Ui::Rect(row), {0.5f, 1}, {0, -74});
    // One plate under the icons the mission has.
    kit::ReadoutPlate& plate = kit::ReadoutPlate::Make(row.transform(), "PlateRequirements");
    plate.padding = 2;
    m.gameReqImages.clear();
    static const char* kNames[] = {"GameReqBlue", "GameReqRed", "GameReqGreen", "GameReqIce"};
    for (int j = 0; j < 4; ++j) {
        engine::GameObject& icon = RequirementValueIcon(row.transform(), kNames[j], j);
        icon.SetActive(false);
        m.gameReqImages.emplace_back(&icon);
        if (engine::Transform* picture = icon.transform().Find("Icon"))
            plate.pictures.emplace_back(&Ui::Rect(picture->gameObject()));
        if (engine::Transform* value = icon.transform().Find("Value"))
            plate.texts.emplace_back(value->gameObject().GetComponent<engine::Text>());
    }
}

void BuildBoosterButtons(SceneParts& parts, engine::Transform& root) {
    Manager& m = *parts.manager;
    engine::Ref<Manager> manager(&m);
    engine::GameObject& row = Ui::CreateObject(root, "BoosterButtons");
    Ui::Rect(row).SetSizeDelta({240, 44});
    Place(Ui::Rect(row), {0.5f, 0}, {0, 34});
    // A plate under the buttons the level has, so they stand out from the station.
    kit::ReadoutPlate& plate = kit::ReadoutPlate::Make(row.transform(), "PlateBoosters");
    const std::array<std::function<void()>, kBoosterCount> presses = {
        [manager] {
            if (manager) manager->BonusShield();
        },
        [manager] {
            if (manager) manager->BonusExplode();
        },
        [manager] {
            if (manager) manager->BonusMaterialize(true);
        },
        [manager] {
            if (manager) manager->BonusFuel(true);
        },
    };
    const auto& kNames = controls::kBoosterButtons;
    m.buttonBonus.clear();
    m.bonusAmountText.clear();
    m.bonusGrayed.clear();
    for (int i = 0; i < kBoosterCount; ++i) {
        engine::Button& b =
            MakePlainButton(row.transform(), kNames[static_cast<size_t>(i)], {44, 44}, presses[static_cast<size_t>(i)]);
        Place(Icon(b.transform(), "Icon", GameArt::Get().Booster(i), 2), {0.5f, 0.5f}, {0, 2});
        // The count in a dark tab on the lower right corner.
        engine::Image& tab = Ui::CreateImage(b.transform(), "AmountTab", {16, 11}, Look::ink.WithAlpha(0.85f));
        tab.SetRaycastTarget(false);
        Place(tab, {1, 0}, {-8, 5});
        engine::Text& amount = kit::MakeText(tab.transform(), "Amount", "", {16, 10}, Look::kBody);
        amount.SetText("0");
        engine::GameObject& cover = kit::AddGreyCover(b.gameObject(), kit::ShowNotUnlocked(m));
        plate.pictures.emplace_back(&Ui::Rect(b));
        m.buttonBonus.emplace_back(&b.gameObject());
        m.bonusAmountText.emplace_back(&amount);
        m.bonusGrayed.emplace_back(&cover);
        b.gameObject().SetActive(false);
    }
    AimHint(parts, 3, m.buttonBonus[0].Get());
}

void BuildWaveWarning(Manager& m, engine::Transform& root) {
    m.sprite_warningAsteroidWave.clear();
    for (int type = 0; type < 3; ++type)
        m.sprite_warningAsteroidWave.push_back(kit::SpriteOf(GameArt::Get().WaveWarning(type)));
    engine::Image& warning = Icon(root, "WarningAsteroidWave", GameArt::Get().WaveWarning(0), 2);
    Place(warning, {0.5f, 0.5f}, {0, 70});
    // Blinks while it is shown.
    auto& blink = warning.gameObject().AddComponent<engine::PulseAnimation>();
    blink.SetKind(engine::PulseKind::Alpha);
    blink.SetRange(0.25f, 1);
    blink.SetPeriod(0.6f);
    warning.gameObject().SetActive(false);
    m.obj_warningAsteroidWave = &warning.gameObject();
}

}  // namespace

void BuildFlightScreen(SceneParts& parts) {
    Manager& m = *parts.manager;
    engine::CanvasGroup& game = MakeScreen(parts, "CanvasGame", 10);
    m.canvasGame = &game;
    engine::Transform& root = game.transform();
    BuildReadouts(m, root);
    BuildFuelGauge(m, root);
    BuildRequirements(m, root);
    BuildBoosterButtons(parts, root);
    BuildWaveWarning(m, root);
    // Hidden until a flight fades it in.
    game.gameObject().SetActive(false);
}

}  // namespace floemark::screens
