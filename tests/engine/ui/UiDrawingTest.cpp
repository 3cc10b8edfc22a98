// What the canvases put on the screen: group opacity, canvas order and nested orders,
// filled and sliced images, masks. A 270 x 480 screen: one canvas unit per pixel.
#include <gtest/gtest.h>

#include <ostream>

#include "engine/render/DrawTestWorld.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Mask.h"
#include "engine/ui/Ui.h"

namespace {

using namespace engine;
using testing_support::DrawTestWorld;
using testing_support::Near;
using testing_support::Solid;

// Pixels as read from the screen. kBlack stands for a place where nothing was drawn.
constexpr Pixel kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255}, kBlack{0, 0, 0, 255};

class UiDrawing : public ::testing::Test {
protected:
    // Holds a camera and no canvas: the tests build their own, as their orders and nesting are
    // what is being tested. The centre of the screen is the pixel (135, 240).
    UiDrawing() : w(270, 480) { w.AddCamera(); }
    DrawTestWorld w;
};

TEST_F(UiDrawing, CanvasGroupsMultiplyTheirAlphaOverEverythingBelow) {
    Canvas& canvas = Ui::CreateCanvas(w.scene, "Canvas", 0);
    // Two groups at 0.5 leave 0.25 of white: 255 * 0.25 is about 64. When the inner group ignores
    // its parents, its own 0.5 remains, about 128. With its own alpha at 0 nothing shows, whatever
    // the parents say.
    canvas.gameObject().AddComponent<CanvasGroup>().SetAlpha(0.5f);
    GameObject& inner = Ui::CreateObject(canvas.transform(), "Inner");
    auto& group = inner.AddComponent<CanvasGroup>();
    group.SetAlpha(0.5f);
    Ui::CreateImage(inner.transform(), "White", {100, 100}, Color::White());
    EXPECT_TRUE(Near(w.Shot().GetPixel(135, 240), {64, 64, 64, 255}));
    group.SetIgnoreParentGroups(true);
    EXPECT_TRUE(Near(w.Shot().GetPixel(135, 240), {128, 128, 128, 255}));
    group.SetAlpha(0);
    EXPECT_TRUE(Near(w.Shot().GetPixel(135, 240), kBlack));
}

TEST_F(UiDrawing, TheInterfaceIsDrawnOverTheWorld) {
    auto& sprite = w.scene.CreateObject("Sprite");
    // The sprite gets a very high sorting layer and the canvas below a very low order. The canvas
    // must still win, so the two numbers are not weighed against each other.
    sprite.AddComponent<SpriteRenderer>(Sprite::FromPicture(Solid(10, 10, kRed), {0.5f, 0.5f}, 1))
        .SetSortingLayer(1000);
    Canvas& canvas = Ui::CreateCanvas(w.scene, "Canvas", -1000);
    // Reaches 10 pixels from the centre, so the probe at y 300 lies outside it and shows the
    // sprite.
    Ui::CreateImage(canvas.transform(), "Green", {20, 20}, Color(0, 1, 0));
    Picture shot = w.Shot();
    EXPECT_TRUE(Near(shot.GetPixel(135, 240), kGreen));
    EXPECT_TRUE(Near(shot.GetPixel(135, 300), kRed));
}

TEST_F(UiDrawing, CanvasesDrawByOrderAndANestedCanvasCanOverrideItsParents) {
    Canvas& low = Ui::CreateCanvas(w.scene, "Low", 1);
    Ui::CreateImage(low.transform(), "Red", {200, 200}, Color(1, 0, 0));
    // A child of the low canvas, yet with an order of its own. The images shrink as the order
    // rises: red reaches 100 pixels from the centre, green 50 and blue 20, so the probes at 0, 30
    // and 80 each meet a different topmost canvas.
    Canvas& window = Ui::CreateCanvas(w.scene, "Window", 3, &low.transform());
    Image& blue = Ui::CreateImage(window.transform(), "Blue", {40, 40}, Color(0, 0, 1));
    Canvas& high = Ui::CreateCanvas(w.scene, "High", 2);
    Ui::CreateImage(high.transform(), "Green", {100, 100}, Color(0, 1, 0));

    Picture shot = w.Shot();
    EXPECT_TRUE(Near(shot.GetPixel(135, 240), kBlue)) << "order 3 over order 2";
    EXPECT_TRUE(Near(shot.GetPixel(135 + 30, 240), kGreen)) << "order 2 over order 1";
    EXPECT_TRUE(Near(shot.GetPixel(135 + 80, 240), kRed));

    window.SetOverrideSorting(false);  // now drawn as part of its parent, at order 1
    EXPECT_TRUE(Near(w.Shot().GetPixel(135, 240), kGreen));
    window.SetOverrideSorting(true);
    // Order 0 is below both other canvases, so an override can also push a nested canvas under its
    // parent. Green stays on top at the centre.
    window.SetSortingOrder(0);
    EXPECT_TRUE(Near(w.Shot().GetPixel(135, 240), kGreen));
    // A canvas group above a nested canvas still counts.
    window.SetSortingOrder(5);
    // At order 5 the blue image would be topmost again. It is hidden because opacity comes down
    // through the hierarchy even where the drawing order does not.
    low.gameObject().AddComponent<CanvasGroup>().SetAlpha(0);
    EXPECT_FALSE(Near(w.Shot().GetPixel(135, 240), kBlue));
    (void)blue;
}

