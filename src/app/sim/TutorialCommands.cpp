#include "app/sim/TutorialCommands.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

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

bool Shown(const Manager::GroupRef& g) { return g && g->gameObject().activeInHierarchy(); }

bool TapMarkShown() {
    Manager* m = Manager::Instance;
    return m && m->tutorialAstronautTapToContinue && m->tutorialAstronautTapToContinue->activeInHierarchy();
}

// The astronaut has said the words of `key` (followed by whatever the script adds) to the end.
bool Says(const std::string& key) {
    Manager* m = Manager::Instance;
    if (!m || !m->tutorialAstronautText || !Shown(m->canvasTutorialAstronaut) || !Language::isSet) return false;
    const ShowTypedText& speech = *m->tutorialAstronautText;
    const std::string* words = Language::text.Get(key);
    return speech.isShown && words && speech.s.compare(0, words->size(), *words) == 0;
}

// Targets of a tag that can still be taken.
std::vector<GameObject*> OpenTargets(engine::Scene& scene, const char* tag) {
    std::vector<GameObject*> out;
    for (GameObject* o : scene.FindGameObjectsWithTag(tag)) {
        auto* t = o->GetComponent<TutorialTarget>();
        if (!t || !t->collected) out.push_back(o);
    }
    return out;
}

// Whether an object of the tag is left, shown or hidden: a collected target is destroyed,
// a target not yet shown is only hidden.
bool AnyTagged(const engine::Scene& scene, const char* tag) {
    bool any = false;
    scene.ForEachObject([&](GameObject& o) { any = any || (o.CompareTag(tag) && !o.IsPendingDestroy()); });
    return any;
}

// ---- the pilot ----------------------------------------------------------------------------

enum class Mode { Targets, IceTargets, Dodge, Fuel };

std::optional<Mode> ModeNamed(const std::string& w) {
    if (w == "targets") return Mode::Targets;
    if (w == "ice-targets") return Mode::IceTargets;
    if (w == "dodge") return Mode::Dodge;
    if (w == "fuel") return Mode::Fuel;
    return std::nullopt;
}

class Pilot {
public:
    Pilot(SimDriver& driver, Mode mode) : driver_(driver), mode_(mode) {}

    // One frame's fingers; false when there is no rig to steer.
    bool Steer() {
        SpaceshipController* rig = SpaceshipController::Instance;
        ScriptedInput* input = driver_.host().scriptedInput();
        if (!rig || !rig->shipLeft || !rig->shipRight || !rig->ice || !input) return false;
        engine::Scene& scene = driver_.host().scene();
        switch (mode_) {
            case Mode::Targets: {
                // Each ship for the nearest target on its side; a side with none holds.
                for (auto [zone, ship] : {std::pair{ScriptedInput::Zone::Left, rig->shipLeft.Get()},
                                          std::pair{ScriptedInput::Zone::Right, rig->shipRight.Get()}}) {
                    const Vector3 at = ship->position();
                    float best = std::numeric_limits<float>::max(), y = at.y;
                    for (GameObject* t : OpenTargets(scene, "Target")) {
                        const Vector3 p = t->transform().position();
                        if ((p.x < 0) != (at.x < 0)) continue;
                        if (std::fabs(p.y - at.y) < best) {
                            best = std::fabs(p.y - at.y);
                            y = p.y;
                        }
                    }
                    input->Steer(zone, y);
                }
                return true;
            }
            case Mode::IceTargets: {
                std::vector<GameObject*> open = OpenTargets(scene, "TargetIce");
                if (open.empty()) return Hold(*rig, *input, rig->icePos, 0);
                const Vector3 p = open.front()->transform().position();
                return Hold(*rig, *input, ShareOf(*rig, p.x), p.y);
            }
            case Mode::Fuel: {
                GameObject* fuel = Nearest(scene, "Fuel", rig->ice->position());
                const float x = fuel ? fuel->transform().position().x : 0;
                return Hold(*rig, *input, ShareOf(*rig, x), 0);
            }
            case Mode::Dodge: return Hold(*rig, *input, ShareOf(*rig, SafestX(scene, *rig)), 0);
        }
        return false;
    }

