// The game's scene as floemark-sim drives it: the loading doors, the exit question on the
// back key, the information window, the hints and the astronaut's speech.
#include <gtest/gtest.h>

#include <sstream>

#include "app/host/GameHost.h"
#include "app/sim/SimDriver.h"
#include "engine/core/Application.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/platform/TempDir.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/flow/Manager.h"
#include "game/tutorial/Tutorial.h"
#include "game/ui/LoadingScreen.h"
#include "game/ui/ShowTypedText.h"
#include "game/ui/WindowsSystem.h"

namespace floemark {
namespace {

// Steers a whole headless game by text commands and compares what comes back: the command's own
// answer, the host's list of open windows, or the fields of the Manager, Tutorial and
// LoadingScreen instances. Time moves on through commands such as frames, seconds and wait, so a
// test asks for enough of it before checking anything that fades or slides. Tests that work with
// windows or hints open the doors first and wait for them.
class OverlayScene : public ::testing::Test {
protected:
    OverlayScene() : host(Options(data)), driver(host) {}
    // The quit request belongs to the process, not to the host, so the test that answers Yes would
    // otherwise leave it set for the next one.
    ~OverlayScene() override { engine::Application::ResetQuit(); }
    // Static because it runs while the members are still being built, before there is a host to
    // ask.
    static HostOptions Options(const platform_test::TempDir& dir) {
        HostOptions o;
        o.headless = true;
        o.dataDir = dir.path().string();
        return o;
    }
    // Gives nothing when the command succeeds and a message when it fails, which is why the tests
    // compare with nullopt. Whatever the command prints is dropped.
    std::optional<std::string> Run(const std::string& line) {
        std::ostringstream out;
        return driver.Execute(line, out);
    }
    std::string Windows() { return host.State()["windows"].dump(); }
    // Looks the window up through the current Manager at each call, so it can be used only once
    // the scene has set windowExit.
    WindowsSystem* Exit() { return Manager::Instance->windowExit->GetComponent<WindowsSystem>(); }

