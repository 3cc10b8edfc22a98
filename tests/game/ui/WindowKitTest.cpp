// The scene's window kit: a window built from a few settings behaves as a dialog, hint
// pointers follow their buttons, the doors cover any screen.
#include <gtest/gtest.h>

#include "engine/art/Sound.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "game/localisation/Language.h"
#include "game/ui/ButtonWhyNot.h"
#include "game/ui/WindowsSystem.h"
#include "scene/WindowKit.h"
#include "support/GameTestWorld.h"

namespace floemark {
namespace {

using engine::Ui;
using engine::Vector2;
using testing_support::GameTestWorld;

// Windows, buttons and pointers are built on one layer in a fresh world. Their state settles as
// the world steps, so checks follow a Step, or enough frames for an animation to end.
struct KitFixture : ::testing::Test {
    GameTestWorld w;
    engine::Transform* layer = nullptr;
    void SetUp() override { layer = &kit::MakeWindowLayer(w.world.scene); }
};

TEST_F(KitFixture, ABuiltWindowOpensWithItsTitleContentAndButtonAndItsCrossClosesIt) {
    int claimed = 0;
    kit::Window win = kit::BuildWindow(*layer, {.name = "WindowTest",
                                                .titleKey = "info_title",
                                                .size = {200, 120},
                                                .buttonKey = "reward_claim",
                                                .onButton = [&] { ++claimed; },
                                                .closeCross = true});
    ASSERT_TRUE(win.object && win.system && win.content && win.title && win.button && win.close);
    EXPECT_EQ(win.object->name(), "WindowTest");
    EXPECT_EQ(win.button->gameObject().name(), "WindowTestButton");
    EXPECT_EQ(win.title->text(), "Information");
    EXPECT_EQ(win.button->transform().Find("Text")->gameObject().GetComponent<engine::Text>()->text(), "Claim!");
    w.Step();
    EXPECT_FALSE(win.object->activeSelf());
    // The button has its own canvas and active state, so it is checked apart from the window:
    // hidden with it, shown from the first frame of opening, but not interactable yet at that
    // point.
    EXPECT_FALSE(win.button->gameObject().activeSelf()) << "the button shows only with its window";

    // WindowChangeState is a toggle: it opens a closed window and closes an open one, so the
    // present state must be known before the call. The 80 frames below, about 1.3 s, leave time
    // for the opening to end.
    win.system->WindowChangeState();
    w.Step();
    EXPECT_TRUE(win.button->gameObject().activeSelf());
    EXPECT_FALSE(win.button->interactable());
    EXPECT_FALSE(win.title->enabled()) << "the title's words wait until the tab is wide enough";
    w.Step(80);
    ASSERT_TRUE(win.system->isOpen);
    EXPECT_TRUE(win.title->enabled());
    EXPECT_TRUE(win.content->gameObject().activeSelf());
    // One order above the window keeps the button drawn over it; a veil from another dialog has to
    // clear this place as well.
    EXPECT_EQ(win.button->GetComponent<engine::Canvas>()->sortingOrder(),
              win.object->GetComponent<engine::Canvas>()->sortingOrder() + 1);
    win.button->Click();
    EXPECT_EQ(claimed, 1);

    win.close->Click();
    w.Step(80);
    EXPECT_FALSE(win.system->isOpen);
    EXPECT_FALSE(win.object->activeSelf());
    EXPECT_FALSE(win.button->gameObject().activeSelf());
}

TEST_F(KitFixture, ControlsSpeakTheChosenLanguageAndShowTheirState) {
    engine::Button& yes = kit::MakeButton(*layer, "ButtonYes", "menu_yes", {60, 20});
    auto* label = yes.transform().Find("Text")->gameObject().GetComponent<engine::Text>();
    auto* face = yes.GetComponent<engine::Image>();
    w.Step();
    EXPECT_EQ(label->text(), "Yes") << "English until a language is set";
    EXPECT_EQ(face->sprite(), kit::Look::Get().button);
    w.language->SetLang("pl");
    // The step gives the label its update, so the new language is read from the screen and not
    // just from the setting.
    w.Step();
    EXPECT_EQ(label->text(), "Tak");
    yes.SetInteractable(false);
    w.Step();
    EXPECT_EQ(face->sprite(), kit::Look::Get().buttonDisabled);
}

// A dialog opened over another window dims it: its veil lies over the screen just under
// the dialog, and takes the taps that miss the dialog; the first window has none.
TEST_F(KitFixture, AWindowOpenedOverAnotherVeilsItUntilItCloses) {
    kit::Window under = kit::BuildWindow(*layer, {.name = "WindowUnder", .size = {200, 120}});
    kit::Window over =
        kit::BuildWindow(*layer, {.name = "WindowOver", .size = {120, 80}, .canCloseOtherWindows = false});
    w.Step();
    under.system->WindowChangeState();
    w.Step(80);
    ASSERT_TRUE(under.system->isOpen);
    EXPECT_FALSE(under.system->Window_Veil->activeSelf()) << "nothing beneath the first window to dim";
    over.system->WindowChangeState();
    w.Step(80);
    ASSERT_TRUE(over.system->isOpen && under.system->isOpen);
    engine::GameObject& veil = *over.system->Window_Veil;
    ASSERT_TRUE(veil.activeInHierarchy());
    const int dialog = over.object->GetComponent<engine::Canvas>()->sortingOrder();
    EXPECT_EQ(veil.GetComponent<engine::Canvas>()->sortingOrder(), dialog - 1);
    // With the lower window at 10, its button is at 11, so the veil must be at 12 or more and the
    // dialog at 13 or more. A veil at 11 would only tie with the button beneath.
    EXPECT_GT(dialog - 1, under.object->GetComponent<engine::Canvas>()->sortingOrder() + 1)
        << "over the window beneath and its button";
    auto* image = veil.GetComponent<engine::Image>();
    EXPECT_TRUE(image->raycastTarget());
    EXPECT_GT(image->color().a, 0.3f);
    EXPECT_LT(image->color().a, 0.5f) << "it dims, it does not hide";
    // The second call finds the dialog open and closes it. One frame is stepped, not 80, because
    // the veil has to go at the start of the closing and not after it.
    over.system->WindowChangeState();
    w.Step();
    EXPECT_FALSE(veil.activeSelf()) << "gone as the dialog starts to close";
}

// A button that cannot act says so before it is pressed (its face dimmed, the reason shown)
// and when it is (the error sound, the reason jumps); it acts again once it can.
TEST_F(KitFixture, AButtonThatCannotActShowsWhyAndAnswersAPressWithTheErrorSound) {
    auto& wrong = w.world.scene.CreateObject("Wrong").AddComponent<engine::AudioSource>();
    wrong.clip = engine::Sound::Tone({.seconds = 1, .frequency = 120}).ToClip("wrong");
    w.audio->audioWrong = &wrong;
    // One flag feeds both the button's action and the reason's condition, so the two cannot
    // disagree. The action tests it itself because the button stays interactable without coins.
    bool coins = false;
    int bought = 0;
    engine::Button& buy = kit::MakeButton(*layer, "ButtonBuy", "spaceships_buytitle", {96, 22}, [&] {
        if (coins) ++bought;
    });
    ButtonWhyNot& why = kit::AddWhyNot(buy, "info_notenoughcoins", [&] { return coins; });
    auto* face = buy.GetComponent<engine::Image>();
    w.Step();
    ASSERT_TRUE(why.note);
    EXPECT_TRUE(why.note->activeSelf());
    EXPECT_EQ(why.note->GetComponent<engine::Text>()->text(), "Not enough coins");
    EXPECT_EQ(face->sprite(), kit::Look::Get().buttonDisabled) << "dimmed before it is pressed";
    EXPECT_TRUE(buy.interactable()) << "it still takes the press, to answer it";
    buy.Click();
    w.Step();
    EXPECT_EQ(bought, 0);
    EXPECT_TRUE(wrong.isPlaying());
    EXPECT_GT(why.note->transform().localScale().x, 1.1f) << "the reason jumps";
    w.Step(30);
    EXPECT_EQ(why.note->transform().localScale().x, 1.0f);

    coins = true;
    w.Step();
    EXPECT_FALSE(why.note->activeSelf());
    EXPECT_EQ(face->sprite(), kit::Look::Get().button);
    // The error tone lasts 1 s and only 1 + 30 + 1 = 32 frames, about 0.53 s, have passed since
    // the first press, so it could still be sounding. Stopping it makes the last check speak for
    // the second press alone.
    wrong.Stop();
    buy.Click();
    EXPECT_EQ(bought, 1);
    EXPECT_FALSE(wrong.isPlaying());
}

TEST_F(KitFixture, AHintPointerRestsAboveTheButtonItIsAimedAt) {
    auto& button = Ui::CreateButton(*layer, "ButtonTarget", "Go", {40, 20});
    Ui::Rect(button).SetAnchoredPosition({50, -100});
    auto& pointer = Ui::CreateObject(*layer, "Pointer");
    // With the pivot at its bottom middle, the pointer's position is its lower edge and can be
    // compared directly with the button's top: -100 + 20 / 2 = -90.
    Ui::Rect(pointer).SetPivot({0.5f, 0});
    auto& aim = pointer.AddComponent<kit::HintPointer>();
    aim.target = &Ui::Rect(button);
    // Checked on each of 30 frames, because the bob keeps changing the height and a single look
    // could miss an overshoot.
    for (int frame = 0; frame < 30; ++frame) {
        w.Step();
        engine::Vector3 p = pointer.transform().localPosition();
        EXPECT_EQ(p.x, 50.0f);
        // The top edge at -90, the gap, and a bob of up to two units.
        EXPECT_GE(p.y, -90 + aim.gap);
        EXPECT_LE(p.y, -90 + aim.gap + 2);
    }
}

// The box is 270 x 480 at scale 1, and the expected scale is the larger of the two ratios: 270 x
// 585 gives max(1, 585 / 480) = 1.21875, and 853 x 480 gives max(853 / 270, 1), about 3.16. The
// smaller ratio would leave a strip uncovered.
TEST(CoverFit, TheDoorBoxCoversScreensOfEveryShape) {
    const std::pair<Vector2, float> cases[] = {
        {{270, 480}, 1},             // 9:16
        {{270, 585}, 1.21875f},      // a tall phone: the doors grow to its height
        {{853, 480}, 853 / 270.0f},  // a landscape window
    };
    for (auto [size, scale] : cases) EXPECT_FLOAT_EQ(kit::CoverFit::ScaleFor(size), scale) << size.x << "x" << size.y;
}

}  // namespace
}  // namespace floemark
