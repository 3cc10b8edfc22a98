// The first run: language, privacy policy, the intro story, the pilot's name, the
// steering lesson on targets, an asteroid run and a fuel run that repeat until passed,
// the new profile, docking, and the reload into the normal game.
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/PulseAnimation.h"
#include "engine/ui/Text.h"
#include "game/audio/Audio.h"
#include "game/flight/MeteorBehavior.h"
#include "game/flow/Manager.h"
#include "game/localisation/Language.h"
#include "game/profile/Global.h"
#include "game/progression/Spaceship.h"
#include "game/record/PlayerText.h"
#include "game/tutorial/Tutorial.h"
#include "game/ui/Extensions.h"
#include "game/ui/LoadingScreen.h"
#include "game/ui/ShowTypedText.h"
#include "game/ui/WindowsSystem.h"

namespace floemark {

using engine::Time;
using Korvanti::Extensions;

namespace {
// Does nothing without a canvas helper or a group, so a scene that lacks one of the canvases still
// runs through the lesson.
void Fade(const Manager::GroupRef& g, bool in) {
    if (!Extensions::Canvas || !g) return;
    if (in) Extensions::Canvas->Open(g.Get());
    else Extensions::Canvas->Close(g.Get());
}
void Show(const Manager::GameObjectRef& o, bool on) {
    if (o) o->SetActive(on);
}
// Empty entries are skipped, because a list gathered at the start is used again after many frames
// of play.
void ShowAll(const std::vector<engine::Ref<engine::GameObject>>& set, bool on) {
    for (auto& o : set)
        if (o) o->SetActive(on);
}
// Flips the window instead of setting a state, so calls must come in pairs: the name step calls it
// once to open and once to close.
void Toggle(const Manager::GameObjectRef& o) {
    if (o)
        if (auto* w = o->GetComponent<WindowsSystem>()) w->WindowChangeState();
}
// The picture's height in world units at 100 pixels per unit, without the object's scale: 240
// pixels give 2.4. A missing station, renderer or sprite gives 0.
float StationHeight(const Manager::GameObjectRef& station) {
    if (!station) return 0;
    auto* r = station->GetComponent<engine::SpriteRenderer>();
    return r && r->sprite() ? r->sprite()->rect().height / 100.0f : 0;
}
}  // namespace

// Counts UTF-16 units, not bytes, so accented names are not cut short by their encoding. "Zoë" is
// four bytes but counts 3, and one four-byte emoji counts 2.
int Manager::NameLength(const std::string& utf8) {
    int units = 0;
    for (size_t i = 0; i < utf8.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(utf8[i]);
        if ((c & 0xC0) == 0x80) continue;  // a continuation byte
        units += c >= 0xF0 ? 2 : 1;        // beyond the basic plane: a surrogate pair
    }
    return units;
}

// Falls back to English when no language was chosen before the button was pressed. The flag is set
// last, and it releases the wait in step 2.
void Manager::LanguageSelected() {
    if (!Language::isSet) Language::SetLanguage("en");
    isLanguageSelected = true;
}

void Manager::PolicyAccepted() { isPolicyAccepted = true; }

void Manager::TutorialNameInsert() {
    if (!tutorial0_NameInputField) return;
    const std::string& name = tutorial0_NameInputField->text();
    int n = NameLength(name);
    // A name with control characters (typed or pasted) would stop its record from ever
    // reaching the server, and would show on the boards as it is; one with format
    // characters would show there as something else than its letters.
    if (n >= kNameShortest && n <= kNameLongest && !HasControlCharacters(name) && !HasFormatCharacters(name))
        tutorial0_NameInserted = true;
}

engine::Routine Manager::StartTutorialRoutine() {
    Global* g = Global::Instance;
    auto say = [this](const std::string& text) {
        if (tutorialAstronautText) tutorialAstronautText->Show(text);
    };
    auto name = [this] { return tutorial0_NameInputField ? tutorial0_NameInputField->text() : std::string(); };
    const float speed = Spaceship::Selected().Speed;

    // 1. An existing profile of this device restores itself and reloads the scene.
    g->TutorialCheckIsPlayerExist();
    co_await engine::Until([g] { return g->isTutorialPlayerChecked; });

    // 2. The language.
    if (LoadingScreen::Instance) LoadingScreen::Instance->Open();
    Show(tutorial_buttonFullscreenContinue, false);
    fuelCurrent = 30;
    takeFuel = false;
    Fade(canvasTutorialAstronaut, false);
    if (tutorial_CanvasSelectLanguage) tutorial_CanvasSelectLanguage->gameObject().SetActive(true);
    co_await engine::Until([this] { return isLanguageSelected; });

    // 3. The privacy policy.
    if (tutorial_CanvasAcceptPolicy) tutorial_CanvasAcceptPolicy->gameObject().SetActive(true);
    Fade(tutorial_CanvasSelectLanguage, false);
    co_await engine::Until([this] { return isPolicyAccepted; });

    // 4. The stage: targets hidden, the intro backdrop, the rig at full speed.
    std::vector<engine::Ref<engine::GameObject>> targets, iceTargets;
    for (engine::GameObject* o : scene().FindGameObjectsWithTag("Target")) targets.emplace_back(o);
    for (engine::GameObject* o : scene().FindGameObjectsWithTag("TargetIce")) iceTargets.emplace_back(o);
    ShowAll(targets, false);
    ShowAll(iceTargets, false);
    Fade(tutorial_CanvasAcceptPolicy, false);
    Show(obj_warningAsteroidWave, false);
    if (Tutorial::Instance && !Tutorial::Instance->tutorialCanvas.empty() && Tutorial::Instance->tutorialCanvas[0])
        Tutorial::Instance->tutorialCanvas[0]->gameObject().SetActive(true);
    Show(tutorial0_IntroBackground, true);
    Show(tutorialAstronautTapToContinue, false);
    Show(tutorial0_ArrowShipLeft, false);
    Show(tutorial0_ArrowShipRight, false);
    isEnd = false;
    instantiatePlanetsHandle = StartRoutine(InstantiatePlanetsRoutine());
    const float spacestationHeight = StationHeight(spacestation);
    if (spacestation) spacestation->transform().SetLocalPosition({0, 50, 0});
    currentKilometers = 100000000;
    shipCurrentSpeed = shipMaximumSpeed = speed + 3;
    co_await engine::Seconds(1);

    // 5. The intro story.
    ShowTypedText* intro = tutorial0_IntroText ? tutorial0_IntroText->GetComponent<ShowTypedText>() : nullptr;
    if (intro) intro->Show(Language::Text("tutorial0_intro"));
    // A tap while the story types shows it whole; the next one goes on.
    co_await UntilTypedRoutine(intro);
    co_await engine::Until([this] { return TouchedDown; });

    // 6. The intro fades; the astronaut comes.
    Audio::Get().PlayConfirm();
    {
        engine::Image* backdrop =
            tutorial0_IntroBackground ? tutorial0_IntroBackground->GetComponent<engine::Image>() : nullptr;
        engine::Text* introText = tutorial0_IntroText ? tutorial0_IntroText->GetComponent<engine::Text>() : nullptr;
        engine::Ref<engine::Image> b = backdrop;
        engine::Ref<engine::Text> t = introText;
        float a = 1;
        while (a > 0) {
            if (b) b->SetColor({0.05f, 0.05f, 0.05f, a});
            if (t) t->SetColor({0.05f, 0.05f, 0.05f, a});
            a -= Time::deltaTime();
            co_await Global::wait;
        }
        if (b) b->SetColor({0.05f, 0.05f, 0.05f, 0});
        if (t) t->SetColor({0.05f, 0.05f, 0.05f, 0});
    }
    Fade(canvasTutorialAstronaut, true);
    co_await engine::Seconds(1);

    // 7. - 10. The greeting and the name.
    say(Language::Text("tutorial0_welcome"));
    co_await TutorialWait();
    Toggle(tutorial0_WindowName);
    co_await engine::Until([this] { return tutorial0_NameInserted; });
    Toggle(tutorial0_WindowName);
    say(Language::Text("tutorial0_welcome2") + name() + Language::Text("tutorial0_exclaim"));
    co_await TutorialWait();
    say(Language::Text("tutorial0_welcome3"));
    co_await TutorialWait();

    // 11. - 12. Steering on targets: first for the ships, then for the ice.
    say(Language::Text("tutorial0_info1"));
    canControlUpDownMovement = true;
    Show(tutorial0_ArrowShipLeft, true);
    Show(tutorial0_ArrowShipRight, true);
    ShowAll(targets, true);
    co_await engine::Until([this] { return scene().FindGameObjectsWithTag("Target").empty(); });
    Show(tutorial0_ArrowShipLeft, false);
    Show(tutorial0_ArrowShipRight, false);
    ShowAll(iceTargets, true);
    co_await engine::Until([this] { return scene().FindGameObjectsWithTag("TargetIce").empty(); });

    // 13. The ships' lesson bodies go.
    say(Language::Text("tutorial0_info2"));
    for (engine::GameObject* ship : scene().FindGameObjectsWithTag("Spaceship")) {
        if (auto* body = ship->GetComponent<engine::Rigidbody2D>()) scene().Destroy(body);
        if (auto* circle = ship->GetComponent<engine::CircleCollider2D>()) scene().Destroy(circle);
    }
    co_await TutorialWait();

    // 14. - 16. The asteroid run, until it is flown without losing the ice.
    StartRoutine(ChangeTextSpeedRoutine(isEndlessMode));
    // No fuel burns in this run: no gauge either.
    Show(fuelBar, false);
    Show(fuelGauge, false);
    for (auto& b : buttonBonus) Show(b, false);
    for (auto& r : gameReqImages) Show(r, false);
    Fade(canvasGame, true);
    // The distance's caption in the player's language: a mission sets it at take-off,
    // and this run is the first the flight screen shows.
    if (kilometersLeftLabel) kilometersLeftLabel->SetText(Language::Text("game_kilometersleft"));
    instantiateAsteroidsHandle = StartRoutine(InstantiateAsteroidsRoutine());
    canControlUpDownMovement = true;
    say(Language::Text("tutorial0_info3"));
    currentKilometers = 20000;
    for (;;) {
        if (currentKilometers == 0) break;
        if (isEndTutorial) {
            canControlUpDownMovement = false;
            say(Language::Text("tutorial0_fail"));
            co_await TutorialWait();
            BonusMaterialize(false);
            isEndTutorial = false;
            canControlUpDownMovement = true;
            say(Language::Text("tutorial0_info3"));
            currentKilometers = 20000;
        }
        co_await Global::wait;
    }

    // 17. - 18.
    co_await engine::Until([this] { return !isEndTutorial; });
    StopRoutine(instantiateAsteroidsHandle);
    for (engine::GameObject* a : scene().FindGameObjectsWithTag("Asteroid"))
        if (auto* m = a->GetComponent<MeteorBehavior>()) m->DestoryAsteroid();
    BonusMaterialize(false);
    say(Language::Text("tutorial0_fuel"));
    co_await TutorialWait();

    // 19.
    Show(buttonCoin, false);
    Fade(canvasAlwaysActive, true);

    // 20. - 22. The fuel run, until the tank passes 95.
    for (;;) {
        canControlUpDownMovement = true;
        Fade(canvasTutorialAstronaut, false);
        for (const char* tag : {"Fuel", "FuelIndicator"})
            for (engine::GameObject* o : scene().FindGameObjectsWithTag(tag)) scene().Destroy(o);
        fuelCurrent = 30;
        Show(fuelBar, true);
        Show(fuelGauge, true);
        takeFuel = true;
        SpawnFuel();
        bool failed = false;
        for (;;) {
            if (fuelCurrent >= 95) break;
            if (isEndTutorial) {
                Fade(canvasTutorialAstronaut, true);
                canControlUpDownMovement = false;
                say(Language::Text("tutorial0_fail"));
                co_await TutorialWait();
                isEndTutorial = false;
                failed = true;
                break;
            }
            co_await Global::wait;
        }
        if (!failed) break;
    }
    co_await engine::Until([this] { return fuelCurrent > 95; });

    // 23. Success: the profile is made.
    Fade(canvasTutorialAstronaut, true);
    say(Language::Text("tutorial0_info4"));
    canControlUpDownMovement = false;
    if (textPanelInfo) {
        textPanelInfo->SetColor({1, 1, 1, 1});
        textPanelInfo->SetFontSize(8);
        textPanelInfo->SetText(Language::Text("game_missioncomplete"));
    }
    Fade(canvasPanelInfo, true);
    g->TutorialNewPlayer(name());
    g->Save(Global::kIntroKey, 1);
    if (canvasPanelInfo)
        if (auto* pulse = canvasPanelInfo->gameObject().GetComponentInChildren<engine::PulseAnimation>(true))
            pulse->SetEnabled(true);
    if (textPanelInfo) textPanelInfo->SetText(Language::Text("game_docking"));
    if (spacestation) spacestation->transform().SetLocalPosition({0, -spacestationHeight, 0});

    // 24. Docking.
    while (spacestation && spacestation->transform().localPosition().y < 0) {
        float dt = Time::deltaTime();
        engine::Transform& st = spacestation->transform();
        if (shipCurrentSpeed > 1) shipCurrentSpeed -= 1.5f * dt;
        else if (st.localPosition().y < -0.5f) shipCurrentSpeed = 1;
        engine::Vector3 at = st.localPosition();
        st.SetLocalPosition(engine::Vector3::MoveTowards({at.x, at.y, 0}, {0, 0, 0}, shipCurrentSpeed * dt));
        if (st.localPosition().y > -0.5f) shipCurrentSpeed -= dt;
        if (shipCurrentSpeed <= 0) st.SetLocalPosition({0, 0, 0});
        co_await Global::wait;
    }

    // 25. - 27. The farewell and the reload into the game.
    shipCurrentSpeed = 0;
    if (textPanelInfo) {
        textPanelInfo->SetColor({1, 1, 1, 1});
        textPanelInfo->SetText(Language::Text("menu_waitingformission"));
    }
    StopRoutine(instantiatePlanetsHandle);
    DeleteAllObjects();
    co_await TutorialWait();
    say(Language::Text("tutorial0_info5") + name() + Language::Text("tutorial0_exclaim"));
    co_await engine::Seconds(1);
    co_await TutorialWait();
    ReloadAfterEndGame();
}

}  // namespace floemark
