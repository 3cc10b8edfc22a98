// One flight, from the menu to docking (or to the end of the run), and the tutorial's
// wait for a tap.
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/PulseAnimation.h"
#include "engine/ui/Text.h"
#include "game/audio/Audio.h"
#include "game/flight/IceBehaviour.h"
#include "game/flow/Manager.h"
#include "game/flow/Missions.h"
#include "game/localisation/Language.h"
#include "game/profile/Global.h"
#include "game/progression/Ads.h"
#include "game/progression/Spaceship.h"
#include "game/tutorial/Tutorial.h"
#include "game/ui/Extensions.h"
#include "game/ui/ShowTypedText.h"
#include "game/ui/WindowsSystem.h"

namespace floemark {

using engine::Time;
using engine::Vector3;
using Korvanti::Extensions;

namespace {
// Does nothing when the shared canvas helper or the group is missing, so the flight goes on
// without the fade instead of stopping.
void Fade(const Manager::GroupRef& g, bool in) {
    if (!Extensions::Canvas || !g) return;
    if (in) Extensions::Canvas->Open(g.Get());
    else Extensions::Canvas->Close(g.Get());
}

void SetPanel(const Manager::TextRef& t, const char* key) {
    if (t) t->SetText(Language::Text(key));
}

// The station's height in world units: its picture's height in pixels / 100.
float PictureHeight(const Manager::GameObjectRef& o) {
    // A missing station, renderer or sprite gives 0. IE_StartGame then puts the arriving station
    // at height 0, where its docking loop has nothing left to do. A picture 600 pixels high gives
    // 6.
    if (!o) return 0;
    auto* r = o->GetComponent<engine::SpriteRenderer>();
    return r && r->sprite() ? r->sprite()->rect().height / 100.0f : 0;
}

// Enables a menu button the level opens, and removes its grey cover.
void Unlock(const Manager::GameObjectRef& button, engine::Scene& scene) {
    if (!button) return;
    if (auto* b = button->GetComponent<engine::Button>()) b->SetEnabled(true);
    // The cover is looked up by its exact object name, so renaming the cover prefab would leave
    // the button grey. Once the cover is gone the lookup finds nothing, which lets every later
    // docking call this again.
    if (engine::Transform* cover = button->transform().Find("ButtonGrayed(Clone)")) scene.Destroy(&cover->gameObject());
}
}  // namespace

engine::Routine Manager::StartGameRoutine() {
    Global::Player& p = *Global::Instance->player;
    const float speed = Spaceship::Selected().Speed;

    // 1. Windows close; the hints move on.
    for (auto& w : std::vector(Global::Instance->windows))
        if (w && w->isOpen) w->CloseWindowsFromGlobal();
    if (Ads::Instance) Ads::Instance->HideButton();
    if (Tutorial::Instance) {
        // Hints still in line belong to the screens left behind.
        Tutorial::Instance->DropWaitingHints();
        Tutorial::Instance->CheckSwitchTutorial();
    }

    // 2. An endless run has no requirements and a normal environment.
    if (isEndlessMode) {
        environmentType = Environment::Normal;
        std::fill(_reqEnabled.begin(), _reqEnabled.end(), false);
        std::fill(reqValues.begin(), reqValues.end(), 0);
    }

    // 3. The sky by environment.
    if (engine::Camera* cam = engine::Camera::main()) {
        static const engine::Color kSky[kEnvironmentCount] = {ColorT(10, 10, 10, 255), ColorT(61, 48, 16, 255),
                                                              ColorT(0, 48, 58, 255)};
        cam->SetBackgroundColor(kSky[EnvironmentIndex(environmentType)]);
    }

    // 4.
    if (obj_warningAsteroidWave) obj_warningAsteroidWave->SetActive(false);
    _isRewardClaimed = false;
    _isAdditionalRewardOpened = false;
    isEnd = false;

    // 5.
    instantiatePlanetsHandle = StartRoutine(InstantiatePlanetsRoutine());
    const float spacestationHeight = PictureHeight(spacestation);

    // 6. The kilometres: down to 0 in a mission, up from 0 (or on) in an endless run.
    if (!isEndlessMode) {
        currentKilometers = static_cast<float>(targetKilometers);
        SetPanel(kilometersLeftLabel, "game_kilometersleft");
    } else if (!isEndlessAfterEnd) {
        currentKilometers = 0;
        SetPanel(kilometersLeftLabel, "game_kilometersleftendless");
    }

    // 7. The booster buttons the level opens.
    std::vector<engine::Transform*> boosters;
    for (size_t i = 0; i < buttonBonus.size() && i < kBoosterUnlockLevels.size(); ++i) {
        if (!buttonBonus[i]) continue;
        bool open = p.level >= kBoosterUnlockLevels[i];
        buttonBonus[i]->SetActive(open);
        if (open) boosters.push_back(&buttonBonus[i]->transform());
    }
    if (!boosters.empty()) Global::SetMiddlePos(boosters, 60);
    RefreshBonusAmount(-1);
    Global::Instance->SavePlayer(true);
    takeFuel = true;

    // 8. The requirement icons of the flight screen.
    std::vector<engine::Transform*> icons;
    if (isEndlessMode) {
        _isRequirementsGenerated = false;
        for (size_t j = 0; j < gameReqImages.size(); ++j) {
            if (j < _reqEnabled.size()) _reqEnabled[j] = false;
            if (gameReqImages[j]) gameReqImages[j]->SetActive(false);
        }
    } else {
        for (size_t j = 0; j < gameReqImages.size(); ++j) {
            if (!gameReqImages[j]) continue;
            bool on = j < _reqEnabled.size() && _reqEnabled[j];
            gameReqImages[j]->SetActive(on);
            if (!on) continue;
            icons.push_back(&gameReqImages[j]->transform());
            std::string value = std::to_string(reqValues[j]);
            if (auto* t = gameReqImages[j]->GetComponentInChildren<engine::Text>(true))
                t->SetText(j == 3 ? ">" + value + "%" : value);
        }
        if (!icons.empty()) Global::SetMiddlePos(icons, 60);
    }

    // 9.
    StartRoutine(ChangeTextSpeedRoutine(isEndlessMode));
    Fade(canvasMenu, false);
    Fade(canvasGame, true);
    SetPanel(textPanelInfo, "game_startmission");

    // 10.
    shipMaximumSpeed = RigTopSpeed(speed);

    // Take-off, while the station falls behind; the test runs first in this frame.
    while (shipCurrentSpeed < shipMaximumSpeed) {
        float dt = Time::deltaTime();
        shipCurrentSpeed += (dt * speed) * 0.5f;
        if (spacestation) {
            Vector3 at = spacestation->transform().localPosition();
            Vector3 next =
                Vector3::MoveTowards({at.x, at.y, 0}, {0, spacestationHeight, 0}, (shipCurrentSpeed * dt) * speed);
            spacestation->transform().SetLocalPosition({next.x, next.y, 0});
        }
        co_await Global::wait;
    }

    // 11. Full speed: the player steers.
    canControlUpDownMovement = true;
    RefreshBonusAmount(-1);

    // 12. The world comes.
    instantiateAsteroidsHandle = StartRoutine(InstantiateAsteroidsRoutine());
    instantiateAsteroidsWaveHandle = StartRoutine(InstantiateAsteroidsWaveRoutine());
    instantiateFuelHandle = StartRoutine(InstantiateFuelRoutine());
    if (!isEndlessMode) {
        bool gems = false;
        for (size_t j = 0; j < 3 && j < _reqEnabled.size(); ++j) gems = gems || _reqEnabled[j];
        if (gems) instantiateCollectibleHandle = StartRoutine(InstantiateCollectibleRoutine());
    }
    if (environmentType == Environment::Hot)
        instantiateCollectibleIceHandle = StartRoutine(InstantiateCollectibleIceRoutine());

    // 13.
    if (textPanelInfo) textPanelInfo->SetFontSize(8);
    SetPanel(textPanelInfo, "game_goodluck");
    Fade(canvasPanelInfo, false);

    // 14. An endless run only ends by failure.
    if (isEndlessMode) co_return;

    // 15. Close to the goal nothing new comes; what flies stays.
    co_await engine::Until([this] { return currentKilometers < 1500; });
    StopRoutine(instantiateAsteroidsHandle);
    StopRoutine(instantiateAsteroidsWaveHandle);
    if (obj_warningAsteroidWave) obj_warningAsteroidWave->SetActive(false);
    StopRoutine(instantiateCollectibleHandle);
    StopRoutine(instantiateCollectibleIceHandle);
    StopRoutine(instantiateFuelHandle);

    // 16. Arrival: the per-frame step stops the counter at exactly 0.
    co_await engine::Until([this] { return currentKilometers == 0; });

    // 17. The requirements.
    bool gemsMissing = false;
    for (size_t j = 0; j < 3 && j < reqValues.size(); ++j) gemsMissing = gemsMissing || reqValues[j] != 0;
    float ice = IceBehaviour::Instance ? IceBehaviour::Instance->durability : 100;
    if (gemsMissing || (reqValues.size() > 3 && ice < static_cast<float>(reqValues[3]))) {
        EndGame();
        co_return;
    }

    // 18. Mission complete: the level rises before docking, and the pay for the ice that
    // arrived is the player's from now on, kept with the level in one save. The reward
    // window and its coin only show it: a player who closes the game on the way in or on
    // the window keeps both.
    canControlUpDownMovement = false;
    RefreshBonusAmount(-1);
    if (textPanelInfo) {
        textPanelInfo->SetColor({1, 1, 1, 1});
        textPanelInfo->SetFontSize(8);
    }
    Fade(canvasPanelInfo, true);
    p.level += 1;
    _wonTally = TallyReward(static_cast<int>(ice), Spaceship::Selected().Speed, p.level);
    _wonPay = PayMoney(_wonTally.coinReward + _wonTally.rewardLevel);
    Global::Instance->SavePlayer(true);
    engine::Ref<engine::PulseAnimation> dockingPulse;
    if (canvasPanelInfo)
        dockingPulse = canvasPanelInfo->gameObject().GetComponentInChildren<engine::PulseAnimation>(true);
    if (dockingPulse) dockingPulse->SetEnabled(true);
    SetPanel(textPanelInfo, "game_docking");

    // 19. Braking.
    while (shipCurrentSpeed > 4) {
        shipCurrentSpeed -= Time::deltaTime();
        co_await Global::wait;
    }

    // 20. The station comes in from below.
    shipCurrentSpeed = 4;
    if (spacestation) spacestation->transform().SetLocalPosition({0, -spacestationHeight, 0});

    // 21. Docking.
    while (spacestation && spacestation->transform().localPosition().y < 0) {
        float dt = Time::deltaTime();
        engine::Transform& st = spacestation->transform();
        if (shipCurrentSpeed > 1) shipCurrentSpeed -= dt;
        else if (st.localPosition().y < -0.5f) shipCurrentSpeed = 1;
        Vector3 at = st.localPosition();
        Vector3 next = Vector3::MoveTowards({at.x, at.y, 0}, {0, 0, 0}, shipCurrentSpeed * dt);
        st.SetLocalPosition(next);
        if (st.localPosition().y > -0.5f) shipCurrentSpeed -= dt;
        if (shipCurrentSpeed <= 0) st.SetLocalPosition({0, 0, 0});
        co_await Global::wait;
    }

    // 22. Docked: the reward. The panel's docking animation ends with the docking.
    shipCurrentSpeed = 0;
    if (dockingPulse) dockingPulse->SetEnabled(false);
    for (const char* tag : {"Fuel", "FuelIndicator"})
        for (engine::GameObject* o : scene().FindGameObjectsWithTag(tag)) scene().Destroy(o);
    StartRoutine(ClaimRewardRoutine());
    if (textPanelInfo) textPanelInfo->SetColor({1, 1, 1, 1});
    StopRoutine(instantiatePlanetsHandle);
    DeleteAllObjects();
    _isRequirementsGenerated = false;

    // 23. What the new level opens.
    if (p.level >= 10) Unlock(buttonLeaderboard, scene());
    if (p.level >= 20) Unlock(buttonLeaderboardEndless, scene());
    if (p.level >= 50) Unlock(buttonBuySpaceship, scene());

    // 24.
    if (Tutorial::Instance) Tutorial::Instance->CheckSwitchTutorial();
    SetPanel(textPanelInfo, "menu_selectmission");
}

engine::Routine Manager::UntilTypedRoutine(engine::Ref<ShowTypedText> typed) {
    // A touch that began before this wait (the one that brought these words) is not theirs.
    const int64_t since = engine::Time::frameCount();
    co_await engine::Until([this, &typed, since] {
        if (!typed || typed->isShown) return true;
        if (!TouchedDown || engine::Time::frameCount() == since) return false;
        typed->ShowWhole();
        TouchedDown = false;
        return true;
    });
}

engine::Routine Manager::TutorialWait() {
    // 1. The words typed out; a tap on them while they type shows them whole.
    co_await UntilTypedRoutine(tutorialAstronautText);
    if (tutorialAstronautTapToContinue) tutorialAstronautTapToContinue->SetActive(true);
    co_await Global::wait;
    co_await engine::Until([this] { return TouchedDown; });
    Audio::Get().PlayConfirm();
    if (tutorialAstronautTapToContinue) tutorialAstronautTapToContinue->SetActive(false);
}

}  // namespace floemark
