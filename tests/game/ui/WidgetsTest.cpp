// The typed speech, the not-unlocked label, the grey cover of locked buttons and the web
// link button.
#include <gtest/gtest.h>

#include "engine/art/Sound.h"
#include "engine/audio/AudioSource.h"
#include "engine/input/Input.h"
#include "engine/platform/Links.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "game/ui/ButtonGrayed.h"
#include "game/ui/OpenWebsite.h"
#include "game/ui/ShowTypedText.h"
#include "game/ui/TextNotUnlocked.h"
#include "scene/WindowKit.h"
#include "support/GameTestWorld.h"

namespace floemark {
namespace {

using engine::Ui;
using testing_support::GameTestWorld;

// The tests call Show, step the world and read the label's letters, isShown and the number of
// voices on the typing source. The label starts with old words so a test can tell whether a call
// replaced them.
struct TypingFixture : ::testing::Test {
    GameTestWorld w;
    ShowTypedText* typed = nullptr;
    engine::Text* text = nullptr;
    engine::AudioSource* typing = nullptr;

    void SetUp() override {
        text = w.MakeText("Speech");
        text->SetText("old words");
        // The label exists before this component joins it on the same object, because the speech
        // looks for its text there when enabled; nothing here sets that link by hand.
        typed = &text->gameObject().AddComponent<ShowTypedText>();
        typing = &w.world.scene.CreateObject("Typing").AddComponent<engine::AudioSource>();
        w.audio->audioTyping = typing;
        // At 30 s the tone outlasts the tests that count voices, so no sound runs out before the
        // counts are read.
        w.audio->clipTyping = engine::Sound::Tone({.seconds = 30, .frequency = 800}).ToClip("key");
        w.Step();
    }
    // Frames until the whole text is shown.
    int FramesToShow() {
        int frames = 0;
        // Returns 0 if the text is already shown, so call it straight after Show. The cap of 1000
        // frames, about 17 s, keeps a text that never finishes from hanging the test.
        while (!typed->isShown && frames < 1000) {
            w.Step();
            ++frames;
        }
        return frames;
    }
};

TEST_F(TypingFixture, HiYouTakesOnePointThreeSecondsWithNineTypingSounds) {
    ASSERT_EQ(typed->text.Get(), text) << "found on the same object when enabled";
    typed->Show("Hi, you!");
    EXPECT_FALSE(typed->isShown);
    EXPECT_EQ(text->text(), "H") << "the first letter comes in the same frame";
    EXPECT_EQ(typing->voiceCount(), 2) << "one sound for Show, one for the H";
    int frames = FramesToShow();
    // Six letters and blanks at 0.05 s, the comma and the mark at 0.5 s: 78 frames.
    EXPECT_GE(frames, 77);
    EXPECT_LE(frames, 80);
    EXPECT_EQ(text->text(), "Hi, you!");
    // Show's own sound plus one for each of the eight characters, blank, comma and mark included:
    // 1 + 8 = 9.
    EXPECT_EQ(typing->voiceCount(), 9);
}

TEST_F(TypingFixture, ALineBreakIsSilentButTakesItsTimeAndAHashIsAPauseNeverShown) {
    typed->Show("a\nb");
    int frames = FramesToShow();
    EXPECT_NEAR(frames, 9, 1);  // three characters at 0.05 s
    EXPECT_EQ(text->text(), "a\nb");
    // Show gives one sound, a and b one each, the line break none: 1 + 2 = 3.
    EXPECT_EQ(typing->voiceCount(), 3);
    typed->Show("#ok");
    EXPECT_EQ(text->text(), "a\nb") << "the old text stays during the pause";
    frames = FramesToShow();
    EXPECT_NEAR(frames, 36, 2);  // 0.5 s, then two letters
    EXPECT_EQ(text->text(), "ok");
}

TEST_F(TypingFixture, AnEmptyTextIsShownAtOnceAndANewTextReplacesAHalfTypedOne) {
    typed->Show("");
    EXPECT_TRUE(typed->isShown);
    EXPECT_EQ(text->text(), "old words");
    typed->Show("long speech");
    // Ten frames are about 0.17 s, enough for a few letters at 0.05 s each, so the next Show
    // interrupts a text half way. Had the first typing kept running, its letters would spoil the
    // final New.
    w.Step(10);
    typed->Show("New");
    EXPECT_EQ(text->text(), "N");
    EXPECT_EQ(typed->s, "New");
    FramesToShow();
    EXPECT_EQ(text->text(), "New");
}

TEST_F(TypingFixture, WordsShownWholeStandAsTypedOutAndTypeNoFurther) {
    typed->Show("Hi#, you!\nBye.");
    w.Step(3);
    // Read while typing is still under way and compared again 120 frames (2 s) after ShowWhole:
    // typing that went on would have added voices by then.
    const int sounds = typing->voiceCount();
    typed->ShowWhole();
    EXPECT_TRUE(typed->isShown);
    EXPECT_EQ(text->text(), "Hi, you!\nBye.") << "without the pause marks";
    w.Step(120);
    EXPECT_EQ(text->text(), "Hi, you!\nBye.");
    EXPECT_EQ(typing->voiceCount(), sounds) << "no more typing";
    // Once shown, again changes nothing; nor does it for an empty text.
    typed->ShowWhole();
    EXPECT_EQ(text->text(), "Hi, you!\nBye.");
    typed->Show("");
    typed->ShowWhole();
    EXPECT_EQ(text->text(), "Hi, you!\nBye.");
}

struct NoteFixture : ::testing::Test {
    GameTestWorld w;
    engine::Transform* always = nullptr;
    engine::AudioSource* wrong = nullptr;

