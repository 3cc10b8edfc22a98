// How the interface is laid out: the root canvas over screens of several shapes, and
// rectangles hanging from their parents' rectangles by anchors and pivots.
#include <gtest/gtest.h>

#include <ostream>

#include "engine/render/DrawTestWorld.h"
#include "engine/ui/Ui.h"

namespace {

using namespace engine;
using testing_support::DrawTestWorld;

// Checks interface layout through numbers, without reading pixels. The first part builds a canvas
// for a camera, runs one frame and compares the scale, the size and a corner image with the
// screen. The rest needs no renderer: it hangs rectangles in a bare scene and reads their
// positions straight after each change, with no frame in between. The same relation runs through
// those tests: a rectangle's size is the span of its anchors in the parent plus its size delta,
// and its anchored position counts from the anchors to its pivot.
struct ScreenCase {
    const char* name;
    int width, height;
    float scale;
    Vector2 size;
};

// Printed by its name in test listings.
std::ostream& operator<<(std::ostream& os, const ScreenCase& c) { return os << c.name; }

class RootCanvas : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(RootCanvas, TheReferenceFitsTheScreenAndCornersStayAtTheCorners) {
    const ScreenCase& c = GetParam();
    DrawTestWorld w(c.width, c.height);
    Camera& cam = w.AddCamera();
    // An off-centre camera makes sure that the canvas is placed by the camera and not at the
    // world's origin.
    cam.transform().SetPosition({0.5f, -1, -10});  // the canvas follows the camera
    Canvas& canvas = Ui::CreateCanvas(w.scene, "Canvas", 0);
    Image& corner = Ui::CreateImage(canvas.transform(), "TopRight", {20, 10});
    // Anchors and pivot all at the top right with a zero offset put the image's own corner exactly
    // on the canvas's corner.
    Ui::Rect(corner).SetAnchors({1, 1}, {1, 1});
    Ui::Rect(corner).SetPivot({1, 1});
    Ui::Rect(corner).SetAnchoredPosition({0, 0});
    // The canvas is measured after a frame has run, so that it has been fitted to the screen and
    // the camera.
    w.Step();
    EXPECT_NEAR(canvas.scaleFactor(), c.scale, 1e-3f);
    EXPECT_NEAR(canvas.rectTransform()->size().x, c.size.x, 0.01f);
    EXPECT_NEAR(canvas.rectTransform()->size().y, c.size.y, 0.01f);

