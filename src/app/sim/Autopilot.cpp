#include "app/sim/Autopilot.h"

#include <chrono>
#include <cmath>
#include <functional>
#include <optional>
#include <ostream>

#include "app/host/GameStateView.h"
#include "app/sim/RenderCommands.h"
#include "app/sim/RigPilot.h"
#include "app/sim/SimDriver.h"
#include "app/sim/TutorialCommands.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/ScriptedInput.h"
#include "engine/platform/TestAdvertService.h"
#include "engine/ui/CanvasGroup.h"
#include "game/flight/IceBehaviour.h"
#include "game/flight/SpaceshipController.h"
#include "game/flow/Manager.h"
#include "game/profile/Global.h"
#include "game/progression/Ads.h"
#include "game/progression/BonusGlobal.h"
#include "game/progression/Spaceship.h"
#include "game/tutorial/Tutorial.h"
#include "game/tutorial/TutorialTarget.h"
#include "game/ui/Settings.h"
#include "game/ui/ShowTypedText.h"
#include "game/ui/WindowsSystem.h"
#include "scene/ControlNames.h"

namespace floemark {

nlohmann::ordered_json AutopilotReport::Json() const {
    nlohmann::ordered_json j;
    j["missions"] = missions;
    j["won"] = won;
    j["endless"] = endless;
    j["continues"] = continues;
    j["boostersBought"] = boostersBought;
    j["boostersFired"] = boostersFired;
    j["shipsBought"] = shipsBought;
    j["adverts"] = adverts;
    j["failed"] = {{"gems", failedGems}, {"ice", failedIce}, {"fuel", failedFuel}};
    j["level"] = level;
    j["coins"] = coins;
    j["frames"] = frames;
    j["seconds"] = std::round(seconds * 1000) / 1000;
    if (!stuck.empty()) {
        j["stuck"] = stuck;
        j["why"] = why;
    }
    return j;
}

namespace {

using engine::GameObject;

constexpr long kSecond = 60;  // frames
// How long one screen may stand unchanged before the autopilot gives up on it.
constexpr long kScreenLimit = 90 * kSecond;
// How long a flight's distance may stand still.
constexpr long kFlightLimit = 30 * kSecond;
// The end-of-run window's offer is made a second after it opens.
constexpr long kOfferDelay = 90;

using controls::kBoosterButtons;
using controls::kBoosterChoices;

bool Active(const engine::Ref<GameObject>& o) { return o && o->activeInHierarchy(); }
bool Active(const engine::Ref<engine::CanvasGroup>& g) { return g && g->gameObject().activeInHierarchy(); }

// Targets of the first run still to take.
bool AnyOpenTarget(engine::Scene& scene, const char* tag) {
    bool open = false;
    scene.ForEachWithTag(tag, [&](GameObject& o) {
        auto* t = o.GetComponent<TutorialTarget>();
        if (!t || !t->collected) open = true;
    });
    return open;
}

// Rocks coming up at the ice within `reach` below it and `width` to either side.
int RocksNear(engine::Scene& scene, float reach, float width) {
    SpaceshipController* rig = SpaceshipController::Instance;
    if (!rig || !rig->ice) return 0;
    const engine::Vector3 ice = rig->ice->position();
    int n = 0;
    scene.ForEachWithTag("Asteroid", [&](GameObject& rock) {
        const engine::Vector3 p = rock.transform().position();
        const float below = ice.y - p.y;
        if (below > -0.2f && below < reach && std::fabs(p.x - ice.x) < width) ++n;
    });
    return n;
}

}  // namespace

// One game played: what the autopilot has seen so far and what it does on each screen.
class Autopilot::Play {
public:
    Play(SimDriver& driver, const Options& options)
        : driver_(driver), options_(options), pilot_(driver, RigPilot::Mode::Play) {}

    AutopilotReport Run() {
        const auto start = std::chrono::steady_clock::now();
        const int64_t firstFrame = engine::Time::frameCount();
        // A generous bound on the whole game: no mission takes a quarter of an hour.
        const long budget = static_cast<long>(options_.missions + 2) * 15 * 60 * kSecond;
        while (report_.stuck.empty()) {
            if (report_.missions >= options_.missions && !inRun_ && Condition("menu")) break;
            if (engine::Time::frameCount() - firstFrame > budget) {
                Stuck("time", "the game took longer than " + std::to_string(budget / kSecond) + " seconds");
                break;
            }
            Step();
        }
        pilot_.Release();
        // The last reward's coins fly to the counter and are saved as they land.
        if (report_.stuck.empty()) driver_.Frames(3 * kSecond);
        report_.frames = static_cast<long>(engine::Time::frameCount() - firstFrame);
        report_.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (Global::Instance) {
            report_.level = Global::Instance->player->level;
            report_.coins = Global::Instance->player->money;
        }
        return report_;
    }

private:
    // ---- looking ----