    // Lifts both fingers and lets the frame in which they show as ended pass, so that a
    // tap right after is the first touch of its frame.
    void Release() {
        ScriptedInput* input = driver_.host().scriptedInput();
        if (!input) return;
        const bool lifted = input->Release(ScriptedInput::Zone::Left) | input->Release(ScriptedInput::Zone::Right);
        if (lifted) driver_.Frames(1);
    }

private:
    // Where along the tether x lies, as the rig counts it (0 the left ship, 1 the right).
    static float ShareOf(const SpaceshipController& rig, float x) {
        const float l = rig.shipLeft->position().x, r = rig.shipRight->position().x;
        return std::clamp((x - l) / (r - l), 0.0f, 1.0f);
    }

    // Tilts the tether so the ice slides toward `share` and levels it once there, with the
    // ice at height `y`.
    static bool Hold(const SpaceshipController& rig, ScriptedInput& input, float share, float y) {
        // The ice slides at the left ship's height minus the right one's, in shares a second.
        const float slide = std::clamp((rig.icePos - share) * -4.0f, -1.0f, 1.0f);
        const float left = slide * rig.icePos, right = left - slide;
        const float limit = SpaceshipController::kFollowLimit;
        input.Steer(ScriptedInput::Zone::Left, std::clamp(y + left, -limit, limit));
        input.Steer(ScriptedInput::Zone::Right, std::clamp(y + right, -limit, limit));
        return true;
    }

    static GameObject* Nearest(engine::Scene& scene, const char* tag, Vector3 from) {
        GameObject* best = nullptr;
        float d = std::numeric_limits<float>::max();
        for (GameObject* o : scene.FindGameObjectsWithTag(tag)) {
            const float e = Vector3::Distance(o->transform().position(), from);
            if (e < d) {
                d = e;
                best = o;
            }
        }
        return best;
    }

    // The place along the tether farthest from the rocks coming up at the ice, by their
    // size and how soon they arrive; staying put breaks ties.
    static float SafestX(engine::Scene& scene, const SpaceshipController& rig) {
        const Vector3 ice = rig.ice->position();
        const float l = rig.shipLeft->position().x, r = rig.shipRight->position().x;
        float bestX = ice.x, bestDanger = std::numeric_limits<float>::max();
        for (int i = 0; i <= 20; ++i) {
            const float x = l + (r - l) * (0.16f + 0.68f * static_cast<float>(i) / 20);
            float danger = std::fabs(x - ice.x) * 0.05f;
            for (GameObject* rock : scene.FindGameObjectsWithTag("Asteroid")) {
                const Vector3 p = rock->transform().position();
                const float below = ice.y - p.y;
                if (below < -0.4f || below > 3) continue;
                float size = 0.2f;
                if (auto* s = rock->GetComponent<engine::SpriteRenderer>())
                    if (s->sprite()) size = s->sprite()->size().x / 2;
                const float reach = size + 0.35f;
                const float dx = (x - p.x) / reach;
                danger += std::exp(-dx * dx) * (1.5f / (1 + std::max(below, 0.0f)));
            }
            if (danger < bestDanger) {
                bestDanger = danger;
                bestX = x;
            }
        }
        return bestX;
    }

    SimDriver& driver_;
    Mode mode_;
};

// A finger on the middle of the screen for one frame, lifted in the next.
void TapScreen(SimDriver& driver) {
    ScriptedInput* input = driver.host().scriptedInput();
    if (!input) return;
    // Lifted fingers show as ended in the next frame; the game reads a tap from the first
    // touch only, so the tap waits until they are gone.
    const bool lifted = input->Release(ScriptedInput::Zone::Left) | input->Release(ScriptedInput::Zone::Right);
    if (lifted) driver.Frames(1);
    const engine::Vector2 middle{static_cast<float>(engine::Input::screenWidth()) / 2,
                                 static_cast<float>(engine::Input::screenHeight()) / 2};
    input->SetTouch(kScreenFinger, middle, engine::TouchPhase::Began);
    driver.Frames(1);
    input->SetTouch(kScreenFinger, middle, engine::TouchPhase::Ended);
    driver.Frames(1);
}

}  // namespace

