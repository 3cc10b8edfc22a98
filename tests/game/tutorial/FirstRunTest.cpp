// The first run on a new device, in the game's own scene, offline, with a scripted player:
// the language and policy screens, the name's rule, the two test runs that repeat until
// they are passed, the lesson's targets, and a first run abandoned before its end.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Links.h"
#include "engine/platform/Platform.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/Ui.h"
#include "game/audio/Audio.h"
#include "game/flight/IceBehaviour.h"
#include "game/flight/SpaceshipController.h"
#include "game/localisation/Language.h"
#include "game/localisation/LanguageTables.h"
#include "game/tutorial/TutorialTarget.h"
#include "game/ui/ShowTypedText.h"
#include "game/ui/WindowsSystem.h"
#include "support/FirstRunPlayer.h"

namespace floemark {
namespace {

using engine::GameObject;
using engine::Platform;
using engine::Vector3;
using testing_support::FirstRunPlayer;

// A stored intro key makes the next launch a normal start, so its absence means the first run will
// be shown again.
bool HasIntro() { return Platform::store().HasKey(Global::kIntroKey); }

// Runs frames until `done` holds; false after `frames` without it.
template <class F>
bool FramesUntil(FirstRunPlayer& p, F&& done, int frames) {
    // The condition is tested before each frame, so one that already holds costs no frame, and
    // once more after the last frame. Callers rely on this order when the condition itself changes
    // the scene.
    for (int i = 0; i < frames; ++i) {
        if (done()) return true;
        p.Frames(1);
    }
    return done();
}

// ---- the language and the policy ----------------------------------------------------------

TEST(FirstRunScreens, TheLanguageConfirmedIsTheChoiceOrEnglishWithoutOne) {
    struct Case {
        std::string choice, code;
    };
    // The empty choice taps no language button and confirms directly, which has to settle on
    // English.
    for (const Case& c : std::vector<Case>{{"", "en"}, {"de", "de"}, {"pl", "pl"}}) {
        SCOPED_TRACE("chosen: '" + c.choice + "'");
        FirstRunPlayer p;
        std::string script = "wait first-run 30\n";
        if (!c.choice.empty()) script += "tap Language_" + c.choice + "\n";
        // Play gives an empty string when the whole script ran, and otherwise a text saying what
        // failed, so comparing with "" also prints the reason.
        ASSERT_EQ(p.Play(script + "tap LanguageConfirm\nwait policy 10\n"), "");
        ASSERT_TRUE(Language::isSet);
        EXPECT_EQ(p.global().player->lang, c.code);
        EXPECT_EQ(Language::Text("policy_accept"), *LanguageTables::Text(c.code, "policy_accept"));
        // The policy's first line is the first line of its text in that language.
        const std::string info(*LanguageTables::Text(c.code, "policy_info"));
        auto* first = p.Named("policy_info1")->GetComponent<engine::Text>();
        // The whole policy text is one entry split at line breaks. If there were no break, find
        // would give npos and substr the entire text, so the comparison still holds.
        EXPECT_EQ(first->text(), info.substr(0, info.find('\n')));
        EXPECT_FALSE(p.manager().isPolicyAccepted);
    }
}

// Every language's words fit the first run's screens and window, on a phone and in a
// wide window.
TEST(FirstRunScreens, TheirTextsFitInEveryLanguage) {
    FirstRunPlayer p;
    ASSERT_EQ(p.Play("wait first-run 30\n"), "");
    // The policy's four lines are checked one by one, since each has its own text object and a
    // long language may overflow in just one of them.
    const std::vector<std::string> texts = {"lang_info",    "policy_info1", "policy_info2",
                                            "policy_info3", "policy_info4", "tutorial0_nameinfo"};
    for (std::string_view code : LanguageTables::Codes()) {
        // The language is switched in one running scene, so a text that did not follow the change
        // would be measured with old words.
        Language::Instance->SetLang(std::string(code));
        p.Frames(2);  // the policy's lines follow at the end of a frame
        for (const std::string& name : texts) {
            auto* text = p.Named(name)->GetComponent<engine::Text>();
            EXPECT_TRUE(text->Fits()) << name << " in " << code << ": " << text->text();
        }
    }
}

// Without a host there is no page: no link that does nothing, and the policy's third line,
// which would send the player to it, says there is none.
TEST(FirstRunScreens, ThePolicyLinkOpensThePrivacyPageOfTheConfiguredHostAndIsNotShownWithoutOne) {
    platform_test::TempDir dir;
    const std::string config = (dir / "floemark.json").string();
    std::ofstream(config) << R"({"privacyHost": "floemark.example.org"})";
    {
        FirstRunPlayer p(config);
        ASSERT_EQ(p.Play(std::string(FirstRunPlayer::kToPolicy) + "frames 1\n"), "");
        EXPECT_EQ(p.Named("policy_info3")->GetComponent<engine::Text>()->text(),
                  "You can find more about the privacy policy by pressing the button below.");
        ASSERT_EQ(p.Play("tap PolicyLink\n"), "");
        EXPECT_EQ(Platform::links().opened(), std::vector<std::string>{"https://floemark.example.org/privacy-policy"});
        ASSERT_EQ(p.Play("tap PolicyAccept\nframes 2\n"), "");
        EXPECT_TRUE(p.manager().isPolicyAccepted);
    }
    FirstRunPlayer offline;
    ASSERT_EQ(offline.Play(std::string(FirstRunPlayer::kToPolicy) + "frames 1\n"), "");
    EXPECT_NE(offline.Play("tap PolicyLink\n").find("not shown"), std::string::npos);
    EXPECT_EQ(offline.Named("policy_info3")->GetComponent<engine::Text>()->text(),
              "This version of the game has no privacy policy page to open.");
    EXPECT_TRUE(Platform::links().opened().empty());
}

// ---- the name -----------------------------------------------------------------------------

// The field takes no more than twenty units while the player types (an emoji takes two),
// as the page's own text field does; what is typed past them is not taken.
TEST(FirstRunName, TakesThreeToTwentyCharactersCountedInUtf16Units) {
    struct Case {
        std::string typed, kept;
        bool taken;
    };
    const std::string twenty = "Abcdefghijklmnopqrst";
    const std::string rocket = "\xF0\x9F\x9A\x80";
    auto rockets = [&](int n) {
        std::string s;
        for (int i = 0; i < n; ++i) s += rocket;
        return s;
    };
    const std::vector<Case> cases = {
        {"Jo", "Jo", false},
        {"Joe", "Joe", true},
        {twenty, twenty, true},
        {twenty + "uvw", twenty, true},
        {"J" + rocket, "J" + rocket, true},           // 2 characters, 3 units
        {"J" + rockets(10), "J" + rockets(9), true},  // the tenth would make 21 units
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("typed: " + c.typed);
        FirstRunPlayer p;
        ASSERT_EQ(p.Play(std::string(FirstRunPlayer::kToPolicy) + std::string(FirstRunPlayer::kToName) +
                         FirstRunPlayer::GiveName(c.typed) + "frames 90\n"),
                  "");
        Manager& m = p.manager();
        EXPECT_EQ(m.tutorial0_NameInputField->text(), c.kept);
        EXPECT_EQ(m.tutorial0_NameInputField->characterLimit(), Manager::kNameLongest);
        EXPECT_EQ(m.tutorial0_NameInserted, c.taken);
        EXPECT_EQ(m.tutorial0_WindowName->GetComponent<WindowsSystem>()->isOpen, !c.taken);
        if (c.taken) {
            ASSERT_EQ(p.Play("wait says:tutorial0_welcome2 20\n"), "");
            EXPECT_EQ(m.tutorialAstronautText->s, Language::Text("tutorial0_welcome2") + c.kept + "!");
        }
    }
}

TEST(FirstRunName, ANameWithControlOrFormatCharactersIsRefused) {
    // Typing drops control characters, but a name put in the field whole (pasted) can carry
    // them; such a name would keep the new player's record from the server and reach the
    // boards. Format characters (a right-to-left override, zero-width ones, the byte-order
    // mark, tags) would show on everyone's board as something else than the name's letters.
    const std::string names[] = {"Ice\x1b[2J",
                                 "Ice\x07"
                                 "Cat",
                                 "Ice\r\nCat",
                                 std::string("Ice\0Cat", 7),
                                 "Ice\xC2\x85"
                                 "Cat",
                                 "Ice\u202ECat",
                                 "Ice\u200BCat",
                                 "Ice\u200FCat",
                                 "Ice\u2060Cat",
                                 "Ice\u2064Cat",
                                 "\uFEFFIceCat",
                                 "Ice\u00ADCat",
                                 "Ice\U000E0041Cat"};
    for (const std::string& name : names) {
        SCOPED_TRACE("name: " + name);
        FirstRunPlayer p;
        ASSERT_EQ(p.Play(std::string(FirstRunPlayer::kToPolicy) + std::string(FirstRunPlayer::kToName)), "");
        Manager& m = p.manager();
        m.tutorial0_NameInputField->SetText(name);
        ASSERT_EQ(p.Play("tap tutorial0_WindowNameButton\nframes 90\n"), "");
        EXPECT_FALSE(m.tutorial0_NameInserted);
        EXPECT_TRUE(m.tutorial0_WindowName->GetComponent<WindowsSystem>()->isOpen);
    }
}

TEST(FirstRun, TheGreetingEndsWithTheLanguagesOwnExclamation) {
    struct Case {
        const char* code;
        const char* greeting;  // after the name
    };
    for (const Case c : {Case{"en", "Zo\u00e9!"}, Case{"fr", "Zo\u00e9\u202f!"}}) {
        SCOPED_TRACE(c.code);
        FirstRunPlayer p;
        ASSERT_EQ(p.Play("wait first-run 30\ntap Language_" + std::string(c.code) +
                         "\ntap LanguageConfirm\nwait policy 10\n" + std::string(FirstRunPlayer::kToName) +
                         FirstRunPlayer::GiveName("Zo\u00e9") + "wait says:tutorial0_welcome2 20\n"),
                  "");
        const std::string& said = p.manager().tutorialAstronautText->s;
        EXPECT_EQ(said, Language::Text("tutorial0_welcome2") + c.greeting);
    }
}

// ---- typed words ---------------------------------------------------------------------------

// The words as they stand once typed out: the pauses are not shown.
std::string Whole(const std::string& key) {
    std::string words = Language::Text(key);
    std::erase(words, '#');
    return words;
}

TEST(FirstRun, ATapWhileWordsAreTypedShowsThemWholeAndTheNextTapGoesOn) {
    FirstRunPlayer p;
    Manager& m = p.manager();
    // The story, a second and a half into its typing.
    ASSERT_EQ(p.Play(std::string(FirstRunPlayer::kToPolicy) + "tap PolicyAccept\nseconds 2.5\n"), "");
    auto* story = p.Named("tutorial0_IntroText")->GetComponent<ShowTypedText>();
    ASSERT_FALSE(story->isShown);
    ASSERT_NE(story->text->text(), Whole("tutorial0_intro"));
    ASSERT_EQ(p.Play("tap-screen\n"), "");
    EXPECT_TRUE(story->isShown);
    EXPECT_EQ(story->text->text(), Whole("tutorial0_intro"));
    ASSERT_EQ(p.Play("seconds 3\n"), "");
    EXPECT_FALSE(m.canvasTutorialAstronaut->gameObject().activeSelf()) << "the story waits for the next tap";
    EXPECT_EQ(story->text->color().a, 1);

    // The astronaut's words, the same way.
    ASSERT_EQ(p.Play("tap-screen\n"), "");
    ASSERT_TRUE(FramesUntil(
        p, [&] { return m.tutorialAstronautText->s == Language::Text("tutorial0_welcome"); }, 180));
    ASSERT_EQ(p.Play("seconds 0.5\n"), "");
    ASSERT_FALSE(m.tutorialAstronautText->isShown);
    ASSERT_EQ(p.Play("tap-screen\n"), "");
    EXPECT_TRUE(m.tutorialAstronautText->isShown);
    EXPECT_EQ(m.tutorialAstronautText->text->text(), Whole("tutorial0_welcome"));
    ASSERT_EQ(p.Play("seconds 3\n"), "");
    EXPECT_FALSE(m.tutorial0_WindowName->GetComponent<WindowsSystem>()->isOpen)
        << "the greeting waits for the next tap";
    EXPECT_TRUE(m.tutorialAstronautTapToContinue->activeSelf());
    EXPECT_EQ(p.Play("tap-screen\nwait window:tutorial0_WindowName 5\n"), "");
}

// ---- the lesson's targets -------------------------------------------------------------------

struct Targets : ::testing::Test {
    FirstRunPlayer p;
    // A plain pointer: it dangles once the target is destroyed, so a test that goes that far must
    // hold a Ref instead.
    GameObject* target = nullptr;
    engine::Ref<engine::AudioSource> collect;

