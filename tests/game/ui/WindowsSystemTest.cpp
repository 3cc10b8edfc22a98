// The dialogs: growing open and shrinking shut, their stacking by drawing order, closing
// each other, and the back key.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/art/Sound.h"
#include "engine/audio/AudioSource.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "game/ui/WindowsSystem.h"
#include "support/GameTestWorld.h"

namespace floemark {
namespace {

using engine::Ui;
using engine::Vector2;
using testing_support::GameTestWorld;

// The defaults describe a window that closes the others when it opens, obeys the back key and
// shrinks to nothing. Each test names only the settings it departs from.
struct Options {
    const char* name = "Window";
    Vector2 size{200, 100};
    Vector2 smallSize{};
    bool closesOthers = true;
    bool esc = true;
    bool withButton = false;
};

struct WindowsFixture : ::testing::Test {
    GameTestWorld w;
    engine::Transform* layer = nullptr;
    engine::AudioSource* doorOpen = nullptr;
    engine::AudioSource* doorClose = nullptr;

    void SetUp() override {
        // Make parents its panels to whatever layer points at when it is called, so a test can
        // redirect it to build a window deeper in the tree.
        layer = &Ui::CreateCanvas(w.world.scene, "Layer", 0).transform();
        auto& sounds = w.world.scene.CreateObject("Doors");
        doorOpen = &sounds.AddComponent<engine::AudioSource>();
        doorClose = &sounds.AddComponent<engine::AudioSource>();
        // Both doors share one five-second tone. That is longer than an 80-step wait (80 / 60,
        // about 1.3 s), so isPlaying shows that a door was started.
        doorOpen->clip = doorClose->clip = engine::Sound::Tone({.seconds = 5, .frequency = 200}).ToClip("door");
        w.audio->audioDoorOpen = doorOpen;
        w.audio->audioDoorClose = doorClose;
    }
    // The input state is static and outlives the fixture. Without this, a key left down would
    // reach the next test.
    void TearDown() override { engine::Input::Clear(); }

