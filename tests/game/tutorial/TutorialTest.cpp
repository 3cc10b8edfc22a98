// The feature hints: once per device, waiting for the player's confirmation, and skipped
// for a profile restored from the server.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Platform.h"
#include "game/flow/GameRun.h"
#include "game/tutorial/Tutorial.h"
#include "game/ui/ShowTypedText.h"
#include "game/ui/WindowsSystem.h"
#include "support/GameTestWorld.h"

namespace floemark {
namespace {

using engine::Platform;
using engine::Ui;
using testing_support::GameTestWorld;

// Drives the hints over bare canvases and reads two results: which canvases are switched on, and
// the open and close keys in the platform's store, which record how far a hint has got. The keys
// change in the call itself, while the canvases need frames to fade, so the tests check keys
// directly and step the world before expecting a canvas to be gone. The last two tests do without
// this fixture: one plays the whole game up to its first window, the other calls the restore at a
// range of levels.
struct HintsFixture : ::testing::Test {
    GameTestWorld w;
    Tutorial* t = nullptr;
    WindowsSystem* window = nullptr;

    void SetUp() override {
        t = w.tutorial;
        auto& layer = Ui::CreateCanvas(w.world.scene, "CanvasTutorial", 150);
        // The index in tutorialCanvas is the hint's number, so the canvases must be pushed in
        // order. Twelve of them give indices 0 to 11, enough for the highest hint, 11.
        for (int n = 0; n < 12; ++n) {
            auto& o = Ui::CreateObject(layer.transform(), "CanvasTutorial" + std::to_string(n));
            t->tutorialCanvas.push_back(&o.AddComponent<engine::CanvasGroup>());
        }
        auto& speech = Ui::CreateCanvas(w.world.scene, "CanvasTutorialAstronaut", 160);
        t->canvasTutorialAstronaut = &speech.gameObject().AddComponent<engine::CanvasGroup>();
        engine::Text& bubble = Ui::CreateText(speech.transform(), "Text", "", 8, {200, 80});
        t->tutorialAstronautText = &bubble.gameObject().AddComponent<ShowTypedText>();
        t->tutorialAstronautTapToContinue = &Ui::CreateObject(speech.transform(), "TapToContinue");
        // Any window: its toggle asks the hints to move on.
        auto& panel = Ui::CreateObject(layer.transform(), "Window");
        window = &panel.AddComponent<WindowsSystem>();
        window->windowSize = {100, 50};
        // Toggle reaches the hints through this link, so it must be made before a test toggles the
        // window.
        t->FollowWindow(*window);
        w.Step(70);  // the start-up hides every hint at once and fades the speech out
    }
    bool Shown(int n) { return t->tutorialCanvas[static_cast<size_t>(n)]->gameObject().activeSelf(); }
    bool SpeechShown() { return t->canvasTutorialAstronaut->gameObject().activeSelf(); }
    // Flips the window between open and closed, then gives whatever the flip set off 70 frames to
    // finish before the caller checks it.
    void Toggle() {
        window->WindowChangeState();
        w.Step(70);
    }
    // What mission preparation does when a hint's level is reached.
    void OpenHint(int n, const std::string& words) {
        Tutorial::SetKey(n, "open");
        t->EnableTutorialCanvas(n);
        t->EnableAstronautCanvas(words);
    }
};

TEST_F(HintsFixture, HintOneOpensAtLevelOneClosesAtTheNextWindowToggleAndNeverReturns) {
    ASSERT_FALSE(Shown(1));
    w.player().level = 1;
    t->CheckSwitchTutorial();
    EXPECT_TRUE(Shown(1));
    // Spelled out instead of going through HasKey, so a change to the key format that SetKey and
    // HasKey share would show up here.
    EXPECT_TRUE(Platform::store().HasKey("tutorial1open"));
    EXPECT_TRUE(t->canBeCheckedAgain) << "hint 1 waits for no confirmation";
    Toggle();
    EXPECT_TRUE(Platform::store().HasKey("tutorial1close"));
    EXPECT_FALSE(Shown(1));
    Toggle();
    // The level is still 1, the condition that opened the hint before; what differs now is the
    // stored close key, and that has to keep the hint away.
    t->CheckSwitchTutorial();
    w.Step(70);
    EXPECT_FALSE(Shown(1));
}

TEST_F(HintsFixture, AHintWaitsThroughWindowTogglesAndIgnoresItsConfirmationWhileTheSpeechIsTyped) {
    w.player().level = 15;
    OpenHint(2, "We have new Quantum power shields");
    EXPECT_FALSE(t->canBeCheckedAgain);
    EXPECT_TRUE(SpeechShown());
    EXPECT_FALSE(t->tutorialAstronautTapToContinue->activeSelf());
    Toggle();
    EXPECT_TRUE(Shown(2)) << "toggling a window does not close it";
    EXPECT_FALSE(Tutorial::HasKey(2, "close"));
    // Guards the press below: had the typing ended within Toggle's 70 frames, the confirmation
    // would rightly count and the refusal could not be tested.
    ASSERT_FALSE(t->tutorialAstronautText->isShown) << "still typing";
    t->ButtonTutorialEnd();
    EXPECT_FALSE(t->canBeCheckedAgain);
    EXPECT_FALSE(Tutorial::HasKey(2, "close"));

    // Enough further frames for this sentence to be typed out; a much longer one would need more.
    w.Step(200);
    ASSERT_TRUE(t->tutorialAstronautText->isShown);
    EXPECT_TRUE(t->tutorialAstronautTapToContinue->activeSelf());
    t->ButtonTutorialEnd();
    // The press writes the key and hides the tap marker at once. The canvases and
    // canBeCheckedAgain are looked at only after the fade has had its frames.
    EXPECT_TRUE(Tutorial::HasKey(2, "close"));
    EXPECT_FALSE(t->tutorialAstronautTapToContinue->activeSelf());
    w.Step(70);
    EXPECT_FALSE(Shown(2));
    EXPECT_FALSE(SpeechShown());
    EXPECT_TRUE(t->canBeCheckedAgain);
}

TEST_F(HintsFixture, HintsOpenedTogetherCloseOnePerConfirmationInTheirOrder) {
    w.player().level = 16;
    // Opened as 8, then 2, yet the first confirmation closes 2 and the second 8: the order is that
    // of the hint numbers, not of their opening.
    OpenHint(8, "");
    OpenHint(2, "");
    t->ButtonTutorialEnd();
    EXPECT_TRUE(Tutorial::HasKey(2, "close"));
    EXPECT_FALSE(Tutorial::HasKey(8, "close"));
    // No frame passes between the two presses, so a confirmation must count even while the hint
    // before it is still on its way out.
    t->ButtonTutorialEnd();
    EXPECT_TRUE(Tutorial::HasKey(8, "close"));
    w.Step(70);
    EXPECT_FALSE(Shown(2));
    EXPECT_FALSE(Shown(8));
}

// In the game's own scene every window's toggle moves the hints on, whichever builder
// made the window: at level 1 the first window the player opens puts hint 1 away.
TEST(HintsInTheScene, TheFirstWindowOpenedAtLevelOneClosesHintOne) {
    struct Case {
        const char* button;
        const char* window;
    };
    const Case cases[] = {{"ButtonStartMission", "WindowBeforeStart"}, {"ButtonSettings", "WindowSettings"}};
    for (const Case& c : cases) {
        // Each case needs a run of its own: hint 1 closes for good, so a second window in the same
        // run would find the close key already set.
        flowtest::GameRun run(flowtest::Profile(1), 1, /*hintsSeen=*/false);
        run.ToMenu();
        ASSERT_TRUE(Tutorial::HasKey(1, "open")) << c.window;
        ASSERT_FALSE(Tutorial::HasKey(1, "close")) << c.window;
        ASSERT_EQ(run.Run(std::string("tap ") + c.button), std::nullopt) << c.window;
        ASSERT_EQ(run.Run(std::string("wait window:") + c.window + " 5"), std::nullopt);
        EXPECT_TRUE(Tutorial::HasKey(1, "close")) << c.window;
    }
}

TEST(HintsAfterARestore, TheRestoredLevelMarksThePassedHintsDone) {
    // The hints in done must carry both keys after the restore, and the others neither.
    struct Case {
        int level;
        std::set<int> done;
    };
    // Hint 1 counts as passed at level 2 but not at level 1, where it is still to be shown. Hints
    // do not pass in number order: 7 and 8 are done by 15, while 2 and 3 join at 16. Levels 30 and
    // 35 share one set, and 56 adds 5, 6, 10 and 11.
    const Case cases[] = {
        {1, {}},
        {2, {1}},
        {15, {1, 7, 8}},
        {16, {1, 2, 3, 7, 8}},
        {30, {1, 2, 3, 4, 7, 8, 9}},
        {35, {1, 2, 3, 4, 7, 8, 9}},
        {56, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
    };
    for (const Case& c : cases) {
        GameTestWorld w;
        w.player().level = c.level;
        w.tutorial->DisableTutorialsAfterCloudReload();
        // The intro is marked as seen at every level in the table, even at level 1 where no hint
        // is.
        EXPECT_EQ(Platform::store().GetInt("intro"), 1);
        for (int n = 1; n <= 11; ++n) {
            bool done = c.done.count(n) > 0;
            EXPECT_EQ(Tutorial::HasKey(n, "open"), done) << "level " << c.level << ", hint " << n;
            EXPECT_EQ(Tutorial::HasKey(n, "close"), done) << "level " << c.level << ", hint " << n;
        }
    }
}

}  // namespace
}  // namespace floemark
