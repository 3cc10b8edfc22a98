// Mission preparation: the before-start window, the mission drawn from the level, the
// booster counters and covers, the start of a flight, the not-unlocked note.
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/flow/Manager.h"
#include "game/localisation/Language.h"
#include "game/localisation/Units.h"
#include "game/profile/Global.h"
#include "game/progression/BonusGlobal.h"
#include "game/tutorial/Tutorial.h"
#include "game/ui/WindowsSystem.h"

namespace floemark {

namespace {
// The environment's note colour and text key, by type.
struct EnvironmentNote {
    engine::Color colour;
    const char* key;
};
// EnvironmentIndex(environmentType) picks the row, so the rows must stay in the order of that
// index.
const EnvironmentNote kEnvironments[kEnvironmentCount] = {{{0.8f, 0.8f, 0.8f, 1}, "info_environment0"},
                                                          {{0.78f, 0.6f, 0, 1}, "info_environment1"},
                                                          {{0, 0.73f, 1, 1}, "info_environment2"}};

void Toggle(const engine::Ref<engine::GameObject>& o) {
    if (!o) return;
    if (auto* w = o->GetComponent<WindowsSystem>()) w->WindowChangeState();
}

void SetText(const Manager::TextRef& t, const std::string& s) {
    if (t) t->SetText(s);
}

// The text inside a requirement icon.
void SetIconText(const Manager::GameObjectRef& icon, const std::string& s) {
    if (!icon) return;
    if (auto* t = icon->GetComponentInChildren<engine::Text>(true)) t->SetText(s);
}
}  // namespace

// Global::Instance and its player must exist before this is called, since both are used unchecked.
// The texts and requirements are filled in before the window's state changes.
void Manager::OpenWindowBeforeStart() {
    Global::Player& p = *Global::Instance->player;
    targetKilometers = MissionLength(p.level);
    SetText(wbsLevel, Language::Text("menu_wbslevel") + std::to_string(p.level));
    SetText(wbsKilometers, WithKilometres(Global::FormatNumber(targetKilometers)));
    GenerateRequirements();
    // The shorter of the two lists ends the loop. A count of zero or less shows a plus sign
    // instead of a number.
    for (size_t i = 0; i < wbsBoosters.size() && i < p.boosters.size(); ++i)
        SetText(wbsBoosters[i], p.boosters[i] <= 0 ? std::string("+") : std::to_string(p.boosters[i]));
    Toggle(windowBeforeStart);

    // Bonus coins the server granted, paid once.
    if (p.moneyExtra != 0) {
        if (windowInformation) {
            windowInformation->WindowChangeState();
            if (auto* info = windowInformation->GetComponent<WindowInfo>())
                info->Set(Language::Text("info_bonuscoins") + Global::FormatNumber(p.moneyExtra));
        }
        // AddMoneyRoutine calls PayMoney before it hands back the counting routine, so the coins
        // are already in the record here and only the counter's animation runs on. The save below
        // therefore stores the added coins and the cleared grant together; saving between the two
        // could pay the grant twice.
        StartRoutine(AddMoneyRoutine(p.moneyExtra));
        p.moneyExtra = 0;
        Global::Instance->SavePlayer(true);
    }

    // Feature hints, each once per device, with their booster gifts. Several that come
    // due together show one after another, each with its gift as it shows.
    Tutorial* t = Tutorial::Instance;
    if (!t) return;
    // The gift callback can run after this method has returned, so it holds this Ref by value and
    // tests it before touching the booster texts.
    engine::Ref<Manager> self(this);
    // A booster of -1 means a hint without a gift. With no hint opened yet, level 30 offers hints
    // 8, 2 and 4, and the last two bring boosters 0 and 1.
    auto hint = [&](int n, int minLevel, int booster, const char* key) {
        if (p.level < minLevel || Tutorial::HasKey(n, "open")) return;
        t->OfferHint(n, Language::Text(key), [self, booster] {
            if (booster < 0 || !Global::Instance) return;
            // Unlocking matters as much as the count: RefreshBonusAmount lifts a booster's cover
            // only when this flag is set.
            if (BonusGlobal::Instance && static_cast<size_t>(booster) < BonusGlobal::Instance->isBonusUnlocked.size())
                BonusGlobal::Instance->isBonusUnlocked[static_cast<size_t>(booster)] = true;
            Global::Player& player = *Global::Instance->player;
            player.AddBoosters(booster, kBoosterPack);
            Global::Instance->SavePlayer(true);
            // The window the hint explains it in shows the gift.
            if (self && static_cast<size_t>(booster) < self->wbsBoosters.size())
                SetText(self->wbsBoosters[static_cast<size_t>(booster)], std::to_string(player.Boosters(booster)));
        });
    };
    hint(8, 10, -1, "tutorial8_info");
    hint(2, 15, 0, "tutorial2_info");
    hint(4, 25, 1, "tutorial4_info");
    hint(5, 35, 2, "tutorial5_info");
    hint(6, 45, 3, "tutorial6_info");
}

// Draws the mission once and then returns early for as long as _isRequirementsGenerated stays set,
// so reopening the window keeps the values already on show.
void Manager::GenerateRequirements() {
    if (_isRequirementsGenerated) return;
    const int level = Global::Instance->player->level;
    // The level is the seed, so a level gives the same mission each time. Every draw moves the
    // sequence on: adding, removing or reordering one changes the results of those after it.
    engine::SeededRandom G(level);

    // 1.
    std::fill(_reqEnabled.begin(), _reqEnabled.end(), false);
    std::fill(reqValues.begin(), reqValues.end(), 0);
    if (reqContent) reqContent->SetActive(true);
    // 2.
    const int chance = G.Next(0, 101);
    // 3. The environment: hot and cold each one chance in six from level 12.
    if (level >= 12) {
        environmentType = EnvironmentFrom(G.Next(0, 6));
    } else {
        environmentType = Environment::Normal;
    }
    // 4. The environment note.
    if (level >= 10) {
        const EnvironmentNote& note = kEnvironments[EnvironmentIndex(environmentType)];
        if (environment_imageWindowBg) environment_imageWindowBg->SetColor(note.colour);
        SetText(environment_textInfo, Language::Text(note.key));
    } else {
        SetText(environment_textInfo, "");
    }
    // 5. Which requirements.
    if (level == 10) {
        if (!_reqEnabled.empty()) _reqEnabled[0] = true;
    } else if (level > 10) {
        for (size_t j = 0; j < _reqEnabled.size(); ++j) {
            int x = G.Next(0, 101);
            // The one chance drawn above serves all the slots, so a level leans towards many
            // requirements or few. A chance of 90 gives a limit of 60, which enables a slot for x
            // from 0 to 59; a chance of 0 enables none.
            _reqEnabled[j] = static_cast<float>(chance) / 1.5f > static_cast<float>(x);
        }
    }
    // 6. Their values.
    std::vector<engine::Transform*> row;
    // reqObject sets the length, so _reqEnabled, reqValues and reqValuesFake need at least as many
    // entries.
    for (size_t j = 0; j < reqObject.size(); ++j) {
        // A disabled slot takes no draw, and its value stays at the 0 filled in above.
        if (!_reqEnabled[j]) {
            if (reqObject[j]) reqObject[j]->SetActive(false);
            continue;
        }
        if (reqObject[j]) {
            reqObject[j]->SetActive(true);
            row.push_back(&reqObject[j]->transform());
        }
        if (j == 3) {
            int v = G.Next(10, 91);
            // Up to level 34 a second draw replaces the first, giving 10 to 40 instead of 10 to
            // 90. The first draw still counts in the sequence, so skipping it would alter the
            // slots that follow.
            if (level <= 34) v = G.Next(10, 41);
            SetIconText(reqObject[j], ">" + std::to_string(v) + "%");
            reqValues[3] = v;
        } else {
            // The upper bound is exclusive and grows slowly: level 10 gives 4, so v is 2 or 3, and
            // level 50 gives 10, so v is 2 to 9. Slots are enabled from level 10 on, which keeps m
            // above the lower bound.
            int m = static_cast<int>(std::sqrt(2.0 * level));
            int v = G.Next(2, m);
            SetIconText(reqObject[j], std::to_string(v));
            reqValues[j] = v;
            reqValuesFake[j] = v;
        }
    }
    // 7.
    if (row.empty()) {
        if (reqContent) reqContent->SetActive(false);
    } else {
        Global::SetMiddlePos(row, 54);
    }
    // 8. Every tenth level from 20 pays a gift.
    if (wbsGiftImage) wbsGiftImage->SetActive(level % kGiftEveryLevels == 0 && level >= 15);
    // 9.
    _isRequirementsGenerated = true;
}

// An id of -1 refreshes each booster in turn through this same method; other ids outside 0 to 3
// are ignored.
void Manager::RefreshBonusAmount(int id) {
    if (id == -1) {
        for (int i = 0; i < kBoosterCount; ++i) RefreshBonusAmount(i);
        return;
    }
    if (id < 0 || id > 3 || !Global::Instance) return;
    const size_t i = static_cast<size_t>(id);
    const int count = Global::Instance->player->Boosters(id);
    if (i < bonusAmountText.size()) SetText(bonusAmountText[i], std::to_string(count));
    if (i >= bonusGrayed.size() || !bonusGrayed[i]) return;
    // The cover goes on when the stock is empty or the player is not steering. It comes off only
    // for an unlocked booster; otherwise it is left as it was. BonusShield and BonusExplode put
    // their cover on after this call, because with stock left it could lift it.
    if (count <= 0 || !canControlUpDownMovement) {
        bonusGrayed[i]->SetActive(true);
    } else if (BonusGlobal::Instance && BonusGlobal::Instance->isBonusUnlocked[i]) {
        bonusGrayed[i]->SetActive(false);
    }
}

void Manager::StartFlying(bool endless) {
    // The earlier start routine is stopped first, so that two never drive the flight at once.
    StopRoutine(startGameHandle);
    isEndlessMode = endless;
    startGameHandle = StartRoutine(StartGameRoutine());
}

void Manager::SpawnNotUnlocked() {
    if (!notUnlockedLabel) return;
    // Where the finger or the mouse is, through the main camera.
    engine::Vector2 screen =
        engine::Input::touchCount() > 0 ? engine::Input::GetTouch(0).position : engine::Input::pointerPosition();
    engine::Vector3 world{screen.x, screen.y, 0};
    if (engine::Camera* camera = engine::Camera::main()) world = camera->ScreenToWorldPoint(world);
    engine::Transform* parent = canvasAlwaysActive ? &canvasAlwaysActive->transform() : nullptr;
    engine::GameObject& note = scene().Instantiate(notUnlockedLabel, parent, world, 0);
    // Drawn on top of the canvas it sits in.
    if (auto* canvas = note.GetComponent<engine::Canvas>()) canvas->SetOverrideSorting(true);
    engine::Vector3 local = note.transform().localPosition();
    // The converted point carries a depth from the camera, so only x and y are kept and the note
    // lies in its parent's plane.
    note.transform().SetLocalPosition({local.x, local.y, 0});
}

}  // namespace floemark