    // A panel with its own drawing layer, a title and a content object.
    WindowsSystem& Make(const Options& o) {
        // The scope stays open until the return, so the sizes, flags, title, content and button
        // are all in place before it ends.
        engine::Scene::BuildScope build(w.world.scene);
        auto& panel = Ui::CreateImage(*layer, o.name, o.size).gameObject();
        panel.AddComponent<engine::Canvas>();
        auto& ws = panel.AddComponent<WindowsSystem>();
        ws.windowSize = o.size;
        ws.contentSize = o.size - Vector2{10, 30};
        ws.windowSmallSize = o.smallSize;
        ws.canCloseOtherWindows = o.closesOthers;
        ws.canBeClosedByESC = o.esc;
        ws.Window_Title = &Ui::CreateObject(panel.transform(), "Title");
        ws.Window_Content = &Ui::CreateObject(panel.transform(), "Content");
        // The button is a sibling of the panel, not its child, and has a canvas of its own, so its
        // drawing order can be checked apart from the window's.
        if (o.withButton) {
            auto& b = Ui::CreateButton(*layer, std::string(o.name) + "Button", "OK", {60, 20});
            b.gameObject().AddComponent<engine::Canvas>();
            ws.Window_Button = &b;
        }
        return ws;
    }
    // Toggles and steps until the window has finished moving.
    void Settle(WindowsSystem& ws) {
        // The same call opens a shut window and shuts an open one. Growing to full size takes
        // about 52 moves, so 80 steps leave a margin.
        ws.WindowChangeState();
        w.Step(80);
    }
    // The key is down for exactly one step and then cleared, so later steps cannot take it for
    // another press.
    void PressBack() {
        engine::InputFrame f;
        f.keysDown = {engine::Key::Escape};
        engine::Input::SetFrame(f);
        w.Step();
        engine::Input::Clear();
    }
    static int Order(const WindowsSystem& ws) { return ws.GetComponent<engine::Canvas>()->sortingOrder(); }
    // Holds the identities of the open windows, in which one window can appear more than once. It
    // is a reference, so each call shows the list as it is now.
    std::vector<int>& active() { return w.global->activeWindow; }
};

TEST_F(WindowsFixture, SetUpHidesTheWindowShrunkToNothingAndRegistersIt) {
    WindowsSystem& ws = Make({});
    w.Step();
    EXPECT_FALSE(ws.gameObject().activeSelf());
    EXPECT_FALSE(ws.Window_Content->activeSelf());
    EXPECT_EQ(ws.rect->size(), Vector2(0, 0));
    // The content has its full size, 200 - 10 by 100 - 30, even while the window around it
    // measures nothing.
    EXPECT_EQ(ws.Window_Content->GetComponent<engine::RectTransform>()->size(), Vector2(190, 70));
    ASSERT_EQ(w.global->windows.size(), 1u);
    EXPECT_EQ(w.global->windows[0].Get(), &ws);
}

TEST_F(WindowsFixture, GrowsATenthOfTheWayEachFrameAndShowsItsContentOnlyWhenFullyOpen) {
    WindowsSystem& ws = Make({.withButton = true});
    w.Step();
    ws.WindowChangeState();
    // The first step runs within the call, at 60 frames per second and speed 6.
    EXPECT_NEAR(ws.rect->size().x, 20, 1e-3);
    EXPECT_TRUE(ws.Window_Title->activeSelf());
    EXPECT_FALSE(ws.Window_Content->activeSelf());
    EXPECT_FALSE(ws.Window_Button->interactable()) << "blocked while the window moves";
    EXPECT_TRUE(doorOpen->isPlaying());
    w.Step();
    EXPECT_NEAR(ws.rect->size().x, 38, 1e-3);
    // 200 x 0.9^n is within one unit after 51 moves: the window snaps on the next step.
    int frames = 1;
    while (!ws.isOpen && frames < 100) {
        EXPECT_FALSE(ws.Window_Content->activeSelf()) << frames;
        w.Step();
        ++frames;
    }
    EXPECT_GE(frames, 50);
    EXPECT_LE(frames, 52);
    // Compared exactly, unlike the sizes on the way: the final snap must land on the target, not
    // merely near it.
    EXPECT_EQ(ws.rect->size(), Vector2(200, 100));
    EXPECT_TRUE(ws.Window_Content->activeSelf());
    EXPECT_EQ(ws.Window_Content->transform().localPosition().y, -10.0f);
    EXPECT_TRUE(ws.Window_Button->interactable());
}

TEST_F(WindowsFixture, OpeningOverTwoOpenWindowsCountsItselfFirstThenClosesBothWithTheirSounds) {
    WindowsSystem& a = Make({.name = "A", .closesOthers = false});
    WindowsSystem& b = Make({.name = "B", .closesOthers = false});
    WindowsSystem& c = Make({.name = "C"});
    w.Step();
    Settle(a);
    Settle(b);
    ASSERT_TRUE(a.isOpen && b.isOpen);
    // The orders fit 129 + 3 x the entries in the active list, the window's own included: 132 for
    // the first, 135 for the second.
    EXPECT_EQ(Order(a), 132);
    EXPECT_EQ(Order(b), 135);
    EXPECT_FALSE(doorClose->isPlaying());

    c.WindowChangeState();
    // 129 + 3 x 3: C was counted while A and B were still in the list. Closing them first would
    // have given 132.
    EXPECT_EQ(Order(c), 138);
    // Both others started closing within the call, each playing the closing door.
    EXPECT_FALSE(a.isOpen);
    EXPECT_FALSE(b.isOpen);
    EXPECT_FALSE(a.Window_Title->activeSelf());
    EXPECT_FALSE(b.Window_Title->activeSelf());
    EXPECT_TRUE(doorClose->isPlaying());
    // A closing window leaves the list as soon as it starts to shrink, while its object is hidden
    // only once the shrinking is over.
    EXPECT_EQ(active(), std::vector<int>{c.identity()});
    w.Step(80);
    EXPECT_TRUE(c.isOpen);
    EXPECT_FALSE(a.gameObject().activeSelf());
    EXPECT_FALSE(b.gameObject().activeSelf());
    EXPECT_EQ(Order(a), 125);
}

// Under is made first here and Over first in the next test, so the two cover both orders of
// testing the key.
TEST_F(WindowsFixture, AWindowThatLeavesOthersOpenStacksAboveAndTheBackKeyClosesItFirst) {
    WindowsSystem& under = Make({.name = "Under"});
    WindowsSystem& over = Make({.name = "Over", .closesOthers = false});
    w.Step();
    Settle(under);
    Settle(over);
    EXPECT_TRUE(under.isOpen);
    EXPECT_GT(Order(over), Order(under));
    PressBack();
    EXPECT_FALSE(over.isOpen);
    EXPECT_TRUE(under.isOpen) << "one press closes one window";
    // Only one frame has passed since the first press, so Over is still shrinking. It must no
    // longer count as the top window.
    PressBack();
    EXPECT_FALSE(under.isOpen);
}

TEST_F(WindowsFixture, OnePressClosesOneWindowWhateverOrderTheWindowsTestTheKeyIn) {
    // The top window tests the key before the one beneath it: once it has closed, the
    // other one is on top within the same frame.
    WindowsSystem& top = Make({.name = "Top", .closesOthers = false});
    // Made second but opened first. Swapping the two Make calls would repeat the previous test.
    WindowsSystem& under = Make({.name = "Under"});
    w.Step();
    Settle(under);
    Settle(top);
    PressBack();
    EXPECT_FALSE(top.isOpen);
    EXPECT_TRUE(under.isOpen);
}

TEST_F(WindowsFixture, TheGameOverWindowIsDrawnAt115BeneathAWindowOpenedOverIt) {
    // Apart from its button, only the name sets this window apart from one that would be drawn at
    // 132, so the name must stay as it is.
    WindowsSystem& over = Make({.name = "UIWindowGameOver", .withButton = true});
    WindowsSystem& info = Make({.name = "Info", .closesOthers = false});
    w.Step();
    Settle(over);
    EXPECT_EQ(Order(over), 115);
    EXPECT_EQ(over.Window_Button->GetComponent<engine::Canvas>()->sortingOrder(), 116);
    Settle(info);
    // The game over window still counts as an entry, though it is drawn at 115: 129 + 3 x 2 = 135.
    EXPECT_EQ(Order(info), 135);
    EXPECT_TRUE(over.isOpen);
}

TEST_F(WindowsFixture, AWindowWithAClosedSizeStaysVisibleAtThatSizeDrawnAt125) {
    WindowsSystem& ws = Make({.smallSize = {40, 20}});
    w.Step();
    // Such a window is shown by its owner before it is toggled.
    ws.gameObject().SetActive(true);
    Settle(ws);
    // Must hold before the next toggle, which would otherwise open the window again instead of
    // shutting it.
    ASSERT_TRUE(ws.isOpen);
    Settle(ws);
    EXPECT_FALSE(ws.isOpen);
    EXPECT_TRUE(ws.gameObject().activeSelf());
    EXPECT_EQ(ws.rect->size(), Vector2(40, 20));
    EXPECT_EQ(Order(ws), 125);
}

TEST_F(WindowsFixture, ATopWindowThatRefusesTheBackKeyBlocksItForTheWindowsBeneath) {
    WindowsSystem& under = Make({.name = "Under"});
    WindowsSystem& top = Make({.name = "Top", .closesOthers = false, .esc = false});
    w.Step();
    Settle(under);
    Settle(top);
    PressBack();
    // A second of further frames shows that the refused press is not acted on late either.
    w.Step(60);
    EXPECT_TRUE(top.isOpen);
    EXPECT_TRUE(under.isOpen);
}

TEST_F(WindowsFixture, AToggleWhileOpeningOpensAgainAndOneCloseClearsEveryCopy) {
    WindowsSystem& ws = Make({});
    w.Step();
    ws.WindowChangeState();
    w.Step(5);
    // isOpen is still false after five frames, so this toggle counts as another opening and enters
    // the identity a second time.
    ws.WindowChangeState();
    EXPECT_EQ(std::count(active().begin(), active().end(), ws.identity()), 2);
    EXPECT_EQ(Order(ws), 135);
    w.Step(80);
    ASSERT_TRUE(ws.isOpen);
    Settle(ws);
    // Closing has to remove both copies. One left behind would keep a shut window listed as open.
    EXPECT_TRUE(active().empty());
    EXPECT_FALSE(ws.gameObject().activeSelf());
}

TEST_F(WindowsFixture, AWindowOnAScreenHiddenBeforeItsFirstFrameOpensAtItsFirstToggle) {
    auto& screen = Ui::CreateObject(*layer, "Screen");
    layer = &screen.transform();
    WindowsSystem& ws = Make({});
    // Hidden before any step, so the window gets no frame of its own before the toggle.
    screen.SetActive(false);
    w.Step(3);
    // The screen comes up and its window opens in the same frame.
    screen.SetActive(true);
    ws.WindowChangeState();
    w.Step(80);
    EXPECT_TRUE(ws.isOpen);
    // A set-up that ran late and hid the window would undo the opening. The single entry below
    // shows that it registered once.
    EXPECT_TRUE(ws.gameObject().activeSelf());
    EXPECT_EQ(w.global->windows.size(), 1u);
}

TEST_F(WindowsFixture, TheBackKeyOpensTheExitQuestionOnlyWhenNoWindowIsOpen) {
    WindowsSystem& exit = Make({.name = "WindowExit"});
    WindowsSystem& info = Make({.name = "Info"});
    w.manager->windowExit = &exit.gameObject();
    w.Step();
    PressBack();
    EXPECT_TRUE(exit.gameObject().activeSelf());
    w.Step(80);
    EXPECT_TRUE(exit.isOpen);
    // This press empties the list of open windows within its frame, and the same press must not
    // then count as one made with no window open.
    PressBack();
    EXPECT_FALSE(exit.isOpen) << "the open question closes; it does not open again";
    // Lets the exit window finish shrinking and hide, so that its active flag below can only mean
    // that it was opened again.
    w.Step(80);
    Settle(info);
    PressBack();
    EXPECT_FALSE(info.isOpen);
    EXPECT_FALSE(exit.gameObject().activeSelf()) << "the press closed the information window only";
}

// An ordinary window is big at 21, 31 and 41 but not at 11, whether or not the requirements show.
// A requirement window is big from level 10, and only while they show.
TEST(MissionLayout, TheBigLayoutComesEveryTenthLevelFrom21AndWithTheRequirementsFrom10) {
    struct Case {
        bool requirementWindow;
        int level;
        bool requirementsShown;
        bool big;
    };
    const Case cases[] = {
        {false, 11, false, false}, {false, 15, false, false}, {false, 20, false, false},
        {false, 21, false, true},  {false, 31, false, true},  {false, 41, true, true},
        {true, 9, true, false},    {true, 10, true, true},    {true, 10, false, false},
    };
    for (const Case& c : cases) {
        GameTestWorld w;
        w.player().level = c.level;
        auto& req = w.world.scene.CreateObject("Requirements");
        req.SetActive(c.requirementsShown);
        auto& o = w.world.scene.CreateObject("MissionWindow");
        // Inactive while the components are added and filled in, so that activating it finds the
        // level, the requirements and all four sizes ready.
        o.SetActive(false);
        auto& ws = o.AddComponent<WindowsSystem>();
        auto& layout = o.AddComponent<WindowMissionContentSize>();
        layout.requirements = &req;
        layout.isRequirementWindow = c.requirementWindow;
        layout.sizeWindowSmall = {200, 100};
        layout.sizeContentSmall = {190, 80};
        layout.sizeWindowBig = {200, 160};
        layout.sizeContentBig = {190, 140};
        // Chosen as the window is shown, before its animation reads the sizes.
        o.SetActive(true);
        // Read without a step in between: the layout must have written its choice by the time
        // SetActive returns.
        EXPECT_EQ(ws.windowSize, c.big ? Vector2(200, 160) : Vector2(200, 100)) << c.level;
        EXPECT_EQ(ws.contentSize, c.big ? Vector2(190, 140) : Vector2(190, 80)) << c.level;
    }
}

}  // namespace
}  // namespace floemark