    bool Condition(const std::string& name) {
        auto& c = driver_.host().conditions;
        auto it = c.find(name);
        return it != c.end() && it->second();
    }
    engine::Scene& scene() { return driver_.host().scene(); }
    Global::Player& player() { return *Global::Instance->player; }

    // The screen the game shows now, by the name the report gives it.
    std::string Screen() {
        Manager* m = Manager::Instance;
        if (!m || !Global::Instance) return "loading";
        if (Condition("banned")) return "banned";
        if (Condition("update-window")) return "update-window";
        if (Condition("first-run")) return "first-run:language";
        if (Condition("policy")) return "first-run:policy";
        if (Condition("window:tutorial0_WindowName")) return "window:tutorial0_WindowName";
        if (const int hint = HintWaiting(); hint >= 0) return "hint:" + std::to_string(hint);
        if (TapMarkShown()) return "astronaut";
        // The intro's words stay on (unseen) after the tap that ends them.
        if (Condition("intro-typed") && !Active(m->canvasTutorialAstronaut) && !m->canControlUpDownMovement)
            return "first-run:intro";
        if (Condition("ended")) return "window:UIWindowGameOver";
        if (Condition("docked")) return "window:WindowReward";
        if (m->canControlUpDownMovement) return "flight";
        if (Condition("window:WindowBuyBooster")) return "window:WindowBuyBooster";
        if (Condition("window:WindowBeforeStart")) return "window:WindowBeforeStart";
        // The language list is a screen of its own over the menu, not a window.
        if (Settings* settings = scene().FindObjectOfType<Settings>();
            settings && Active(settings->WindowLanguage) && settings->WindowLanguage->interactable())
            return "language";
        if (Condition("menu")) return "menu";
        for (auto& w : Global::Instance->windows)
            if (w && w->isOpen) return "window:" + w->gameObject().name();
        return std::string("phase:") + GamePhase();
    }

    // A hint that waits for the tap that confirms it (its words typed out), or -1. Hints
    // opened together stay up, one confirmed at a time, the later ones without words.
    int HintWaiting() {
        Tutorial* t = Tutorial::Instance;
        Manager* m = Manager::Instance;
        if (!t || !m) return -1;
        if (Active(m->canvasTutorialAstronaut) && m->tutorialAstronautText && !m->tutorialAstronautText->isShown)
            return -1;
        for (size_t n = 2; n < t->tutorialCanvas.size(); ++n)
            if (Active(t->tutorialCanvas[n]) && t->tutorialCanvas[n]->interactable() &&
                t->tutorialCanvas[n]->transform().Find(controls::kTutorialConfirm + std::to_string(n)))
                return static_cast<int>(n);
        return -1;
    }

    // ---- acting ----

    void Stuck(const std::string& screen, const std::string& why) {
        report_.stuck = screen;
        report_.why = why;
    }

    // Taps a control; remembers why when it cannot.
    bool Tap(const std::string& name) {
        if (auto why = TapControl(driver_, name)) {
            why_ = *why;
            return false;
        }
        return true;
    }

    // Runs frames until `done` holds; false when `seconds` passed first.
    bool WaitFor(const std::function<bool()>& done, double seconds) {
        const long frames = static_cast<long>(seconds * kSecond);
        for (long i = 0; i < frames; ++i) {
            if (done()) return true;
            driver_.Frames(1);
        }
        return done();
    }

    void Step() {
        const std::string screen = Screen();
        if (screen != screen_) {
            screen_ = screen;
            if (options_.trace) *options_.trace << "frame " << engine::Time::frameCount() << ": " << screen << "\n";
            since_ = engine::Time::frameCount();
            why_.clear();
        }
        const long on = static_cast<long>(engine::Time::frameCount() - since_);
        const int64_t before = engine::Time::frameCount();
        Act(screen, on);
        // Every step lets the game go on, so that a tap that cannot be made still counts
        // toward the screen's limit.
        if (engine::Time::frameCount() == before && report_.stuck.empty()) driver_.Frames(1);
    }