    void SetUp() override {
        auto& camera = w.world.scene.CreateObject("Main Camera");
        camera.SetTag("MainCamera");
        camera.transform().SetPosition({0, 0, -10});
        camera.AddComponent<engine::Camera>();
        auto& canvas = Ui::CreateCanvas(w.world.scene, "CanvasAlwaysActive", 100);
        w.manager->canvasAlwaysActive = &canvas.gameObject().AddComponent<engine::CanvasGroup>();
        always = &canvas.transform();
        w.manager->notUnlockedLabel = kit::NotUnlockedTemplate();
        wrong = &w.world.scene.CreateObject("Wrong").AddComponent<engine::AudioSource>();
        wrong->clip = engine::Sound::Tone({.seconds = 1, .frequency = 120}).ToClip("wrong");
        w.audio->audioWrong = wrong;
        w.Step();
    }
    // The input frame a test sets is static and would outlive the fixture, so it is cleared after
    // each test.
    void TearDown() override { engine::Input::Clear(); }
    std::vector<engine::GameObject*> Notes() {
        std::vector<engine::GameObject*> out;
        // Destroyed objects can stay among the children for a while, so those pending are left
        // out, as are other children such as the locked button. Take the list afresh after a step,
        // since the pointers do not keep a label alive.
        for (engine::Transform* c : always->children())
            if (c->gameObject().GetComponent<TextNotUnlocked>() && !c->gameObject().IsPendingDestroy())
                out.push_back(&c->gameObject());
        return out;
    }
};

TEST_F(NoteFixture, TheLabelFadesInHoldsAndFadesOutInAboutNineTenthsOfASecond) {
    w.manager->SpawnNotUnlocked();
    ASSERT_EQ(Notes().size(), 1u);
    auto* note = Notes()[0]->GetComponent<TextNotUnlocked>();
    w.Step();
    ASSERT_TRUE(note->topText && note->shadowText);
    EXPECT_EQ(note->topText->gameObject().name(), "Text");
    EXPECT_EQ(note->shadowText->gameObject().name(), "Shadow");
    // Its first frame fades twice: when it starts and at the frame's end.
    EXPECT_NEAR(note->topText->color().a, 10.0f / 60, 1e-4);
    EXPECT_EQ(note->topText->color().r, kit::Look::amber.r) << "the colour is kept";
    // Two fades gave 10/60, so one adds 5/60. Twelve more frames would come to 70/60, and the
    // exact 1 shows that alpha is capped.
    w.Step(12);
    EXPECT_EQ(note->topText->color().a, 1.0f);
    EXPECT_EQ(note->shadowText->color().a, 1.0f);
    // Frames so far: 1 + 12 + 37 = 50, and the ten below make 60. An end at about 0.9 s, near
    // frame 54, falls between the two checks.
    w.Step(37);
    EXPECT_EQ(Notes().size(), 1u) << "still there after 50 frames";
    w.Step(10);
    EXPECT_TRUE(Notes().empty()) << "gone within a second";
}

TEST_F(NoteFixture, TwoLabelsSpawnedQuicklyFadeIndependently) {
    w.manager->SpawnNotUnlocked();
    w.Step(20);
    w.manager->SpawnNotUnlocked();
    // The first label is now 20 + 42 = 62 frames old and gone, the second only 42. Twenty more
    // bring the second to 62 as well, so each keeps its own clock.
    w.Step(42);
    EXPECT_EQ(Notes().size(), 1u);
    w.Step(20);
    EXPECT_TRUE(Notes().empty());
}

TEST_F(NoteFixture, TheLabelSnapsToWholeUnitsWithHalvesGoingToTheEvenNumber) {
    const std::pair<float, float> cases[] = {{2.5f, 2}, {3.5f, 4}, {-0.5f, 0}, {-1.5f, -2}, {1.4f, 1}, {-2.6f, -3}};
    for (auto [v, rounded] : cases) EXPECT_EQ(TextNotUnlocked::RoundHalfEven(v), rounded) << v;
    auto& note = w.world.scene.Instantiate(w.manager->notUnlockedLabel, always);
    // Placed by hand before the label's first step, which does the snapping: x 2.5 goes down to 2
    // and y 3.5 up to 4, each to the even neighbour, while z stays 7.
    note.transform().SetLocalPosition({2.5f, 3.5f, 7});
    w.Step();
    EXPECT_EQ(note.transform().localPosition(), engine::Vector3(2, 4, 7));
}

TEST_F(NoteFixture, TheGreyCoverSoundsTheErrorAndShowsTheLabelWhereThePlayerTouched) {
    auto& button = Ui::CreateButton(*always, "ButtonLocked", "Locked", {60, 20});
    engine::GameObject& cover = kit::AddGreyCover(button.gameObject(), kit::ShowNotUnlocked(*w.manager));
    // Click is called directly below, so this touch does not have to hit the button; it only
    // supplies the point where the label should appear.
    engine::InputFrame touch;
    touch.touches.push_back({engine::Touch::kMouseId, {400, 700}, engine::TouchPhase::Began});
    engine::Input::SetFrame(touch);
    cover.GetComponent<engine::Button>()->Click();
    EXPECT_TRUE(wrong->isPlaying());
    ASSERT_EQ(Notes().size(), 1u);
    engine::GameObject& note = *Notes()[0];
    // Compared before any step, as a step snaps the label to whole units and could shift it from
    // the touched point by more than the 1e-3 allowed.
    engine::Vector3 world = engine::Camera::main()->ScreenToWorldPoint({400, 700, 0});
    EXPECT_NEAR(note.transform().position().x, world.x, 1e-3);
    EXPECT_NEAR(note.transform().position().y, world.y, 1e-3);
    EXPECT_EQ(note.transform().localPosition().z, 0.0f);
    EXPECT_TRUE(note.GetComponent<engine::Canvas>()->overrideSorting());
    EXPECT_EQ(note.transform().localRotation(), 0.0f);
}

TEST_F(NoteFixture, WithSoundEffectsOffTheCoverShowsTheLabelSilently) {
    w.audio->SetEnabled(false);
    auto& cover = w.world.scene.CreateObject("Cover").AddComponent<ButtonGrayed>();
    cover.showNotUnlocked = kit::ShowNotUnlocked(*w.manager);
    // Called on a bare object with no button or touch: the sound setting silences the error sound
    // but must not stop the callback that spawns the label.
    cover.PlayWrong();
    EXPECT_FALSE(wrong->isPlaying());
    EXPECT_EQ(Notes().size(), 1u);
}

TEST(OpenWebsite, HandsItsLinkToTheBrowser) {
    GameTestWorld w;
    auto& site = w.world.scene.CreateObject("Site").AddComponent<OpenWebsite>();
    site.url = "https://example.org/floemark";
    site.OpenUrl();
    ASSERT_EQ(engine::Platform::links().opened().size(), 1u);
    EXPECT_EQ(engine::Platform::links().opened()[0], "https://example.org/floemark");
}

}  // namespace
}  // namespace floemark