    Vector2 corners[4];
    Ui::Rect(corner).GetWorldCorners(corners);
    // Corner 2 is the top right and corner 0 the bottom left.
    Vector3 topRight = cam.WorldToScreenPoint(corners[2]);
    EXPECT_NEAR(topRight.x, c.width, 0.01f);
    EXPECT_NEAR(topRight.y, c.height, 0.01f);
    Vector3 bottomLeft = cam.WorldToScreenPoint(corners[0]);
    EXPECT_NEAR(topRight.x - bottomLeft.x, 20 * c.scale, 0.01f) << "20 canvas units wide";
    // The canvas centre is the world point at the middle of the screen.
    Vector3 centre = canvas.transform().position();
    EXPECT_NEAR(centre.x, 0.5f, 1e-4f);
    EXPECT_NEAR(centre.y, -1, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Cases, RootCanvas,
                         ::testing::Values(ScreenCase{"Portrait", 540, 960, 2, {270, 480}},
                                           ScreenCase{"Reference", 270, 480, 1, {270, 480}},
                                           ScreenCase{"Wide", 960, 540, 1.125f, {853.333f, 480}},
                                           ScreenCase{"Tall", 540, 1170, 2, {270, 585}}),
                         [](const auto& info) { return std::string(info.param.name); });

class Layout : public ::testing::Test {
protected:
    // A null parent puts the rectangle at the root of the scene.
    RectTransform& Make(const char* name, Transform* parent) { return Ui::Rect(Ui::CreateObject(scene, name, parent)); }
    Scene scene;
};

TEST_F(Layout, AnchoredPositionsCountFromTheAnchorsInTheParentsRectangle) {
    RectTransform& parent = Make("Parent", nullptr);
    parent.SetSizeDelta({200, 100});
    RectTransform& child = Make("Child", &parent);
    child.SetAnchors({0, 0}, {0, 0});
    child.SetPivot({0, 0});
    child.SetSizeDelta({30, 20});
    child.SetAnchoredPosition({10, 5});
    // The parent's pivot is at its centre, so its bottom-left corner is (-100, -50), and adding
    // (10, 5) gives (-90, -45).
    EXPECT_EQ(child.localPosition(), (Vector3{-90, -45, 0})) << "from the parent's bottom-left corner";
    EXPECT_EQ(child.rect(), (Rect{0, 0, 30, 20}));

    // The parent grows: the child stays at its corner.
    parent.SetSizeDelta({300, 100});
    EXPECT_EQ(child.anchoredPosition(), (Vector2{10, 5}));
    // The corner is now at -150, so the local x becomes -150 + 10 = -140 although the child was
    // not touched.
    EXPECT_EQ(child.localPosition(), (Vector3{-140, -45, 0}));

    // Moving the child moves its anchored position with it.
    child.SetLocalPosition({0, 0, 0});
    // Worked backwards from the corner: 0 - (-150) = 150 and 0 - (-50) = 50.
    EXPECT_EQ(child.anchoredPosition(), (Vector2{150, 50}));
}

TEST_F(Layout, StretchedRectanglesFollowTheParentsSizeAndCarryTheirChildren) {
    RectTransform& parent = Make("Parent", nullptr);
    parent.SetSizeDelta({200, 100});
    RectTransform& panel = Make("Panel", &parent);
    panel.SetAnchors({0, 0}, {1, 1});
    // With anchors spread over the whole parent the delta is added to the parent's size: 200 - 20
    // = 180 and 100 - 20 = 80.
    panel.SetSizeDelta({-20, -20});  // 10 units of margin on each side
    RectTransform& badge = Make("Badge", &panel);
    badge.SetAnchors({1, 1}, {1, 1});
    badge.SetSizeDelta({10, 10});
    badge.SetAnchoredPosition({-5, -5});
    EXPECT_EQ(panel.size(), (Vector2{180, 80}));
    // The panel's top-right corner is at (90, 40), and the offset of (-5, -5) leads to the badge's
    // centre. This needs the panel's stretched size first, so the layout goes from parent to
    // child.
    EXPECT_EQ(badge.position(), (Vector3{85, 35, 0}));

    parent.SetSizeDelta({400, 200});
    EXPECT_EQ(panel.size(), (Vector2{380, 180}));
    EXPECT_EQ(badge.position(), (Vector3{185, 85, 0})) << "still 5 units inside the panel's top-right corner";

    // The anchors still span 400 x 200, so the size is reached through the delta, which has to
    // become (-300, -150).
    panel.SetSize({100, 50});
    EXPECT_EQ(panel.size(), (Vector2{100, 50}));
    EXPECT_EQ(panel.anchorMax(), (Vector2{1, 1})) << "setting the size keeps the anchors";
}

TEST_F(Layout, UnderAPlainTransformTheAnchorsMeetAtItsOrigin) {
    GameObject& plain = scene.CreateObject("Plain");
    plain.transform().SetPosition({3, 4, 0});
    RectTransform& label = Make("Label", &plain.transform());
    // These anchors would stretch the label under a rectangle; under a plain transform they span
    // nothing, and the delta of 100 x 100 is the whole size.
    label.SetAnchors({0, 0}, {1, 1});
    label.SetAnchoredPosition({12.5f, -3.5f});
    EXPECT_EQ(label.localPosition(), (Vector3{12.5f, -3.5f, 0}));
    EXPECT_EQ(label.size(), (Vector2{100, 100})) << "a point has no size to stretch over";

    // Moved under a rectangle, it keeps its place in the world.
    RectTransform& other = Make("Other", nullptr);
    other.SetSizeDelta({50, 50});
    label.SetParent(&other);
    // The world position was (3 + 12.5, 4 - 3.5) before the move, and the anchored position is
    // worked out anew to keep it.
    EXPECT_EQ(label.position(), (Vector3{15.5f, 0.5f, 0}));
    Vector2 a = label.anchoredPosition();
    other.SetSizeDelta({80, 50});
    EXPECT_EQ(label.anchoredPosition(), a);
}

// The builder function runs on the template's root, and the copy must keep the rectangle, the size
// and the text it set up.
TEST(InterfaceTemplates, CopiesHaveARectangleAtTheRootAndLayOutUnderTheirParent) {
    Scene scene;
    RectTransform& parent = Ui::Rect(Ui::CreateObject(scene, "Parent"));
    parent.SetSizeDelta({100, 50});
    Template label = Ui::MakeTemplate("Label", [](GameObject& root) {
        Ui::Rect(root).SetSizeDelta({20, 10});
        root.AddComponent<Text>("Hi");
    });
    GameObject& copy = scene.Instantiate(label, &parent);
    EXPECT_EQ(copy.name(), "Label(Clone)");
    auto* rt = dynamic_cast<RectTransform*>(&copy.transform());
    // Stops the test here, as the lines below use the pointer.
    ASSERT_NE(rt, nullptr);
    rt->SetAnchors({0, 1}, {0, 1});
    rt->SetAnchoredPosition({10, -5});
    // The parent's top-left corner is (-50, 25), and adding (10, -5) gives (-40, 20).
    EXPECT_EQ(rt->position(), (Vector3{-40, 20, 0}));
    EXPECT_EQ(copy.GetComponent<Text>()->text(), "Hi");
}

}  // namespace