    void Act(const std::string& screen, long on) {
        if (screen == "flight") {
            Fly();
            return;
        }
        pilot_.Release();
        if (screen == "loading") return driver_.Frames(1);
        // Screens that no player gets past.
        if (screen == "banned") return Stuck(screen, "the profile is banned");
        if (screen == "update-window") return Stuck(screen, "the game asks for an update");
        if (on > kScreenLimit) {
            Stuck(screen,
                  why_.empty() ? "nothing changed for " + std::to_string(kScreenLimit / kSecond) + " seconds" : why_);
            return;
        }
        Manager& m = *Manager::Instance;
        if (screen == "first-run:language") Tap(controls::kLanguageConfirm);
        else if (screen == "first-run:policy") Tap(controls::kPolicyAccept);
        else if (screen == "window:tutorial0_WindowName") GiveName();
        else if (screen.starts_with("hint:")) ConfirmHint();
        else if (screen == "astronaut" || screen == "first-run:intro") TapScreen(driver_);
        else if (screen == "window:UIWindowGameOver") {
            if (on == 0) CountFailure(m);
            if (on >= kOfferDelay) EndOfRun(m);
        } else if (screen == "window:WindowReward") Reward(m);
        else if (screen == "window:WindowBuyBooster") {
            // Left open by a purchase that did not go through.
            if (!Tap("WindowBuyBooster/Content/Close")) driver_.Frames(1);
        } else if (screen == "window:WindowBeforeStart") BeforeStart();
        else if (screen == "language") Tap(controls::kLanguageClose);
        else if (screen == "menu") Menu(on);
        else if (screen.starts_with("window:")) {
            // A window the autopilot has no business with: closed as a player would.
            if (!Tap(screen.substr(7) + "/Content/Close")) {
                if (auto key = engine::ScriptedInput::KeyNamed("escape"); key && driver_.host().scriptedInput())
                    driver_.host().scriptedInput()->PressKey(*key);
                driver_.Frames(kSecond / 2);
            }
        } else driver_.Frames(1);
    }

    // The hint that shows takes the tap (hints due together come one after another; one
    // shown by the `hint` command over another lies on top of it).
    void ConfirmHint() {
        Tutorial* t = Tutorial::Instance;
        for (size_t n = t->tutorialCanvas.size(); n-- > 2;) {
            if (!Active(t->tutorialCanvas[n])) continue;
            float x = 0, y = 0;
            const std::string name = controls::kTutorialConfirm + std::to_string(n);
            if (auto why = TapTarget(scene(), name, x, y)) {
                why_ = *why;
                continue;
            }
            Tap(name);
            return;
        }
    }

    void GiveName() {
        if (!Tap(controls::kNameInputField)) return driver_.Frames(1);
        if (engine::ScriptedInput* input = driver_.host().scriptedInput()) input->Type(options_.nickname);
        driver_.Frames(1);
        if (!Tap("tutorial0_WindowNameButton")) driver_.Frames(1);
    }

    // ---- the menu and the mission window ----

    void Menu(long on) {
        if (inRun_) {
            inRun_ = false;
            wonThisRun_ = false;
        }
        if (report_.missions >= options_.missions) return;
        // A look around first: the advert's offer slides in as the menu comes.
        if (on < kSecond) return driver_.Frames(1);
        if (TryAdvert()) return;
        if (TryShip()) return;
        // Every fourth run an endless one, once its button is open.
        if (report_.missions % 4 == 3 && player().level >= 20 && Tap(controls::kEndless)) return;
        Tap(controls::kStartMission);
    }

    // Watches the advert the menu offers, to its end, and claims its coins; tried once
    // between two runs.
    bool TryAdvert() {
        float x = 0, y = 0;
        if (advertTried_ || TapTarget(scene(), controls::kAdvert, x, y)) return false;
        advertTried_ = true;
        if (!Tap(controls::kAdvert) || !WaitFor([this] { return Condition("window:WindowAdvert"); }, 3)) return true;
        driver_.Frames(kSecond / 2);
        if (!Tap(controls::kWatchAdvert)) return true;
        Ads* ads = Ads::Instance;
        auto earned = [ads] {
            return ads && ads->button_claimAdReward && ads->button_claimAdReward->activeInHierarchy();
        };
        // The advert plays over the game; once it has paid, its close control ends it.
        WaitFor(earned, 60);
        driver_.Frames(kSecond / 2);
        if (TapTarget(scene(), engine::TestAdvertService::kCloseButtonName, x, y) == std::nullopt)
            Tap(engine::TestAdvertService::kCloseButtonName);
        const int before = player().watchedAds;
        if (earned() && Tap(controls::kClaimAdvert) && player().watchedAds > before) ++report_.adverts;
        return true;
    }

