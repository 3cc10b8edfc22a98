/*
 * Lets a script play the tutorial as a new player would: conditions tell which screen, speech or
 * targets are up, and two commands tap the screen or steer the rig. `pilot` joins them in one loop
 * that tests its condition, taps if the astronaut waits or else steers, and then runs a frame.
 * Taps go through the host's scripted input and need frames of their own to be noticed. The
 * conditions read the scene and the singletons afresh at each call.
 */
#include "app/sim/TutorialCommands.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "app/sim/RigPilot.h"
#include "app/sim/SimDriver.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/CanvasGroup.h"
#include "game/flight/SpaceshipController.h"
#include "game/flow/Manager.h"
#include "game/localisation/Language.h"
#include "game/localisation/LanguageTables.h"
#include "game/tutorial/TutorialTarget.h"
#include "game/ui/LoadingScreen.h"
#include "game/ui/ShowTypedText.h"

namespace floemark {

namespace {

using Args = std::vector<std::string>;
using Result = std::optional<std::string>;
using engine::GameObject;
using engine::ScriptedInput;
using engine::Vector3;

// The finger of a tap on the screen; apart from the steering fingers and `tap`'s.
constexpr int kScreenFinger = 51;

// A group that is not set counts as not shown, so callers need no check of their own.
bool Shown(const Manager::GroupRef& g) { return g && g->gameObject().activeInHierarchy(); }

}  // namespace

bool TapMarkShown() {
    Manager* m = Manager::Instance;
    return m && m->tutorialAstronautTapToContinue && m->tutorialAstronautTapToContinue->activeInHierarchy();
}

namespace {

// The astronaut has said the words of `key` (followed by whatever the script adds) to the end.
bool Says(const std::string& key) {
    Manager* m = Manager::Instance;
    // Without a chosen language there are no words to compare with, so the condition cannot hold
    // yet.
    if (!m || !m->tutorialAstronautText || !Shown(m->canvasTutorialAstronaut) || !Language::isSet) return false;
    const ShowTypedText& speech = *m->tutorialAstronautText;
    const std::string* words = Language::text.Get(key);
    // Only the start of the speech is compared, over the length of the key's words, which lets
    // added text follow. isShown is needed because the speech text is set in full while it is
    // still being typed. A key the current language lacks gives a null pointer and so false.
    return speech.isShown && words && speech.s.compare(0, words->size(), *words) == 0;
}

// Whether an object of the tag is left, shown or hidden: a collected target is destroyed,
// a target not yet shown is only hidden.
bool AnyTagged(const engine::Scene& scene, const char* tag) {
    bool any = false;
    // The walk cannot stop early, so `any` keeps a hit once it has one. Objects waiting to be
    // destroyed are passed over, or a target just collected would still count.
    scene.ForEachObject([&](GameObject& o) { any = any || (o.CompareTag(tag) && !o.IsPendingDestroy()); });
    return any;
}

}  // namespace

void TapScreen(SimDriver& driver) {
    ScriptedInput* input = driver.host().scriptedInput();
    // Returns without a word when there is no scripted input; a command that should report this
    // has to check first, as tap-screen does.
    if (!input) return;
    // Lifted fingers show as ended in the next frame; the game reads a tap from the first
    // touch only, so the tap waits until they are gone.
    // Both fingers are lifted, whichever of them was down.
    const bool leftLifted = input->Release(ScriptedInput::Zone::Left);
    // A statement of its own, because joining both calls with || would skip the right finger
    // whenever the left one had been down.
    const bool rightLifted = input->Release(ScriptedInput::Zone::Right);
    const bool lifted = leftLifted || rightLifted;
    if (lifted) driver.Frames(1);
    const engine::Vector2 middle{static_cast<float>(engine::Input::screenWidth()) / 2,
                                 static_cast<float>(engine::Input::screenHeight()) / 2};
    // Began and Ended each get a frame, since setting both before one frame would leave the game
    // seeing just the last. A tap thus costs two frames, or three when steering fingers had to be
    // lifted first.
    input->SetTouch(kScreenFinger, middle, engine::TouchPhase::Began);
    driver.Frames(1);
    input->SetTouch(kScreenFinger, middle, engine::TouchPhase::Ended);
    driver.Frames(1);
}

void AddTutorialCommands(SimDriver& driver) {
    GameHost& host = driver.host();
    auto& c = host.conditions;
    c["first-run"] = [] {
        Manager* m = Manager::Instance;
        return m && Shown(m->tutorial_CanvasSelectLanguage) && LoadingScreen::Instance &&
               LoadingScreen::Instance->isOpen;
    };
    c["policy"] = [] {
        Manager* m = Manager::Instance;
        // Both screens can be up at once, so the policy counts only when the language screen no
        // longer shows.
        return m && Shown(m->tutorial_CanvasAcceptPolicy) && !Shown(m->tutorial_CanvasSelectLanguage);
    };
    c["intro-typed"] = [] {
        Manager* m = Manager::Instance;
        if (!m || !m->tutorial0_IntroText || !m->tutorial0_IntroText->activeInHierarchy()) return false;
        auto* typed = m->tutorial0_IntroText->GetComponent<ShowTypedText>();
        return typed && typed->isShown;
    };
    c["tap-to-continue"] = TapMarkShown;
    // The English table serves only as the list of keys; Says compares with the words of the
    // language in use. Each closure holds its own copy of the key, so "tutorial0_x" would become
    // the condition "says:tutorial0_x".
    for (const LanguageEntry& e : LanguageTables::Table("en"))
        if (e.key.starts_with("tutorial0_")) {
            std::string key(e.key);
            c["says:" + key] = [key] { return Says(key); };
        }
    engine::Scene& scene = host.scene();
    // Holds as well in a scene that has no such targets at all, so a script should wait for this
    // only after the targets have been made.
    c["no-targets"] = [&scene] { return !AnyTagged(scene, "Target"); };
    c["no-ice-targets"] = [&scene] { return !AnyTagged(scene, "TargetIce"); };

    host.stateWriters.push_back([](nlohmann::ordered_json& j) {
        Manager* m = Manager::Instance;
        // The field is always written, and is empty when the astronaut is hidden, so text left
        // over from an earlier speech does not show up.
        j["speech"] =
            m && m->tutorialAstronautText && Shown(m->canvasTutorialAstronaut) ? m->tutorialAstronautText->s : "";
    });

    driver.AddCommand("tap-screen", "tap-screen",
                      "touch the middle of the screen and lift (steering fingers lift first)",
                      [&driver](const Args& a, std::ostream&) -> Result {
                          if (!a.empty()) return "tap-screen takes no arguments";
                          if (!driver.host().scriptedInput()) return "this run has no scripted input";
                          TapScreen(driver);
                          return std::nullopt;
                      });
    driver.AddCommand("pilot", "pilot MODE UNTIL [MAX-SECONDS]",
                      "steer the rig each frame (targets, ice-targets, dodge, fuel, play, crash) until the condition "
                      "UNTIL holds (default limit 120 s), tapping when the astronaut waits",
                      [&driver](const Args& a, std::ostream&) -> Result {
                          // A wrong number of arguments and an unknown mode both leave `mode`
                          // empty and get the same message.
                          auto mode = a.size() == 2 || a.size() == 3 ? RigPilot::ModeNamed(a[0]) : std::nullopt;
                          if (!mode)
                              return std::string("pilot needs a mode (") + RigPilot::ModeNames() +
                                     "), a condition and an optional limit";
                          auto& conditions = driver.host().conditions;
                          auto until = conditions.find(a[1]);
                          if (until == conditions.end()) return "unknown condition '" + a[1] + "'";
                          double limit = 120;
                          if (a.size() == 3) {
                              auto l = ParseDecimal(a[2]);
                              if (!l || *l < 0) return "the limit of pilot must be a number of seconds";
                              limit = *l;
                          }
                          RigPilot pilot(driver, *mode);
                          const long frames = static_cast<long>(std::llround(limit * 60.0));
                          // The limit counts rounds of this loop: the default 120 s makes 7200. A
                          // round with a tap runs the tap's two or three frames besides its own,
                          // so game time can go somewhat past the limit.
                          for (long i = 0; i < frames; ++i) {
                              // Tested before steering, so a condition that already holds ends the
                              // command without running a frame.
                              if (until->second()) {
                                  pilot.Release();
                                  return std::nullopt;
                              }
                              // Tapping and steering exclude each other within a round, because
                              // the tap lifts the steering fingers and the game reads it from the
                              // first touch.
                              if (TapMarkShown()) TapScreen(driver);
                              else if (!pilot.Steer()) return "there is no rig to steer";
                              driver.Frames(1);
                          }
                          pilot.Release();
                          // The loop tests before each frame, so the outcome of its last frame is
                          // seen only here. With a limit of 0 this is the one test made.
                          if (until->second()) return std::nullopt;
                          return "condition '" + a[1] + "' did not hold within " +
                                 (a.size() == 3 ? a[2] : std::string("120")) + " seconds of piloting";
                      });
}

}  // namespace floemark
