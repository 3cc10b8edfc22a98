// The loading doors and the canvas fades, stepped frame by frame at 60 frames a second.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/art/Sound.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/ui/Canvas.h"
#include "game/ui/LoadingScreen.h"
#include "support/GameTestWorld.h"

namespace floemark {
namespace {

using engine::Ui;
using engine::Vector2;
using Korvanti::Extensions;
using testing_support::GameTestWorld;

// Two door leaves start together at height 0, and two marker objects at 240 and -240 tell them how
// far to part. TopY and BottomY read the leaves' local heights, so the tests see movement in
// canvas units.
struct DoorsFixture : ::testing::Test {
    GameTestWorld w;
    LoadingScreen* doors = nullptr;
    engine::AudioSource* steam = nullptr;

    void SetUp() override {
        auto& canvas = Ui::CreateCanvas(w.world.scene, "CanvasLoading", 200);
        engine::Scene::BuildScope build(w.world.scene);
        auto& screen = Ui::CreateObject(canvas.transform(), "LoadingScreen");
        doors = &screen.AddComponent<LoadingScreen>();
        doors->Top = &Ui::CreateObject(screen.transform(), "Top");
        doors->Bottom = &Ui::CreateObject(screen.transform(), "Bottom");
        auto& top = Ui::CreateObject(screen.transform(), "TopPos");
        Ui::Rect(top).SetAnchoredPosition({0, 240});
        auto& bottom = Ui::CreateObject(screen.transform(), "BottomPos");
        Ui::Rect(bottom).SetAnchoredPosition({0, -240});
        doors->topPos = &top;
        doors->bottomPos = &bottom;
        // Each puff is a clone of this template. Its name matters: the last door test finds
        // leftover puffs in the scene as "Puff(Clone)".
        doors->Effect = Ui::MakeTemplate("Puff", [](engine::GameObject& o) {
            o.AddComponent<engine::Image>();
            o.AddComponent<engine::Rigidbody2D>();
        });
        steam = &w.world.scene.CreateObject("Steam").AddComponent<engine::AudioSource>();
        steam->clip = engine::Sound::Tone({.seconds = 3, .frequency = 300}).ToClip("steam");
        w.audio->audioSteam = steam;
    }
    float TopY() const { return doors->Top->transform().localPosition().y; }
    float BottomY() const { return doors->Bottom->transform().localPosition().y; }
    // An entry can turn null while its slot is still in the list, so the size of the list would
    // count puffs that have gone.
    int LivePuffs() {
        int n = 0;
        for (auto& p : doors->smokelist)
            if (p) ++n;
        return n;
    }
    // Steps until `done` holds; the frames it took, or -1.
    template <class F>
    int FramesUntil(F&& done, int limit = 400) {
        // The condition is tested before each step, so one that already holds gives 0. The extra
        // test after the loop lets success on the very last step give the limit instead of -1.
        for (int i = 0; i < limit; ++i) {
            if (done()) return i;
            w.Step();
        }
        return done() ? limit : -1;
    }
};

TEST_F(DoorsFixture, AfterASecondTheSteamBurstsAndTheCrackReachesTwoUnitsInAboutFifteenFrames) {
    w.Step();
    doors->Open();
    int wait = FramesUntil([&] { return doors->smokelist.size() == 100; });
    // One second is 60 frames; a frame either way allows for rounding in the summed frame times.
    EXPECT_GE(wait, 59);
    EXPECT_LE(wait, 61);
    EXPECT_TRUE(steam->isPlaying());
    for (auto& puff : doors->smokelist) {
        Vector2 p = Ui::Rect(*puff).anchoredPosition();
        // Whole positions only: x takes one of 310 values from -155 to 154 and y one of 10 from -5
        // to 4, so the upper end of each range is left out.
        EXPECT_EQ(p.x, std::floor(p.x));
        EXPECT_EQ(p.y, std::floor(p.y));
        EXPECT_TRUE(p.x >= -155 && p.x <= 154 && p.y >= -5 && p.y <= 4) << p.x << ", " << p.y;
        EXPECT_EQ(puff->transform().parent(), &doors->transform());
    }
    // The crack began in the same frame: one step right after the burst and one at the
    // frame's end, 1/60 and then 2/60 of a unit.
    EXPECT_NEAR(TopY(), 3.0f / 60, 1e-4);
    // Fifteen steps in all: 15 x 16 / 120 = 2 units.
    int crack = 1 + FramesUntil([&] { return TopY() >= 2; });
    // After n steps the gap is n x (n + 1) / 120. Two of the fifteen steps ran in the burst frame,
    // so thirteen more frames reach 2 units and the count is 14; the range allows for rounding.
    EXPECT_GE(crack, 13);
    EXPECT_LE(crack, 16);
    // Exact, because the leaf is held at 2. If rounding left step fifteen just short, a sixteenth
    // would otherwise carry it to 16 x 17 / 120, about 2.27.
    EXPECT_EQ(TopY(), 2.0f);
    EXPECT_EQ(BottomY(), -2.0f);
    EXPECT_FALSE(doors->isOpen);
}

TEST_F(DoorsFixture, TheDoorsCountAsOpenOnlyOnceFullyApartAndTheSteamGoesOnePuffAFrame) {
    w.Step();
    doors->Open();
    FramesUntil([&] { return TopY() >= 2; });
    // The first puff stands for all of them. The pointer is read only while the steam fades, since
    // the puffs are destroyed one by one later.
    auto* image = doors->smokelist[0]->GetComponent<engine::Image>();
    int fade = FramesUntil([&] { return image->color().a <= 0; });
    EXPECT_NEAR(fade, 60, 2);
    EXPECT_EQ(TopY(), 2.0f) << "the doors wait for the steam";
    int slide = FramesUntil([&] { return doors->isOpen; });
    EXPECT_GT(slide, 30);
    EXPECT_LT(slide, 70);
    // The last sliding step may carry a leaf past its marker, so the height is at least 240 and
    // not exactly that. The lower leaf must still mirror it exactly.
    EXPECT_GE(TopY(), 240);
    EXPECT_EQ(doors->Top->transform().localPosition().z, 0.0f);
    EXPECT_EQ(BottomY(), -TopY());
    // Counted here instead of assuming 100, because some puffs may have gone by the time the doors
    // report themselves open.
    int before = LivePuffs();
    w.Step(10);
    EXPECT_EQ(LivePuffs(), before - 10);
    // At most 90 puffs can be left after the ten frames above, so 100 frames are enough to empty
    // the list.
    w.Step(100);
    EXPECT_TRUE(doors->smokelist.empty());
    EXPECT_TRUE(doors->isOpen);
}

TEST_F(DoorsFixture, ClosingJumpsHalfWayThenShutsAtThreeHundredUnitsASecond) {
    w.Step();
    doors->Open();
    FramesUntil([&] { return doors->isOpen; });
    doors->Close();
    // Half of the 240 units, set within the call itself before any frame has run.
    EXPECT_EQ(TopY(), 120.0f);
    EXPECT_EQ(BottomY(), -120.0f);
    // The doors still count as open while they close. If the flag dropped at once, this would
    // return 0 and fail the check below.
    int shut = FramesUntil([&] { return !doors->isOpen; });
    // 120 units at 5 a frame, after the frame of the jump.
    EXPECT_NEAR(shut, 25, 1);
    EXPECT_EQ(TopY(), 0.0f);
    EXPECT_EQ(BottomY(), 0.0f);
}

TEST_F(DoorsFixture, ClosingDuringTheOpeningStopsItAndClearsTheSteam) {
    w.Step();
    doors->Open();
    FramesUntil([&] { return !doors->smokelist.empty(); });
    doors->Close();
    // Far more than the 25 or so frames of a full closing, so an opening that was still running
    // would have moved the doors away from 0 again.
    w.Step(60);
    EXPECT_FALSE(doors->isOpen);
    EXPECT_EQ(TopY(), 0.0f);
    EXPECT_TRUE(doors->smokelist.empty());
    int puffs = 0;
    // Looks through the scene as well as the list, because emptying the list alone would leave the
    // puff objects behind.
    w.world.scene.ForEachObject([&](engine::GameObject& o) { puffs += o.name() == "Puff(Clone)"; });
    EXPECT_EQ(puffs, 0);
}

struct FadeFixture : ::testing::Test {
    GameTestWorld w;
    engine::CanvasGroup* group = nullptr;
    void SetUp() override {
        auto& canvas = Ui::CreateCanvas(w.world.scene, "Menu", 0);
        group = &canvas.gameObject().AddComponent<engine::CanvasGroup>();
        w.Step();
    }
};

TEST_F(FadeFixture, AFadeOutRefusesInputAtOnceAndHidesTheGroupAfterASecond) {
    Extensions::Canvas->Close(group);
    EXPECT_FALSE(group->interactable());
    // A fade step of 1/60 leaves about 0.983, so input is refused while the group is still almost
    // fully visible.
    EXPECT_GT(group->alpha(), 0.9f);
    w.Step(59);
    // Still active just before the second is over; the two further frames leave room for rounding
    // before the group must be hidden.
    EXPECT_TRUE(group->gameObject().activeSelf());
    w.Step(2);
    EXPECT_FALSE(group->gameObject().activeSelf());
    EXPECT_EQ(group->alpha(), 0.0f);
}

TEST_F(FadeFixture, AFadeInOfAHiddenGroupShowsItAtZeroAndTakesInputOnlyWhenOpaque) {
    Extensions::Canvas->Close(group);
    w.Step(70);
    // Asserted because the rest depends on it: Open has to start from a group that is really
    // hidden, not one still fading.
    ASSERT_FALSE(group->gameObject().activeSelf());
    Extensions::Canvas->Open(group);
    EXPECT_TRUE(group->gameObject().activeSelf());
    EXPECT_NEAR(group->alpha(), 1.0f / 60, 1e-5) << "shown at 0, then the first step";
    // With the step made inside Open this comes to 59 steps, an alpha of about 0.983, so input
    // must still be refused. Three more frames pass the sixtieth step.
    w.Step(58);
    EXPECT_FALSE(group->interactable());
    EXPECT_LT(group->alpha(), 1.0f);
    w.Step(3);
    EXPECT_TRUE(group->interactable());
    EXPECT_EQ(group->alpha(), 1.0f);
}

TEST_F(FadeFixture, AFadeTheOtherWayStopsTheOneRunningSoTheLastCallCounts) {
    // A hint opened while the start-up still fades its layer out stays up.
    Extensions::Canvas->Close(group);
    // A third of the way out, so the fade is clearly unfinished when the opposite one begins.
    w.Step(20);
    Extensions::Canvas->Open(group);
    // Outlasts either fade. Had the fade-out survived, it would have hidden the group within this
    // time.
    w.Step(70);
    EXPECT_TRUE(group->gameObject().activeSelf());
    EXPECT_EQ(group->alpha(), 1.0f);
    EXPECT_TRUE(group->interactable());
    // And the other way round.
    Extensions::Canvas->Open(group);
    w.Step(20);
    Extensions::Canvas->Close(group);
    // Again longer than a whole fade, so a surviving fade-in would show itself by turning input
    // back on.
    w.Step(70);
    EXPECT_FALSE(group->gameObject().activeSelf());
    EXPECT_FALSE(group->interactable());
}

}  // namespace
}  // namespace floemark