    // Buys the best ship the level and the coins allow and selects it; tried once between
    // two runs.
    bool TryShip() {
        Spaceship* ships = Spaceship::Instance;
        if (!ships || shipTried_) return false;
        const Global::Player& p = player();
        int buy = -1;
        for (int i = 0; i < 4; ++i) {
            const size_t k = static_cast<size_t>(i);
            if (k < p.shipUnlocked.size() && p.shipUnlocked[k] == 0 && p.level >= ships->spaceshipsLevel[k] &&
                p.money >= ships->spaceshipsCost[k])
                buy = i;
        }
        if (buy < 0) return false;
        const size_t k = static_cast<size_t>(buy);
        const std::string ship = std::to_string(buy + 1);
        // A hint fading out may still cover the button: tried again at the next step.
        if (!Tap(controls::kBuySpaceship)) return true;
        shipTried_ = true;
        if (!WaitFor([this] { return Condition("window:WindowSpaceships"); }, 5)) return true;
        driver_.Frames(kSecond / 2);  // the window grows open
        if (Tap(controls::kSpaceshipLock + ship) &&
            WaitFor([this] { return Condition("window:WindowBuySpaceship"); }, 5)) {
            driver_.Frames(kSecond / 2);
            if (Tap(controls::kBuySpaceshipYes) && WaitFor([this, k] { return player().shipUnlocked[k] == 1; }, 5)) {
                ++report_.shipsBought;
                driver_.Frames(kSecond / 2);
                Tap("Spaceship" + ship);
            }
        }
        // The way out is left to the screens' handling: the windows close as a player's would.
        return true;
    }

    void BeforeStart() {
        // The window grows open before its buttons take taps.
        if (engine::Time::frameCount() - since_ < kSecond / 2) return driver_.Frames(1);
        if (boostersTriedAt_ != report_.missions) {
            boostersTriedAt_ = report_.missions;
            BuyBoosters();
            return;
        }
        if (!Tap("WindowBeforeStartButton")) driver_.Frames(1);
    }

    // A pack of every unlocked booster the player has none of, while coins are plenty.
    void BuyBoosters() {
        BonusGlobal* shop = BonusGlobal::Instance;
        if (!shop || !shop->bbPrice) return;
        for (size_t id = 0; id < kBoosterChoices.size(); ++id) {
            const Global::Player& p = player();
            const int price = (*shop->bbPrice)[id];
            if (!shop->isBonusUnlocked[id] || p.boosters[id] > 0 || p.money < price + 1000) continue;
            if (!Tap(kBoosterChoices[id]) || !WaitFor([this] { return Condition("window:WindowBuyBooster"); }, 3))
                continue;
            driver_.Frames(kSecond / 2);
            const int before = player().boosters[id];
            if (Tap(controls::kBuyBooster) && WaitFor([this, id, before] { return player().boosters[id] > before; }, 3))
                ++report_.boostersBought;
            WaitFor([this] { return !Condition("window:WindowBuyBooster"); }, 3);
            driver_.Frames(kSecond / 4);
        }
    }

    // ---- the flight ----

