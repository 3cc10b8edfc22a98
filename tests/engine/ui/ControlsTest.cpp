// Controls pressed the way a pointer does: buttons that click only when they may, and are
// not covered; switches; text fields.
#include <gtest/gtest.h>

#include <ostream>

#include "engine/render/DrawTestWorld.h"
#include "engine/ui/Ui.h"

namespace {

using namespace engine;
using testing_support::DrawTestWorld;

// A 270 x 480 screen: one canvas unit per pixel. The button sits at the centre.
class Controls : public ::testing::Test {
protected:
    // The canvas has order 0, the level that the covers in the blocking cases are placed above or
    // below. The panel between canvas and button is stretched to the whole canvas, which gives the
    // tests a middle level to switch off or put a group on without touching the canvas itself.
    Controls() : w(270, 480) {
        w.AddCamera();
        canvas = &Ui::CreateCanvas(w.scene, "Canvas", 0);
        panel = &Ui::CreateObject(canvas->transform(), "Panel");
        Ui::Rect(*panel).StretchToParent();
        // At 100 by 40 around the centre (135, 240), the button spans x 85 to 185 and y 220 to
        // 260, so points such as (10, 10) and (10, 400) miss it. The callback captures the
        // fixture, which owns the world and so outlives the button.
        button = &Ui::CreateButton(panel->transform(), "Button", "Go", {100, 40}, [this] { ++clicks; });
    }
    // Owns the scene that the pointers below refer into; they own nothing and are set in the
    // constructor body, once the world exists.
    DrawTestWorld w;
    Canvas* canvas;
    GameObject* panel;
    Button* button;
    int clicks = 0;
    static constexpr Vector2 kCentre{135, 240};
};

// The name becomes part of the test's name, so it must be unique among the cases and hold only
// letters and digits.
struct BlockCase {
    const char* name;
    // A plain function pointer, so the lambdas given here cannot capture. The fixture's members
    // are protected and out of their reach, which is why the scene, canvas, panel and button are
    // passed separately.
    void (*arrange)(Controls&, Scene&, Canvas&, GameObject& panel, Button&);
    int clicks;
};

// Printed by its name in test listings.
std::ostream& operator<<(std::ostream& os, const BlockCase& c) { return os << c.name; }

// The fixture already derives from Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class ButtonBlocking : public Controls, public ::testing::WithParamInterface<BlockCase> {};

// Lays a fully transparent image over the whole screen on a canvas of its own. The case with order
// 5 and both flags true expects no click, so blocking must not depend on the image being visible.
void Cover(Scene& scene, int order, bool raycastTarget, bool groupBlocks) {
    Canvas& cover = Ui::CreateCanvas(scene, "Cover", order);
    Image& img = Ui::CreateImage(cover.transform(), "Blocker", {270, 480}, Color(0, 0, 0, 0));
    img.SetRaycastTarget(raycastTarget);
    if (!groupBlocks) cover.gameObject().AddComponent<CanvasGroup>().SetBlocksRaycasts(false);
}

TEST_P(ButtonBlocking, ClicksOnlyWhenInteractableAndUncovered) {
    const BlockCase& c = GetParam();
    c.arrange(*this, w.scene, *canvas, *panel, *button);
    w.Click(kCentre);
    EXPECT_EQ(clicks, c.clicks);
    // Two counts are compared: the fixture's, raised by the callback, and the button's own. A
    // click must neither be counted without being told nor told without being counted.
    EXPECT_EQ(button->clickCount(), c.clicks);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ButtonBlocking,
    ::testing::Values(
        BlockCase{"FiresOnPressAndReleaseOnIt", [](Controls&, Scene&, Canvas&, GameObject&, Button&) {}, 1},
        BlockCase{"NotWhileItIsNotInteractable",
                  [](Controls&, Scene&, Canvas&, GameObject&, Button& b) { b.SetInteractable(false); }, 0},
        BlockCase{"NotWhileItsGroupIsNotInteractable",
                  [](Controls&, Scene&, Canvas&, GameObject& p, Button&) {
                      p.AddComponent<CanvasGroup>().SetInteractable(false);
                  },
                  0},
        BlockCase{"NotWhileTheCanvasGroupIsNotInteractable",
                  [](Controls&, Scene&, Canvas& c, GameObject&, Button&) {
                      c.gameObject().AddComponent<CanvasGroup>().SetInteractable(false);
                  },
                  0},
        BlockCase{"AGroupThatIgnoresItsParentsLetsItWork",
                  [](Controls&, Scene&, Canvas& c, GameObject& p, Button&) {
                      c.gameObject().AddComponent<CanvasGroup>().SetInteractable(false);
                      // The canvas group above still says not interactable; the panel's group cuts
                      // the button off from it, so one click is expected.
                      p.AddComponent<CanvasGroup>().SetIgnoreParentGroups(true);
                  },
                  1},
        BlockCase{"NotWhenCoveredByACanvasAbove",
                  [](Controls&, Scene& s, Canvas&, GameObject&, Button&) { Cover(s, 5, true, true); }, 0},
        BlockCase{"ACoverThatIgnoresThePointerDoesNotBlock",
                  [](Controls&, Scene& s, Canvas&, GameObject&, Button&) { Cover(s, 5, false, true); }, 1},
        BlockCase{"ACoverWhoseGroupLetsThePointerThroughDoesNotBlock",
                  [](Controls&, Scene& s, Canvas&, GameObject&, Button&) { Cover(s, 5, true, false); }, 1},
        BlockCase{"ACanvasBelowDoesNotCover",
                  [](Controls&, Scene& s, Canvas&, GameObject&, Button&) { Cover(s, -5, true, true); }, 1},
        BlockCase{"AnInactiveButtonDoesNothing",
                  [](Controls&, Scene&, Canvas&, GameObject& p, Button&) { p.SetActive(false); }, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Controls, PressAndReleaseMustBothBeOnTheButton) {
    w.Press(kCentre);
    EXPECT_TRUE(button->isPressed());
    EXPECT_EQ(button->targetGraphic()->tint(), button->colors().pressedColor);
    w.Release({10, 10});
    EXPECT_EQ(clicks, 0) << "released elsewhere";
    EXPECT_FALSE(button->isPressed());
    EXPECT_EQ(button->targetGraphic()->tint(), button->colors().normalColor);

    w.Press({10, 10});
    w.Release(kCentre);
    EXPECT_EQ(clicks, 0) << "pressed elsewhere";

    // Held across frames, then released on it.
    w.Press(kCentre);
    // Press leaves an idle frame set, but no step runs on it before this call replaces it, so the
    // button sees pressed, held, released with no gap between them.
    w.Pointer(kCentre, false, true, false);
    w.Release(kCentre);
    EXPECT_EQ(clicks, 1);

    button->SetInteractable(false);
    // A frame runs before the tint is read, so the test does not demand that the colour change
    // inside SetInteractable.
    w.Step();
    EXPECT_EQ(button->targetGraphic()->tint(), button->colors().disabledColor);
}

TEST_F(Controls, TouchesPressButtonsToo) {
    // Runs one frame holding a single touch. Frames with two fingers are built by hand below,
    // since a second call would make a separate frame.
    auto touch = [&](int finger, Vector2 at, TouchPhase phase) {
        InputFrame f;
        f.touches.push_back({finger, at, phase});
        Input::SetFrame(f);
        w.Step();
    };
    touch(3, {10, 400}, TouchPhase::Began);  // a finger steering elsewhere
    touch(3, {10, 400}, TouchPhase::Moved);
    InputFrame both;
    both.touches = {{3, {10, 400}, TouchPhase::Moved}, {4, kCentre, TouchPhase::Began}};
    Input::SetFrame(both);
    w.Step();
    both.touches = {{3, {10, 400}, TouchPhase::Moved}, {4, kCentre, TouchPhase::Ended}};
    Input::SetFrame(both);
    w.Step();
    EXPECT_EQ(clicks, 1) << "a second finger taps while the first one steers";
    touch(5, kCentre, TouchPhase::Began);
    // The count stays at the 1 left by the earlier tap.
    touch(5, kCentre, TouchPhase::Canceled);
    EXPECT_EQ(clicks, 1) << "a cancelled touch does not click";
}

TEST_F(Controls, ListenersOfADestroyedOwnerAreSkipped) {
    auto& owner = w.scene.CreateObject("Owner");
    int heard = 0;
    button->onClick.AddListener(owner, [&] { ++heard; });
    w.Click(kCentre);
    w.scene.Destroy(&owner);
    // Gives the scene a frame after Destroy before the second click. That click raises only the
    // fixture's count, leaving 1 heard against 2 clicks.
    w.Step();
    w.Click(kCentre);
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(clicks, 2);
}

TEST_F(Controls, ToggleFlipsOnClickAndTellsItsListeners) {
    Toggle& toggle = Ui::CreateToggle(canvas->transform(), "Toggle", "Sound", {100, 20});
    // Moved 100 up, the toggle is centred on (135, 340) and spans y 330 to 350, clear of the
    // button, whose top is at 260.
    Ui::Rect(toggle).SetAnchoredPosition({0, 100});
    std::vector<bool> heard;
    toggle.onValueChanged.AddListener([&](bool on) { heard.push_back(on); });
    Graphic* check = toggle.graphic();
    EXPECT_FALSE(check->enabled()) << "the check mark shows only while on";

    Vector2 box{135 - 50 + 10, 340};  // the box at the toggle's left end
    w.Click(box);
    EXPECT_TRUE(toggle.isOn());
    EXPECT_TRUE(check->enabled());
    w.Click(box);
    EXPECT_FALSE(toggle.isOn());
    EXPECT_EQ(heard, (std::vector<bool>{true, false}));

    toggle.SetIsOn(false);
    // The toggle is now on though nobody was told, so the SetIsOn(false) further down is a real
    // change and adds the third entry.
    toggle.SetIsOnWithoutNotify(true);
    EXPECT_EQ(heard.size(), 2u) << "no change, or a change without notice, tells nobody";
    EXPECT_TRUE(check->enabled());
    toggle.SetIsOn(false);
    EXPECT_EQ(heard, (std::vector<bool>{true, false, false}));
}

TEST_F(Controls, InputFieldTakesTypedTextUpToItsLimitWhileFocused) {
    InputField& field = Ui::CreateInputField(canvas->transform(), "Name", {120, 20}, "Your name", 5);
    Ui::Rect(field).SetAnchoredPosition({0, 100});
    std::vector<std::string> submitted, ended;
    field.onSubmit.AddListener([&](const std::string& t) { submitted.push_back(t); });
    field.onEndEdit.AddListener([&](const std::string& t) { ended.push_back(t); });
    auto type = [&](std::string text, std::vector<Key> keys = {}) {
        InputFrame f;
        f.textTyped = std::move(text);
        f.keysDown = std::move(keys);
        Input::SetFrame(f);
        w.Step();
        // Leaves no typed text or key behind for a later frame.
        Input::Clear();
    };

    type("ignored");
    EXPECT_EQ(field.text(), "") << "not focused yet";
    w.Click({135, 340});
    ASSERT_TRUE(field.isFocused());
    type("ab");
    // Two of the five places are taken, so the first three characters fit and "w!" is dropped. The
    // result is eight bytes long, which a byte limit would have cut.
    type("żółw!");
    EXPECT_EQ(field.text(), "abżół") << "five characters, not five bytes";
    type("", {Key::Backspace});
    EXPECT_EQ(field.text(), "abżó") << "a two-byte character goes whole";
    EXPECT_EQ(InputField::CountCharacters(field.text()), 4);
    type("", {Key::Enter});
    EXPECT_FALSE(field.isFocused());
    EXPECT_EQ(submitted, (std::vector<std::string>{"abżó"}));
    EXPECT_EQ(ended, (std::vector<std::string>{"abżó"}));

    w.Click({135, 340});
    w.Click({10, 10});  // a press elsewhere ends the editing without submitting
    EXPECT_FALSE(field.isFocused());
    EXPECT_EQ(ended.size(), 2u);
    EXPECT_EQ(submitted.size(), 1u);
    // The limit also holds for text set from code, with the field out of focus.
    field.SetText("abcdefgh");
    EXPECT_EQ(field.text(), "abcde");
}

// The limit counts as a web page's maxlength does, in UTF-16 code units: an emoji takes
// two, and one that would pass the limit is not taken at all, never half of it.
TEST_F(Controls, InputFieldCountsItsLimitInUtf16UnitsAsAPageDoes) {
    struct Case {
        std::string typed, kept;
    };
    // In the third row two emoji make 4 and a third would make 6, so one place stays empty. In the
    // fourth, five single-unit characters fill the field and the x is dropped.
    const Case cases[] = {
        {"abc\U0001F680", "abc\U0001F680"},  // 3 + 2 = 5
        {"abcd\U0001F680", "abcd"},          // 4 + 2 would pass 5
        {"\U0001F680\U0001F680\U0001F680", "\U0001F680\U0001F680"},
        {"\u017C\u00F3\u0142w!x", "\u017C\u00F3\u0142w!"},
    };
    InputField& field = Ui::CreateInputField(canvas->transform(), "Name", {120, 20}, "", 5);
    for (const Case& c : cases) {
        field.SetText(c.typed);
        EXPECT_EQ(field.text(), c.kept) << c.typed;
        EXPECT_LE(InputField::CountCharacters(field.text()), 5) << c.typed;
    }
    // Four single units, counting the space, plus 2 for the emoji. The count is static and knows
    // no field's limit, so it can pass 5.
    EXPECT_EQ(InputField::CountCharacters("Zo\u00EB \U0001F680"), 6);
}

}  // namespace