    void SetUp() override {
        // The targets are out until the first run gathers them after the policy.
        ASSERT_EQ(p.Play("wait first-run 30\n"), "");
        target = p.Named("Target1");
        // A fatal failure in SetUp keeps the test body from running, so the tests can use target
        // without checking it again.
        ASSERT_TRUE(target && target->activeInHierarchy());
        collect = Audio::Instance->audioCollect;
    }
    TutorialTarget& component() { return *target->GetComponent<TutorialTarget>(); }
    // Puts the ship right on the target, so the next physics steps see the touch without any
    // flying.
    void MoveShip(engine::Transform& ship) { ship.SetPosition(target->transform().position()); }
};

TEST_F(Targets, AnAsteroidOnATargetLeavesIt) {
    Manager& m = p.manager();
    // The asteroid starts exactly on the target, so they overlap from the first frame. 120 frames
    // are about two seconds, longer than a collected target's fade of one second.
    p.scene().Instantiate(m.asteroids[0], m.asteroidParent.Get(), target->transform().position(), 0);
    p.Frames(120);
    EXPECT_FALSE(component().collected);
    EXPECT_FALSE(target->IsPendingDestroy());
    EXPECT_FALSE(collect->isPlaying());
}

TEST_F(Targets, TwoShipsOnOneTargetTakeItOnceAndASecondTouchChangesNothing) {
    SpaceshipController& rig = *SpaceshipController::Instance;
    MoveShip(*rig.shipLeft);
    MoveShip(*rig.shipRight);
    // Both ships are moved before any frame runs, so they touch the target together and the single
    // collection has to come from the component itself.
    ASSERT_TRUE(FramesUntil(
        p, [&] { return component().collected; }, 3));
    ASSERT_TRUE(collect->isPlaying());
    // The Ref turns false when the target is destroyed, which gives the loop below a way to see
    // the end of the fade.
    engine::Ref<GameObject> taken(target);
    int frames = 0;
    auto run = [&](int n) {
        p.Frames(n);
        frames += n;
    };
    run(2);
    // The play position of the sound is remembered here. Starting it again would set it back to
    // the beginning, so a larger value later shows that it played on.
    const float heard = collect->time();
    // Away and back: a new touch while it fades out.
    for (engine::Transform* ship : {rig.shipLeft.Get(), rig.shipRight.Get()})
        ship->SetPosition({ship->position().x, 0, 0});
    run(2);
    MoveShip(*rig.shipLeft);
    run(2);
    EXPECT_GT(collect->time(), heard) << "the sound started over";
    // One fade of a second from the first touch: two would take half as long, a restart
    // longer.
    while (taken && frames < 90) run(1);
    EXPECT_FALSE(taken);
    // One second is 60 frames, and the window from 55 to 64 allows for rounding. Two fades at once
    // would end near 30, and a fade begun anew by the touch after four frames would end past 64.
    EXPECT_GE(frames, 55);
    EXPECT_LE(frames, 64);
}

TEST(FirstRunTargets, ANormalStartHidesThemAndTakesTheShipsLessonBodies) {
    FirstRunPlayer p;
    // Set before the first frame, so that this launch takes the normal start instead of the first
    // run.
    Platform::store().SetInt(Global::kIntroKey, 1);
    p.Frames(1);
    for (GameObject* ship : p.scene().FindGameObjectsWithTag("Spaceship")) {
        p.Frames(1);  // removed at the end of the frame
        EXPECT_EQ(ship->GetComponent<engine::Rigidbody2D>(), nullptr);
        EXPECT_EQ(ship->GetComponent<engine::CircleCollider2D>(), nullptr);
    }
    for (const char* name : {"Target1", "Target4", "TargetIce1", "TargetIce2"}) {
        GameObject* t = p.Named(name);
        // The targets are only switched off, not destroyed, so they must still be found by name
        // and then be inactive.
        ASSERT_NE(t, nullptr) << name;
        EXPECT_FALSE(t->activeSelf()) << name;
    }
}

// ---- the two test runs ------------------------------------------------------------------------

struct TestRuns : ::testing::Test {
    FirstRunPlayer p;