void AddTutorialCommands(SimDriver& driver) {
    GameHost& host = driver.host();
    auto& c = host.conditions;
    c["first-run"] = [] {
        Manager* m = Manager::Instance;
        return m && Shown(m->tutorial_CanvasSelectLanguage) && LoadingScreen::Instance && LoadingScreen::Instance->isOpen;
    };
    c["policy"] = [] {
        Manager* m = Manager::Instance;
        return m && Shown(m->tutorial_CanvasAcceptPolicy) && !Shown(m->tutorial_CanvasSelectLanguage);
    };
    c["intro-typed"] = [] {
        Manager* m = Manager::Instance;
        if (!m || !m->tutorial0_IntroText || !m->tutorial0_IntroText->activeInHierarchy()) return false;
        auto* typed = m->tutorial0_IntroText->GetComponent<ShowTypedText>();
        return typed && typed->isShown;
    };
    c["tap-to-continue"] = TapMarkShown;
    for (const LanguageEntry& e : LanguageTables::Table("en"))
        if (e.key.starts_with("tutorial0_")) {
            std::string key(e.key);
            c["says:" + key] = [key] { return Says(key); };
        }
    engine::Scene& scene = host.scene();
    c["no-targets"] = [&scene] { return !AnyTagged(scene, "Target"); };
    c["no-ice-targets"] = [&scene] { return !AnyTagged(scene, "TargetIce"); };

    host.stateWriters.push_back([](nlohmann::ordered_json& j) {
        Manager* m = Manager::Instance;
        j["speech"] = m && m->tutorialAstronautText && Shown(m->canvasTutorialAstronaut) ? m->tutorialAstronautText->s : "";
    });

    driver.AddCommand("tap-screen", "tap-screen", "touch the middle of the screen and lift (steering fingers lift first)",
                      [&driver](const Args& a, std::ostream&) -> Result {
                          if (!a.empty()) return "tap-screen takes no arguments";
                          if (!driver.host().scriptedInput()) return "this run has no scripted input";
                          TapScreen(driver);
                          return std::nullopt;
                      });
    driver.AddCommand(
        "pilot", "pilot targets|ice-targets|dodge|fuel UNTIL [MAX-SECONDS]",
        "steer the rig each frame until the condition UNTIL holds (default limit 120 s), tapping when the astronaut waits",
        [&driver](const Args& a, std::ostream&) -> Result {
            auto mode = a.size() == 2 || a.size() == 3 ? ModeNamed(a[0]) : std::nullopt;
            if (!mode) return "pilot needs a mode (targets, ice-targets, dodge, fuel), a condition and an optional limit";
            auto& conditions = driver.host().conditions;
            auto until = conditions.find(a[1]);
            if (until == conditions.end()) return "unknown condition '" + a[1] + "'";
            double limit = 120;
            if (a.size() == 3) {
                auto l = ParseDecimal(a[2]);
                if (!l || *l < 0) return "the limit of pilot must be a number of seconds";
                limit = *l;
            }
            Pilot pilot(driver, *mode);
            const long frames = static_cast<long>(std::llround(limit * 60.0));
            for (long i = 0; i < frames; ++i) {
                if (until->second()) {
                    pilot.Release();
                    return std::nullopt;
                }
                if (TapMarkShown()) TapScreen(driver);
                else if (!pilot.Steer()) return "there is no rig to steer";
                driver.Frames(1);
            }
            pilot.Release();
            if (until->second()) return std::nullopt;
            return "condition '" + a[1] + "' did not hold within " + (a.size() == 3 ? a[2] : std::string("120")) +
                   " seconds of piloting";
        });
}

}  // namespace floemark