    void Fly() {
        Manager& m = *Manager::Instance;
        const bool tutorial = player().level == 0;
        if (!inRun_ && !tutorial) {
            inRun_ = true;
            ++report_.missions;
            if (m.isEndlessMode) ++report_.endless;
            runStart_ = engine::Time::frameCount();
            continuesThisRun_ = 0;
            shipTried_ = advertTried_ = false;
        }
        // Progress: the distance moves (the first run's lesson keeps it still on purpose;
        // its screens' changes are its progress).
        if (!tutorial && std::fabs(m.currentKilometers - lastKm_) > 0.001f) {
            lastKm_ = m.currentKilometers;
            since_ = engine::Time::frameCount();
        }
        if (engine::Time::frameCount() - since_ > (tutorial ? 4 * kScreenLimit : kFlightLimit)) {
            Stuck("flight", "the distance stood at " + std::to_string(m.currentKilometers) + " km");
            return;
        }
        RigPilot::Mode mode = RigPilot::Mode::Play;
        if (AnyOpenTarget(scene(), "Target")) mode = RigPilot::Mode::Targets;
        else if (AnyOpenTarget(scene(), "TargetIce")) mode = RigPilot::Mode::IceTargets;
        else if (tutorial && !scene().AnyWithTag("Asteroid") && scene().AnyWithTag("Fuel")) mode = RigPilot::Mode::Fuel;
        else if (m.isEndlessMode &&
                 engine::Time::frameCount() - runStart_ > static_cast<int64_t>(options_.endlessSeconds * kSecond))
            mode = RigPilot::Mode::Crash;
        pilot_.SetMode(mode);
        if (!pilot_.Steer()) {
            driver_.Frames(1);
            return;
        }
        if (!tutorial && mode != RigPilot::Mode::Crash) FireBoosters(m);
        driver_.Frames(1);
    }

    void FireBoosters(Manager& m) {
        if (engine::Time::frameCount() < nextBooster_) return;
        const float ice = IceBehaviour::Instance ? IceBehaviour::Instance->durability : 100;
        const std::array<bool, kBoosterCount> want = {
            ice < 70 && RocksNear(scene(), 1.2f, 0.5f) > 0,
            RocksNear(scene(), 2.5f, 1.5f) >= 4,
            (ice < 45),
            m.fuelMax > 0 && m.fuelCurrent < 0.25f * m.fuelMax,
        };
        for (size_t id = 0; id < want.size(); ++id) {
            if (!want[id] || player().boosters[id] <= 0) continue;
            const int before = player().boosters[id];
            float x = 0, y = 0;
            if (TapTarget(scene(), kBoosterButtons[id], x, y)) continue;  // greyed while it works
            if (Tap(kBoosterButtons[id]) && player().boosters[id] < before) ++report_.boostersFired;
            nextBooster_ = engine::Time::frameCount() + 2 * kSecond;
            return;
        }
    }

    // ---- the ends of runs ----

    void CountFailure(const Manager& m) {
        auto shown = [&m](size_t j) {
            return j < m.overRequirementsNotMet.size() && Active(m.overRequirementsNotMet[j]);
        };
        if (shown(0) || shown(1) || shown(2)) ++report_.failedGems;
        if (shown(3)) ++report_.failedIce;
        if (shown(4)) ++report_.failedFuel;
    }

    void EndOfRun(Manager& m) {
        const bool afford = player().money >= m.overContinuePrice;
        // Continues while they are cheap next to the coins, at most twice a run.
        if (afford && continuesThisRun_ < 2 && m.overContinuePrice * 2 <= player().money) {
            if (Tap(controls::kContinue)) {
                ++continuesThisRun_;
                ++report_.continues;
                WaitFor([&m] { return !m.isEnd || m.canControlUpDownMovement; }, 5);
            }
            return;
        }
        if (!Tap(controls::kBackToStation)) driver_.Frames(1);
        else WaitFor([this] { return Condition("menu"); }, 30);
    }

    void Reward(Manager& m) {
        if (!wonThisRun_ && inRun_) {
            wonThisRun_ = true;
            ++report_.won;
        }
        // A gift is opened first; the claim comes after it.
        if (Active(m.addRewardImageGift) && !m._isAdditionalRewardOpened) {
            if (Tap(controls::kGiftBox)) driver_.Frames(kSecond / 2);
            return;
        }
        if (Active(m.rewardButtonClaim)) Tap(controls::kClaim);
    }

    SimDriver& driver_;
    const Options& options_;
    RigPilot pilot_;
    AutopilotReport report_;
    std::string screen_, why_;
    int64_t since_ = 0, runStart_ = 0, nextBooster_ = 0;
    float lastKm_ = -1;
    bool inRun_ = false, wonThisRun_ = false, shipTried_ = false, advertTried_ = false;
    int continuesThisRun_ = 0;
    int boostersTriedAt_ = -1;  // the run count at the last look at the booster shop
};

Autopilot::Autopilot(SimDriver& driver, Options options) : driver_(driver), options_(std::move(options)) {}

AutopilotReport Autopilot::Run() {
    Play play(driver_, options_);
    return play.Run();
}

}  // namespace floemark