struct FillCase {
    const char* name;
    FillMethod method;
    // Which end the filling starts from: 0 is left or bottom, 1 is right or top, depending on the
    // method.
    int origin;
    float amount;
    // Offsets in pixels from the screen's centre, with y upwards. The bar reaches 50 pixels each
    // way.
    Vector2 filledProbe, emptyProbe;
};

// Printed by its name in test listings.
std::ostream& operator<<(std::ostream& os, const FillCase& c) { return os << c.name; }

class ImageFill : public UiDrawing, public ::testing::WithParamInterface<FillCase> {};

// With the amount 0.3 from the bottom, the filled part is y -50..-20: the probe at -40 is green
// and the one at 0 is empty. With 0.5 from the left it is x -50..0, so -25 is green and 25 is
// empty.
TEST_P(ImageFill, ShowsThePartFromItsOrigin) {
    const FillCase& c = GetParam();
    Canvas& canvas = Ui::CreateCanvas(w.scene, "Canvas", 0);
    Image& bar = Ui::CreateImage(canvas.transform(), "Bar", {100, 100}, Color(0, 1, 0));
    bar.SetType(ImageType::Filled);
    bar.SetFillMethod(c.method);
    bar.SetFillOrigin(c.origin);
    bar.SetFillAmount(c.amount);
    Picture shot = w.Shot();
    EXPECT_TRUE(
        Near(shot.GetPixel(static_cast<int>(135 + c.filledProbe.x), static_cast<int>(240 + c.filledProbe.y)), kGreen));
    EXPECT_TRUE(
        Near(shot.GetPixel(static_cast<int>(135 + c.emptyProbe.x), static_cast<int>(240 + c.emptyProbe.y)), kBlack));
}

// The lambda at the end turns the case name into the test's name, so names must be unique and made
// of letters, digits or underscores, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(Cases, ImageFill,
                         ::testing::Values(FillCase{"FromTheLeft", FillMethod::Horizontal, 0, 0.5f, {-25, 0}, {25, 0}},
                                           FillCase{"FromTheRight", FillMethod::Horizontal, 1, 0.5f, {25, 0}, {-25, 0}},
                                           FillCase{"FromTheBottom", FillMethod::Vertical, 0, 0.3f, {0, -40}, {0, 0}},
                                           FillCase{"FromTheTop", FillMethod::Vertical, 1, 0.3f, {0, 40}, {0, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiDrawing, SlicedImagesKeepTheirBorderUnstretched) {
    // A blue 6 x 6 frame, two pixels thick, around a red 2 x 2 middle.
    Picture frame(6, 6, Pixel{0, 0, 255, 255});
    for (int y = 2; y < 4; ++y)
        for (int x = 2; x < 4; ++x) frame.SetPixel(x, y, kRed);
    Canvas& canvas = Ui::CreateCanvas(w.scene, "Canvas", 0);
    auto sprite =
        Sprite::Create(Texture::FromPicture(frame), Rect{0, 0, 6, 6}, {0.5f, 0.5f}, 100, SpriteBorder{2, 2, 2, 2});
    // Stretched as a whole, the border would become 2/6 of the width, about 33 units, and the
    // probe at -46 would be blue. Sliced, it stays at -50..-48, so -49 is blue and -46 already
    // red. Vertically the top border is 28..30, which holds the probe at 29.
    Image& panel = Ui::CreateImage(canvas.transform(), "Panel", {100, 60}, Color::White(), sprite);
    panel.SetType(ImageType::Sliced);
    Picture shot = w.Shot();
    EXPECT_TRUE(Near(shot.GetPixel(135 - 49, 240), kBlue)) << "the border: two units wide";
    EXPECT_TRUE(Near(shot.GetPixel(135 - 46, 240), kRed)) << "the middle stretches";
    EXPECT_TRUE(Near(shot.GetPixel(135, 240 + 29), kBlue));
    EXPECT_TRUE(Near(shot.GetPixel(135, 240), kRed));
}

TEST_F(UiDrawing, AMaskCutsWhatLiesBelowIt) {
    Canvas& canvas = Ui::CreateCanvas(w.scene, "Canvas", 0);
    Image& window = Ui::CreateImage(canvas.transform(), "Window", {40, 40}, Color(0, 0, 1));
    auto& mask = window.gameObject().AddComponent<Mask>();
    // A child of the masked window and larger than it: the picture reaches 60 pixels from the
    // centre and the mask 20, so the probe at 40 is inside the picture and outside the mask.
    Ui::CreateImage(window.transform(), "Picture", {120, 120}, Color(1, 0, 0));
    Picture shot = w.Shot();
    EXPECT_TRUE(Near(shot.GetPixel(135, 240), kRed));
    EXPECT_TRUE(Near(shot.GetPixel(135 + 40, 240), kBlack)) << "outside the mask";
    mask.SetShowMaskGraphic(false);
    // With the mask off, the same probe at 40 shows the picture again.
    mask.SetEnabled(false);
    EXPECT_TRUE(Near(w.Shot().GetPixel(135 + 40, 240), kRed)) << "a disabled mask cuts nothing";
}

}  // namespace
