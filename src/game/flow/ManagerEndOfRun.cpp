// The end of a run: the world freezes, the end-of-run window shows why, a continue is
// priced and, when paid, lengthens the mission and flies on; or the way back to the
// station reloads the scene.
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/flight/IceBehaviour.h"
#include "game/flow/Manager.h"
#include "game/flow/Missions.h"
#include "game/localisation/Language.h"
#include "game/localisation/Units.h"
#include "game/profile/Global.h"
#include "game/progression/Ads.h"
#include "game/progression/Spaceship.h"
#include "game/ui/LoadingScreen.h"
#include "game/ui/ShowTypedText.h"
#include "game/ui/WindowsSystem.h"

namespace floemark {

namespace {
void Toggle(const Manager::GameObjectRef& o) {
    if (o)
        if (auto* w = o->GetComponent<WindowsSystem>()) w->WindowChangeState();
}
}  // namespace

void Manager::EndGame() {
    if (endGameHandle.IsRunning()) return;
    endGameHandle = StartRoutine(EndGameRoutine());
}

int Manager::ContinuePrice(float multiplier, bool endless, int looseTimes) {
    const int base = endless ? 2000 : 1000;
    // The square in whole numbers, the sum in single precision.
    return static_cast<int>(multiplier * static_cast<float>(base) + static_cast<float>(looseTimes * looseTimes * 100));
}

int Manager::AdditionalKilometers(float maximumSpeed, float speed) { return ContinueKilometres(maximumSpeed, speed); }

engine::Routine Manager::EndGameRoutine() {
    Global::Player& p = *Global::Instance->player;
    // 1. The first-run tutorial only raises its flag and flies on.
    if (p.level == 0) {
        isEndTutorial = true;
        co_return;
    }
    // 2. The spawners stop, and so does the flight: an arrival in this same frame comes
    // after the end and counts for nothing; a continue starts a new flight.
    isEnd = true;
    StopRoutine(startGameHandle);
    for (engine::RoutineHandle* h :
         {&instantiateAsteroidsHandle, &instantiateAsteroidsWaveHandle, &instantiatePlanetsHandle,
          &instantiateCollectibleHandle, &instantiateCollectibleIceHandle, &instantiateFuelHandle})
        StopRoutine(*h);
    if (obj_warningAsteroidWave) obj_warningAsteroidWave->SetActive(false);
    // 3.
    shipCurrentSpeed = 0;
    canControlUpDownMovement = false;
    RefreshBonusAmount(-1);
    // 4. The world freezes in place.
    for (const char* tag : {"Asteroid", "IceFragment"})
        for (engine::GameObject* o : scene().FindGameObjectsWithTag(tag))
            if (auto* body = o->GetComponent<engine::Rigidbody2D>()) body->SetBodyType(engine::RigidbodyType2D::Static);
    // 5.
    for (auto& icon : overRequirementsNotMet)
        if (icon) icon->SetActive(false);
    for (const char* tag : {"Fuel", "FuelIndicator", "AddIce"})
        for (engine::GameObject* o : scene().FindGameObjectsWithTag(tag)) scene().Destroy(o);
    // 6. The title.
    if (overTitle) {
        if (isEndlessMode) {
            overTitle->SetText(WithKilometres(Global::FormatNumber(currentKilometers)));
            overTitle->SetFontSize(currentKilometers > 1000000000.0f ? 8 : 16);
            overTitle->SetColor(ColorT(106, 234, 248, 255));
        } else {
            overTitle->SetText(Language::Text("over_missionfailed"));
            overTitle->SetFontSize(16);
            overTitle->SetColor(ColorT(255, 0, 40, 255));
        }
    }
    // 7.
    if (windowEndGame) windowEndGame->SetActive(true);
    Toggle(windowEndGame);

    // 8. The reasons: 0 to 2 gems, 3 ice, 4 fuel.
    bool reqNotMet[5] = {};
    int shown[5] = {};
    const float durability = IceBehaviour::Instance ? IceBehaviour::Instance->durability : 100;
    if (durability == 0 || (reqValues.size() > 3 && durability < static_cast<float>(reqValues[3]))) {
        reqNotMet[3] = true;
        shown[3] = static_cast<int>(durability);
    }
    for (size_t j = 0; j < 3 && j < reqValues.size(); ++j)
        if (j < _reqEnabled.size() && _reqEnabled[j] && reqValues[j] > 0) {
            reqNotMet[j] = true;
            shown[j] = reqValues[j];
        }
    if (fuelCurrent <= Spaceship::Selected().Fuel + 20) reqNotMet[4] = true;

    // 9. The price rises with every failure in this scene's life.
    ++overLoseTimes;
    overContinuePrice = ContinuePrice(Spaceship::Selected().Multiplier, isEndlessMode, overLoseTimes);
    // Shown as every coin sum of the game is, with digit groups.
    if (overContinuePriceText) overContinuePriceText->SetText(Global::FormatNumber(overContinuePrice));
    // 10.
    const int endAdditionalKilometers = AdditionalKilometers(shipMaximumSpeed, Spaceship::Selected().Speed);

    // 11. The icons; the centred row takes at most four.
    bool all = true;
    for (bool b : reqNotMet) all = all && b;
    std::vector<engine::Transform*> row;
    for (size_t j = 0; j < 5 && j < overRequirementsNotMet.size(); ++j) {
        if (!reqNotMet[j] || !overRequirementsNotMet[j]) continue;
        overRequirementsNotMet[j]->SetActive(true);
        // The ice that is left, not a requirement: "68%" (the mission window's ">70%" asks).
        std::string text = j < 3 ? std::to_string(shown[j]) : j == 3 ? std::to_string(shown[3]) + "%" : "X";
        if (auto* t = overRequirementsNotMet[j]->GetComponentInChildren<engine::Text>(true)) t->SetText(text);
        if (!(j == 4 && all)) row.push_back(&overRequirementsNotMet[j]->transform());
    }
    if (!row.empty()) Global::SetMiddlePos(row, 54);

    // 12.
    co_await engine::Seconds(1);

    // 13. What a continue gives.
    const std::string km = "+" + WithKilometres(Global::FormatNumber(endAdditionalKilometers));
    std::string announcement;
    if (reqNotMet[0] || reqNotMet[1] || reqNotMet[2]) announcement = km;
    if (reqNotMet[3])
        announcement = isEndlessMode ? "+" + Language::Text("over_ice") : km + "\n" + Language::Text("over_ice");
    if (reqNotMet[4])
        announcement = isEndlessMode ? "+" + Language::Text("over_fuel") : km + "\n" + Language::Text("over_fuel");
    if (overText5000)
        if (auto* typed = overText5000->GetComponent<ShowTypedText>()) typed->Show(announcement);
    // 14.
    if (Ads::Instance) Ads::Instance->ShowAdButton();
    // 15. A new endless best.
    if (isEndlessMode && p.levelendless < currentKilometers)
        p.levelendless = std::floor(static_cast<double>(currentKilometers));
    // 16.
    Global::Instance->SavePlayer(true);
    RefreshBonusAmount(-1);

    for (;;) {
        // 17.
        co_await engine::Until([this] { return overIsContinued; });
        // 18.
        overIsContinued = false;
        isEnd = false;
        RefreshBonusAmount(-1);
        // 19. A continue is bought only with the coins for it; otherwise wait again.
        if (p.money < overContinuePrice) continue;
        TakeMoney(overContinuePrice);
        if (Ads::Instance) Ads::Instance->HideButton();
        DeleteAllObjects();
        if (!isEndlessMode) {
            currentKilometers += static_cast<float>(endAdditionalKilometers);
            targetKilometers = static_cast<int>(currentKilometers);
        }
        if (reqNotMet[3] && IceBehaviour::Instance) {
            IceBehaviour::Instance->durability = 100;
            IceBehaviour::Instance->CalculateScale();
        }
        if (reqNotMet[4]) fuelCurrent = fuelMax;
        Toggle(overWindow);
        shipCurrentSpeed = shipMaximumSpeed;
        if (isEndlessMode) isEndlessAfterEnd = true;
        StartFlying(isEndlessMode);
        co_return;
    }
}

void Manager::ContinueAfterEnd() { overIsContinued = true; }

void Manager::ReloadAfterEndGame() {
    // The way back is taken once; the end-of-run window leaves with it, so that nothing
    // pressed in it while the doors close (a continue) buys anything.
    if (reloadAfterEndGameHandle.IsRunning()) return;
    if (auto* w = overWindow ? overWindow->GetComponent<WindowsSystem>() : nullptr; w && w->isOpen)
        w->CloseWindowsFromGlobal();
    reloadAfterEndGameHandle = StartRoutine(ReloadAfterEndGameRoutine());
}

engine::Routine Manager::ReloadAfterEndGameRoutine() {
    if (LoadingScreen::Instance) {
        LoadingScreen::Instance->Close();
        co_await engine::Until([] { return !LoadingScreen::Instance || !LoadingScreen::Instance->isOpen; });
    }
    co_await engine::Seconds(1);
    scene().RequestReload();
}

}  // namespace floemark