    void SetUp() override {
        ASSERT_EQ(p.Play(std::string(FirstRunPlayer::kToPolicy) + std::string(FirstRunPlayer::kToName) +
                         FirstRunPlayer::GiveName("Ada") + std::string(FirstRunPlayer::kToLesson) +
                         std::string(FirstRunPlayer::kLesson) + "wait says:tutorial0_info3 20\n"),
                  "");
    }
    Manager& m() { return p.manager(); }
    IceBehaviour& ice() { return *IceBehaviour::Instance; }

    // A big rock into the worn-down ice, which breaks it.
    void BreakTheIce() {
        ice().durability = 5;
        // Out of the way first: a rock made where another one flies is not made.
        for (GameObject* rock : p.scene().FindGameObjectsWithTag("Asteroid")) p.scene().Destroy(rock);
        p.Frames(1);
        const Vector3 at = ice().transform().position();
        p.scene().Instantiate(m().asteroids[14], m().asteroidParent.Get(), {at.x, at.y - 0.7f, 0}, 0);
        ASSERT_TRUE(FramesUntil(
            p, [&] { return m().isEndTutorial; }, 120));
    }
    // The astronaut says it did not work; a tap tries again.
    void TryAgain() {
        ASSERT_EQ(p.Play("wait says:tutorial0_fail 10\n"), "");
        EXPECT_FALSE(m().canControlUpDownMovement);
        ASSERT_EQ(p.Play("wait tap-to-continue 5\ntap-screen\n"), "");
        EXPECT_FALSE(m().isEndTutorial);
        EXPECT_TRUE(m().canControlUpDownMovement);
    }
};

TEST_F(TestRuns, TheShipsLessonBodiesAreGoneBeforeTheAsteroidRun) {
    for (GameObject* ship : p.scene().FindGameObjectsWithTag("Spaceship")) {
        EXPECT_EQ(ship->GetComponent<engine::Rigidbody2D>(), nullptr);
        EXPECT_EQ(ship->GetComponent<engine::CircleCollider2D>(), nullptr);
    }
    EXPECT_FALSE(m().takeFuel) << "no fuel burns in the asteroid run";
    // The gauge has four separate parts, and each must be hidden, since no fuel is used here.
    for (const char* part : {"FuelGauge", "FuelBar", "FuelIcon", "FuelTextLeft"})
        EXPECT_FALSE(p.Named(part)->activeInHierarchy()) << part << ": no gauge either";
}

TEST_F(TestRuns, LosingTheIceInTheAsteroidRunRepeatsItFrom20000KmWithTheIceRestored) {
    // Two losses in a row show that the repeat leaves everything ready for another repeat, not
    // just for one.
    for (int attempt = 1; attempt <= 2; ++attempt) {
        SCOPED_TRACE("loss " + std::to_string(attempt));
        p.Frames(90);
        // The distance counts down. It must be clearly below 20000 before the loss, or the check
        // for the restart below would pass even if nothing had been reset.
        ASSERT_LT(m().currentKilometers, 19000);
        BreakTheIce();
        TryAgain();
        // A few frames may have passed since the restart, so the distance is expected just under
        // 20000 and not exactly on it.
        EXPECT_GT(m().currentKilometers, 19900);
        EXPECT_LE(m().currentKilometers, 20000);
        EXPECT_EQ(m().tutorialAstronautText->s, Language::Text("tutorial0_info3"));
        // The ice comes back over some frames, so the test waits for the full 100 instead of
        // reading it at once. The next loss begins from whole ice.
        EXPECT_TRUE(FramesUntil(
            p, [&] { return ice().durability >= 100; }, 300))
            << ice().durability;
    }
    // Flown to the end without a loss, the run is over and the fuel run is next.
    m().currentKilometers = 100;
    EXPECT_EQ(p.Play("wait says:tutorial0_fuel 20\n"), "");
    // Rocks left over from the asteroid run would hit the ice during the fuel run, so none may
    // remain once the fuel lesson starts.
    EXPECT_TRUE(p.scene().FindGameObjectsWithTag("Asteroid").empty());
}

TEST_F(TestRuns, MissingTheFuelUntilTheTankIsEmptyRepeatsTheFuelRunFrom30) {
    // A shortcut to the last 100 kilometres, so the test does not have to fly the whole asteroid
    // run.
    m().currentKilometers = 100;
    ASSERT_EQ(p.Play("wait says:tutorial0_fuel 20\nwait tap-to-continue 5\ntap-screen\n"), "");
    ASSERT_TRUE(m().takeFuel);
    // Burning has already begun when this is read, hence the tolerance of 0.5 around the starting
    // 30.
    EXPECT_NEAR(m().fuelCurrent, 30, 0.5f);
    for (const char* part : {"FuelGauge", "FuelBar", "FuelIcon", "FuelTextLeft"})
        EXPECT_TRUE(p.Named(part)->activeInHierarchy()) << part << ": the gauge of the fuel run";
    for (int attempt = 1; attempt <= 2; ++attempt) {
        SCOPED_TRACE("miss " + std::to_string(attempt));
        // Each attempt starts with exactly one pickup. Anything left from the attempt before would
        // be a second one.
        ASSERT_EQ(p.scene().FindGameObjectsWithTag("Fuel").size(), 1u);
        // Every pickup flies past the ice.
        ASSERT_TRUE(FramesUntil(
            p,
            [&] {
                // Runs before every frame, so a pickup spawned in one frame is removed before the
                // next can bring it to the ice. The tank can then only empty, and 600 frames,
                // about ten seconds, are the limit for that.
                for (GameObject* f : p.scene().FindGameObjectsWithTag("Fuel")) p.scene().Destroy(f);
                return m().isEndTutorial;
            },
            60 * 10));
        // The tank is clamped at exactly 0, not a little below it, when the run is lost.
        EXPECT_EQ(m().fuelCurrent, 0);
        TryAgain();
        // Both the level and the burning must be restored, otherwise the repeated run could not be
        // lost again.
        EXPECT_NEAR(m().fuelCurrent, 30, 0.5f);
        EXPECT_TRUE(m().takeFuel);
    }
    // Caught, the tank fills and the first run goes on to its end.
    ASSERT_EQ(p.Play("pilot fuel says:tutorial0_info4 60\n"), "");
    // From 30 the tank has to be nearly full after the catch, and the controls are taken away
    // again while the astronaut speaks.
    EXPECT_GT(m().fuelCurrent, 95);
    EXPECT_FALSE(m().canControlUpDownMovement);
}

// A rectangle of the screen in world units, and where a picture of the world reaches.
struct Area {
    float x0, y0, x1, y1;
    bool Meets(const Area& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};
Area AreaOf(const engine::RectTransform& r) {
    engine::Vector2 c[4];
    r.GetWorldCorners(c);
    return {std::min(c[0].x, c[2].x), std::min(c[0].y, c[2].y), std::max(c[0].x, c[2].x), std::max(c[0].y, c[2].y)};
}
float TopOf(const GameObject& o) {
    float top = -1e9f;
    for (const engine::SpriteRenderer* r : o.GetComponentsInChildren<engine::SpriteRenderer>()) {
        if (!r->sprite() || !r->gameObject().activeInHierarchy()) continue;
        const engine::Affine2 unit = r->UnitToWorld();
        for (engine::Vector2 c :
             {engine::Vector2{0, 0}, engine::Vector2{1, 0}, engine::Vector2{1, 1}, engine::Vector2{0, 1}})
            top = std::max(top, unit.Apply(c).y);
    }
    return top;
}

TEST(FirstRunRocks, TheAstronautSpeaksAboveTheRigsReachWhileTheRocksComeInFromBelow) {
    struct Case {
        const char* language;
        int width, height;
    };
    for (Case c : {Case{"en", 540, 960}, Case{"fr", 540, 960}, Case{"ru", 1080, 2400}, Case{"de", 1920, 1080}}) {
        SCOPED_TRACE(std::string(c.language) + " " + std::to_string(c.width) + "x" + std::to_string(c.height));
        FirstRunPlayer p({}, nullptr, 7, c.width, c.height);
        const std::string language =
            std::string("wait first-run 30\ntap Language_") + c.language + "\ntap LanguageConfirm\nwait policy 10\n";
        ASSERT_EQ(p.Play(language + std::string(FirstRunPlayer::kToName) + FirstRunPlayer::GiveName("Ada") +
                         std::string(FirstRunPlayer::kToLesson) + std::string(FirstRunPlayer::kLesson) +
                         "wait says:tutorial0_info3 20\nseconds 1\n"),
                  "");
        Manager& m = p.manager();
        // The highest the ships and their flames go: both held at the top of their reach.
        const auto& rig = *SpaceshipController::Instance;
        for (engine::Transform* t :
             {rig.shipLeft.Get(), rig.shipFollowLeft.Get(), rig.shipRight.Get(), rig.shipFollowRight.Get()})
            t->SetLocalPosition({t->localPosition().x, SpaceshipController::kFollowLimit, 0});
        p.Frames(1);
        const float reach = std::max(TopOf(rig.shipLeft->gameObject()), TopOf(rig.shipRight->gameObject()));
        const auto* bubble = p.Named("Bubble");
        const auto* astronaut = p.Named("Astronaut");
        ASSERT_TRUE(bubble && astronaut);
        for (const GameObject* speaker : {bubble, astronaut}) {
            const Area a = AreaOf(engine::Ui::Rect(const_cast<GameObject&>(*speaker)));
            EXPECT_GT(a.y0, reach) << speaker->name() << ": above the ships and their flames";
            // The distance stays in view (its plate is as big as what it shows).
            EXPECT_FALSE(a.Meets(AreaOf(engine::Ui::Rect(*p.Named("PlateKilometers")))))
                << speaker->name() << " lies on the distance";
        }
        // Its words show whole in the smaller bubble.
        const engine::Text* words = m.tutorialAstronautText->text.Get();
        EXPECT_TRUE(words->Fits()) << words->text();
        EXPECT_EQ(words->text(), Language::Text("tutorial0_info3"));
    }
}

// ---- a first run left before its end ---------------------------------------------------------

TEST(FirstRunQuit, LeftBeforeTheProfileIsMadeItStartsOverAtTheNextLaunch) {
    // Declared before both runs because it is the device they share; it has to outlive them.
    // Leaving the inner block is the quit, and the second run is the next launch on the same
    // storage.
    platform_test::TempDir device;
    {
        FirstRunPlayer p({}, &device.path());
        ASSERT_EQ(
            p.Play(std::string(FirstRunPlayer::kToPolicy) + std::string(FirstRunPlayer::kToName) +
                   FirstRunPlayer::GiveName("Ada") + std::string(FirstRunPlayer::kToLesson) +
                   std::string(FirstRunPlayer::kLesson) + std::string(FirstRunPlayer::kAsteroidRun) + "seconds 2\n"),
            "");
        EXPECT_TRUE(p.manager().canControlUpDownMovement) << "flying the fuel run";
        EXPECT_TRUE(p.global().player->nickname.empty()) << "no profile yet";
        // The intro key may not be written while the first run is still going, since a launch that
        // finds it goes to the normal start.
        EXPECT_FALSE(HasIntro());
    }
    FirstRunPlayer again({}, &device.path());
    EXPECT_FALSE(HasIntro());
    // The name given before the quit does not count: the second launch begins at the first screen
    // again, with no nickname.
    EXPECT_EQ(again.Play("wait first-run 30\n"), "");
    EXPECT_TRUE(again.global().player->nickname.empty());
}

}  // namespace
}  // namespace floemark