    // The order of these three matters: the host is given the folder's path and the driver refers
    // to the host. Members are destroyed in reverse, so the folder outlives the host that uses it.
    platform_test::TempDir data;
    GameHost host;
    SimDriver driver;
};

TEST_F(OverlayScene, TheDoorsOpenThenTheBackKeyAsksToQuitAndNoClosesTheQuestion) {
    ASSERT_EQ(Run("frames 1"), std::nullopt);
    // This wait is meant to fail: the doors stay shut until told to open, and the whole message is
    // compared.
    EXPECT_EQ(Run("wait doors-open 1"), "condition 'doors-open' did not hold within 1 seconds");
    ASSERT_EQ(Run("doors open"), std::nullopt);
    ASSERT_EQ(Run("wait doors-open 5"), std::nullopt);
    EXPECT_EQ(Windows(), "[]");
    ASSERT_EQ(Run("key escape"), std::nullopt);
    ASSERT_EQ(Run("wait window:WindowExit 3"), std::nullopt);
    EXPECT_EQ(Windows(), "[\"WindowExit\"]");
    ASSERT_EQ(Run("tap ButtonExitNo"), std::nullopt);
    // Gives the window time to close before isOpen is read.
    ASSERT_EQ(Run("seconds 1"), std::nullopt);
    EXPECT_FALSE(Exit()->isOpen);
    EXPECT_FALSE(engine::Application::quitRequested());
    // Asked again, Yes quits.
    ASSERT_EQ(Run("key escape"), std::nullopt);
    ASSERT_EQ(Run("wait window:WindowExit 3"), std::nullopt);
    ASSERT_EQ(Run("tap ButtonExitYes"), std::nullopt);
    EXPECT_TRUE(engine::Application::quitRequested());
}

TEST_F(OverlayScene, TheBackKeyClosesTheInformationWindowWithoutAskingToQuit) {
    ASSERT_EQ(Run("doors open"), std::nullopt);
    ASSERT_EQ(Run("wait doors-open 5"), std::nullopt);
    Manager::Instance->windowInformation->GetComponent<WindowInfo>()->Set("Thank you!\n\nBonus coins: 250");
    ASSERT_EQ(Run("window WindowInformation"), std::nullopt);
    ASSERT_EQ(Run("wait window:WindowInformation 3"), std::nullopt);
    ASSERT_EQ(Run("key escape"), std::nullopt);
    ASSERT_EQ(Run("frames 2"), std::nullopt);
    EXPECT_EQ(Windows(), "[]");
    // Stricter than the empty list above: the exit question's object was not even switched on, so
    // the key press went to the information window alone.
    EXPECT_FALSE(Exit()->gameObject().activeSelf());
    // Its cross closes it as well.
    ASSERT_EQ(Run("window WindowInformation"), std::nullopt);
    ASSERT_EQ(Run("wait window:WindowInformation 3"), std::nullopt);
    ASSERT_EQ(Run("tap Close"), std::nullopt);
    ASSERT_EQ(Run("frames 2"), std::nullopt);
    EXPECT_EQ(Windows(), "[]");
    EXPECT_EQ(Run("window Nowhere"), "no window named 'Nowhere'");
}

TEST_F(OverlayScene, EveryHintHasItsCanvasAndTheSpeechLayerIsSharedWithTheGameManager) {
    ASSERT_EQ(Run("frames 2"), std::nullopt);
    Tutorial& t = *Tutorial::Instance;
    Manager& m = *Manager::Instance;
    // Stops the test on a wrong count, since the loops below index the list by hint number.
    ASSERT_EQ(t.tutorialCanvas.size(), 12u);
    for (size_t n = 0; n < 12; ++n) {
        ASSERT_TRUE(t.tutorialCanvas[n]) << n;
        EXPECT_FALSE(t.tutorialCanvas[n]->gameObject().activeSelf()) << n;
        EXPECT_EQ(t.tutorialCanvas[n]->gameObject().name(), "CanvasTutorial" + std::to_string(n));
    }
    const std::pair<size_t, const char*> texts[] = {
        {1, "Press the button below to start"},
        {3, "Press the button below to use it"},
        {7, "You are now ready to compete with other Floemarks! Check the leaderboard!"},
    };
    for (auto [n, words] : texts) {
        engine::Transform* note = t.tutorialCanvas[n]->transform().Find("Pointer/Note/Text");
        ASSERT_NE(note, nullptr) << n;
        EXPECT_EQ(note->gameObject().GetComponent<engine::Text>()->text(), words);
    }
    // These compare pointers: both components must hold the very same objects, so that either one
    // shows and hides the one speech layer.
    EXPECT_EQ(t.canvasTutorialAstronaut, m.canvasTutorialAstronaut);
    EXPECT_EQ(t.tutorialAstronautText, m.tutorialAstronautText);
    EXPECT_EQ(t.tutorialAstronautTapToContinue, m.tutorialAstronautTapToContinue);
    EXPECT_TRUE(m.prefab_buttonGrayed);
    EXPECT_TRUE(m.notUnlockedLabel);

    LoadingScreen& doors = *LoadingScreen::Instance;
    EXPECT_GE(doors.topPos->transform().localPosition().y, LoadingScreen::kOpenHeight);
    // The halves mirror each other about zero: with the top one at height y, the bottom one stands
    // at exactly -y.
    EXPECT_EQ(doors.bottomPos->transform().localPosition().y, -doors.topPos->transform().localPosition().y);
    // Effect is a template, so a copy is made under the doors and checked for both its picture and
    // its physics body.
    engine::GameObject& puff = host.scene().Instantiate(doors.Effect, &doors.transform());
    EXPECT_TRUE(puff.GetComponent<engine::Image>());
    EXPECT_TRUE(puff.GetComponent<engine::Rigidbody2D>());
}

TEST_F(OverlayScene, AHintsConfirmationWaitsForTheAstronautToFinishSpeaking) {
    ASSERT_EQ(Run("doors open"), std::nullopt);
    ASSERT_EQ(Run("wait doors-open 5"), std::nullopt);
    ASSERT_EQ(Run("hint 9"), std::nullopt);
    ASSERT_EQ(Run("seconds 1.1"), std::nullopt);
    // The tap itself succeeds, so the button was there to be hit; it is the tutorial that refuses
    // the confirmation while the words are still coming.
    ASSERT_EQ(Run("tap TutorialConfirm9"), std::nullopt);
    EXPECT_FALSE(Tutorial::HasKey(9, "close")) << "the speech is still being typed";
    ASSERT_EQ(Run("seconds 10"), std::nullopt);
    // Makes sure the speech is over, so that the same tap can now differ only by that.
    ASSERT_TRUE(Tutorial::Instance->tutorialAstronautText->isShown);
    ASSERT_EQ(Run("tap TutorialConfirm9"), std::nullopt);
    EXPECT_TRUE(Tutorial::HasKey(9, "close"));
    // The close key is already stored by now; this time is for the hint and the speech to fade and
    // switch off.
    ASSERT_EQ(Run("seconds 1.1"), std::nullopt);
    EXPECT_FALSE(Tutorial::Instance->tutorialCanvas[9]->gameObject().activeSelf());
    EXPECT_FALSE(Tutorial::Instance->canvasTutorialAstronaut->gameObject().activeSelf());
}

}  // namespace
}  // namespace floemark
