// Sprites on the screen: colour and alpha, flips and turns, the drawing order, masks and
// lines, read back from the headless renderer. The 90 x 160 screen shows 5.4 world units
// of height, so one unit is 29.6 pixels and the world's origin is pixel (45, 80).
#include <gtest/gtest.h>

#include <ostream>

#include "engine/core/GameObject.h"
#include "engine/render/DrawTestWorld.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/SpriteRenderer.h"

namespace {

using namespace engine;
using testing_support::DrawTestWorld;
using testing_support::Near;
using testing_support::Solid;

// Draws small scenes of plain coloured squares and compares single pixels, within the tolerance of
// Near, with the colour that should be on top there. Most tests follow one path: make a
// DrawTestWorld, add a camera, add sprites, masks or a line, take a Shot and probe it. The case
// tables vary one rule at a time and give the expected colours, while the single tests change a
// live scene between shots. Probes are placed a few pixels away from shape edges, so that rounding
// at an edge does not decide a result.
constexpr Pixel kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255}, kWhite{255, 255, 255, 255},
    kBlack{0, 0, 0, 255};

// A sprite one world unit square at the origin.
SpriteRenderer& AddSquare(Scene& scene, Pixel colour, const char* name = "Square") {
    // Ten pixels at 10 pixels per unit make one unit, so with a centred pivot the square covers
    // about pixels 30 to 60 across and 65 to 95 up. The component is returned so that callers can
    // chain one more setting.
    auto& o = scene.CreateObject(name);
    return o.AddComponent<SpriteRenderer>(Sprite::FromPicture(Solid(10, 10, colour), {0.5f, 0.5f}, 10));
}

// The picture's colour is multiplied by the tint, channel by channel and alpha included, and the
// result is blended over the background.
struct TintCase {
    const char* name;
    Pixel picture;
    Color tint;
    Color background;
    Pixel expected;
};

// Printed by its name in test listings.
std::ostream& operator<<(std::ostream& os, const TintCase& c) { return os << c.name; }

class SpriteTint : public ::testing::TestWithParam<TintCase> {};

TEST_P(SpriteTint, ColourAndAlphaBlendOverTheBackground) {
    const TintCase& c = GetParam();
    DrawTestWorld w;
    w.AddCamera(c.background);
    AddSquare(w.scene, c.picture).SetColor(c.tint);
    Picture shot = w.Shot();
    EXPECT_TRUE(Near(shot.GetPixel(45, 80), c.expected));
    // Outside the sprite, only the background.
    EXPECT_TRUE(Near(shot.GetPixel(10, 10), Pixel::FromColor(c.background)));
}

// With half alpha, red over blue gives 255 * 0.5 = 127.5 in both channels, written as 128 and 127;
// the tolerance of Near absorbs the rounding. A picture alpha of 128 gives white over black the
// same half strength without any tint.
INSTANTIATE_TEST_SUITE_P(Cases, SpriteTint,
                         ::testing::Values(TintCase{"PictureAsIs", kRed, Color::White(), Color::Black(), kRed},
                                           TintCase{"TintMultiplies", kWhite, Color(0, 1, 0), Color::Black(), kGreen},
                                           TintCase{"HalfAlphaBlends", kWhite, Color(1, 0, 0, 0.5f), Color(0, 0, 1),
                                                    Pixel{128, 0, 127, 255}},
                                           TintCase{"PictureAlphaBlends", Pixel{255, 255, 255, 128}, Color::White(),
                                                    Color::Black(), Pixel{128, 128, 128, 255}},
                                           TintCase{"ClearTintHides", kRed, Color(1, 1, 1, 0), Color(0, 0, 1), kBlue}),
                         [](const auto& info) { return std::string(info.param.name); });

// A 2 x 2 picture, one colour per quarter, probed in each quarter of the drawn square.
struct FlipCase {
    const char* name;
    bool flipX, flipY;
    // In degrees, counter-clockwise: at 90 the top left quarter moves to the bottom left.
    float rotation;
    // Set on the parent, not on the sprite's own object, so a negative value tests a mirror that
    // is inherited.
    Vector3 parentScale;
    // The colours expected on the screen after flips, turn and scale, not the ones in the picture.
    Pixel bottomLeft, bottomRight, topLeft, topRight;
};

// Printed by its name in test listings.
std::ostream& operator<<(std::ostream& os, const FlipCase& c) { return os << c.name; }

class SpriteFlip : public ::testing::TestWithParam<FlipCase> {};

TEST_P(SpriteFlip, QuartersLandWhereTheFlipsAndTurnsPutThem) {
    const FlipCase& c = GetParam();
    DrawTestWorld w;
    w.AddCamera();
    // Row 0 is the bottom row, so red and green are the lower quarters.
    Picture quarters(2, 2);
    quarters.SetPixel(0, 0, kRed);
    quarters.SetPixel(1, 0, kGreen);
    quarters.SetPixel(0, 1, kBlue);
    quarters.SetPixel(1, 1, kWhite);
    auto& parent = w.scene.CreateObject("Parent");
    parent.transform().SetLocalScale(c.parentScale);
    auto& o = w.scene.CreateObject("Quarters", &parent.transform());
    o.transform().SetLocalRotation(c.rotation);
    // Two pixels at 2 pixels per unit make a one-unit square again. Its quarters are 14.8 screen
    // pixels wide with their centres 7.4 from the middle, which is why the probes sit 7 pixels
    // either side of (45, 80).
    auto& sr = o.AddComponent<SpriteRenderer>(Sprite::FromPicture(quarters, {0.5f, 0.5f}, 2));
    sr.SetFlipX(c.flipX);
    sr.SetFlipY(c.flipY);
    Picture shot = w.Shot();
    EXPECT_TRUE(Near(shot.GetPixel(38, 73), c.bottomLeft)) << "bottom left";
    EXPECT_TRUE(Near(shot.GetPixel(52, 73), c.bottomRight)) << "bottom right";
    EXPECT_TRUE(Near(shot.GetPixel(38, 87), c.topLeft)) << "top left";
    EXPECT_TRUE(Near(shot.GetPixel(52, 87), c.topRight)) << "top right";
}

// A flip and a mirrored parent on the same axis cancel out: in the last case flipY and a y scale
// of -1 give the picture as drawn.
INSTANTIATE_TEST_SUITE_P(
    Cases, SpriteFlip,
    ::testing::Values(FlipCase{"AsDrawn", false, false, 0, {1, 1, 1}, kRed, kGreen, kBlue, kWhite},
                      FlipCase{"FlipX", true, false, 0, {1, 1, 1}, kGreen, kRed, kWhite, kBlue},
                      FlipCase{"FlipY", false, true, 0, {1, 1, 1}, kBlue, kWhite, kRed, kGreen},
                      FlipCase{"FlipBoth", true, true, 0, {1, 1, 1}, kWhite, kBlue, kGreen, kRed},
                      FlipCase{"TurnedLeft", false, false, 90, {1, 1, 1}, kBlue, kRed, kWhite, kGreen},
                      FlipCase{"MirroredParent", false, false, 0, {-1, 1, 1}, kGreen, kRed, kWhite, kBlue},
                      FlipCase{"FlipUndoesMirror", false, true, 0, {1, -1, 1}, kRed, kGreen, kBlue, kWhite}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SpriteDrawing, FlipMirrorsAboutThePivot) {
    DrawTestWorld w;
    w.AddCamera();
    auto& sr = AddSquare(w.scene, kRed);
    // With the pivot on its left edge the square covers about pixels 45 to 75.
    sr.SetSprite(Sprite::FromPicture(Solid(10, 10, kRed), {0, 0.5f}, 10));  // hangs to the right of its object
    EXPECT_TRUE(Near(w.Shot().GetPixel(60, 80), kRed));
    // Mirrored about the pivot it covers about 15 to 45. A flip about the picture's own centre
    // would leave it on the right, and both probes below would fail.
    sr.SetFlipX(true);  // now to the left
    Picture shot = w.Shot();
    EXPECT_TRUE(Near(shot.GetPixel(60, 80), kBlack));
    EXPECT_TRUE(Near(shot.GetPixel(30, 80), kRed));
}

// The two squares lie exactly on each other, so the colour at the centre tells which was drawn
// last.
struct OrderCase {
    const char* name;
    int firstLayer, firstOrder, secondLayer, secondOrder;
    Pixel onTop;
};

// Printed by its name in test listings.
std::ostream& operator<<(std::ostream& os, const OrderCase& c) { return os << c.name; }

class DrawingOrder : public ::testing::TestWithParam<OrderCase> {};

TEST_P(DrawingOrder, LayerThenOrderThenCreation) {
    const OrderCase& c = GetParam();
    DrawTestWorld w;
    w.AddCamera();
    // Red is created before green; with equal keys this order alone decides, and the later one
    // covers the earlier.
    auto& first = AddSquare(w.scene, kRed, "First");
    first.SetSortingLayer(c.firstLayer);
    first.SetSortingOrder(c.firstOrder);
    auto& second = AddSquare(w.scene, kGreen, "Second");
    second.SetSortingLayer(c.secondLayer);
    second.SetSortingOrder(c.secondOrder);
    EXPECT_TRUE(Near(w.Shot().GetPixel(45, 80), c.onTop));
}

// In the third case layer 1 with order 0 covers layer 0 with order 50, so order counts only
// between sprites of the same layer. The last case does the same with a negative layer.
INSTANTIATE_TEST_SUITE_P(Cases, DrawingOrder,
                         ::testing::Values(OrderCase{"SameKeysNewerOnTop", 0, 0, 0, 0, kGreen},
                                           OrderCase{"HigherOrderOnTop", 0, 1, 0, 0, kRed},
                                           OrderCase{"LayerBeatsOrder", 1, 0, 0, 50, kRed},
                                           OrderCase{"LowerLayerBelow", 0, 0, -1, 9, kRed}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DrawingOrder, ASortingGroupSortsAsOnePiece) {
    DrawTestWorld w;
    w.AddCamera();
    auto& group = w.scene.CreateObject("Group");
    auto& g = group.AddComponent<SortingGroup>();
    // The group competes with the green square as 5 against 3.
    g.SetSortingOrder(5);
    auto& inside = w.scene.CreateObject("Inside", &group.transform());
    inside.AddComponent<SpriteRenderer>(Sprite::FromPicture(Solid(10, 10, kRed), {0.5f, 0.5f}, 10))
        .SetSortingOrder(-100);
    AddSquare(w.scene, kGreen, "Outside").SetSortingOrder(3);
    EXPECT_TRUE(Near(w.Shot().GetPixel(45, 80), kRed)) << "the group's order 5 counts, not the sprite's -100";
    // Without the group the sprite's own -100 is compared with 3, so green covers it.
    g.SetEnabled(false);
    EXPECT_TRUE(Near(w.Shot().GetPixel(45, 80), kGreen));
}

// A red square, and a disc mask half as wide at its centre.
struct MaskCase {
    const char* name;
    SpriteMaskInteraction interaction;
    // Puts a SortingGroup on the mask's parent while the square stays outside that group.
    bool maskInOtherGroup;
    // Expected colours where the mask covers the square, and on the square beyond the mask.
    Pixel centre, nearEdge;
};

// Printed by its name in test listings.
std::ostream& operator<<(std::ostream& os, const MaskCase& c) { return os << c.name; }

class Masking : public ::testing::TestWithParam<MaskCase> {};

TEST_P(Masking, SpritesShowInsideOrOutsideTheMaskShape) {
    const MaskCase& c = GetParam();
    DrawTestWorld w;
    w.AddCamera();
    AddSquare(w.scene, kRed).SetMaskInteraction(c.interaction);
    Picture disc(10, 10);
    // The disc has its centre at (4.5, 4.5) and a radius of 5. Pixel (0, 0) is at squared distance
    // 40.5 and stays unset, while (0, 3) is at 22.5 and is filled.
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            if ((x - 4.5f) * (x - 4.5f) + (y - 4.5f) * (y - 4.5f) <= 25) disc.SetPixel(x, y, kWhite);
    auto& holder = w.scene.CreateObject("MaskHolder");
    // A group limits its mask to the sprites within it. The square then has no mask to be inside
    // of, so it vanishes completely instead of showing unmasked.
    if (c.maskInOtherGroup) holder.AddComponent<SortingGroup>();
    auto& m = w.scene.CreateObject("Mask", &holder.transform());
    m.AddComponent<SpriteMask>(Sprite::FromPicture(disc, {0.5f, 0.5f}, 20));  // 0.5 units wide
    Picture shot = w.Shot();
    EXPECT_TRUE(Near(shot.GetPixel(45, 80), c.centre)) << "centre";
    // 0.4 units out along the diagonal: inside the square, outside the disc.
    EXPECT_TRUE(Near(shot.GetPixel(53, 88), c.nearEdge)) << "corner of the square";
    // The mask is never drawn itself.
    EXPECT_TRUE(Near(shot.GetPixel(10, 10), kBlack));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Masking,
    ::testing::Values(MaskCase{"Inside", SpriteMaskInteraction::VisibleInsideMask, false, kRed, kBlack},
                      MaskCase{"Outside", SpriteMaskInteraction::VisibleOutsideMask, false, kBlack, kRed},
                      MaskCase{"NotMasked", SpriteMaskInteraction::None, false, kRed, kRed},
                      MaskCase{"MaskOfAnotherGroupDoesNotReach", SpriteMaskInteraction::VisibleInsideMask, true, kBlack,
                               kBlack}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SpriteDrawing, MaskedSpritesKeepTheirTintAndTheDrawingOrder) {
    DrawTestWorld w;
    w.AddCamera();
    auto& masked = AddSquare(w.scene, kWhite, "Masked");
    masked.SetMaskInteraction(SpriteMaskInteraction::VisibleInsideMask);
    masked.SetColor(Color(0, 0, 1, 0.5f));
    // Needed because the red square is created later and would cover this one if their orders were
    // equal.
    masked.SetSortingOrder(1);
    AddSquare(w.scene, kRed, "Below");
    auto& m = w.scene.CreateObject("Mask");
    m.AddComponent<SpriteMask>(Sprite::FromPicture(Solid(10, 10, kWhite), {0.5f, 0.5f}, 20));
    Picture shot = w.Shot();
    EXPECT_TRUE(Near(shot.GetPixel(45, 80), Pixel{127, 0, 128, 255})) << "half blue over red";
    // The probe is 11 pixels from the centre on both axes: beyond the mask's half width of 7.4 and
    // within the square's 14.8.
    EXPECT_TRUE(Near(shot.GetPixel(56, 91), kRed)) << "outside the mask the red below shows";
}

TEST(SpriteDrawing, AMaskedSpriteIsCutOnceWhileItAndItsMaskMoveTogether) {
    DrawTestWorld w;
    w.AddCamera();
    auto& masked = AddSquare(w.scene, kRed, "Masked");
    masked.SetMaskInteraction(SpriteMaskInteraction::VisibleInsideMask);
    // As a child of the sprite, the mask moves along with it and their relative position stays the
    // same.
    auto& m = w.scene.CreateObject("Mask", &masked.transform());
    m.AddComponent<SpriteMask>(Sprite::FromPicture(Solid(10, 10, kWhite), {0.5f, 0.5f}, 20));
    RenderDevice& device = w.renderer->device();
    // The device's count is read as a baseline, so the checks below look at the difference only.
    const uint64_t before = device.maskedPicturesMade();
    for (int i = 0; i < 5; ++i) {
        // Moving by a few pixels a frame, the centre stays inside the mask.
        masked.transform().SetPosition({0.013f * static_cast<float>(i), 0.02f * static_cast<float>(i), 0});
        // By the last step the sprite has moved about 1.5 pixels across and 2.4 up, well within
        // the mask's half width of 7.4 pixels.
        EXPECT_TRUE(Near(w.Shot().GetPixel(45, 80), kRed)) << i;
    }
    EXPECT_EQ(device.maskedPicturesMade() - before, 1u) << "cut once, then drawn by the renderer";
    // A shift of 0.2 units, about 6 pixels, changes which part of the sprite is covered, so the
    // earlier cut no longer fits. Two shots follow to show that the new cut is made in the first
    // and reused in the second.
    m.transform().SetLocalPosition({0.2f, 0, 0});
    w.Shot();
    w.Shot();
    EXPECT_EQ(device.maskedPicturesMade() - before, 2u) << "cut again where the mask moved over it";
}

TEST(SpriteDrawing, LineRunsBetweenItsTwoPointsWithItsWidth) {
    DrawTestWorld w;
    w.AddCamera();
    auto& o = w.scene.CreateObject("Tether");
    auto& line = o.AddComponent<LineRenderer>();
    // The ends at -1 and 1 land near pixels 15 and 75, and a width of 0.2 units puts the edges
    // about 3 pixels above and below row 80. The probes at x = 10 and y = 88 are therefore just
    // outside.
    line.SetPosition(0, {-1, 0, 0});
    line.SetPosition(1, {1, 0, 0});
    line.SetWidth(0.2f);  // 6 pixels
    line.SetColor(Color(1, 1, 0));
    Picture shot = w.Shot();
    for (int x : {20, 45, 70}) EXPECT_TRUE(Near(shot.GetPixel(x, 80), Pixel{255, 255, 0, 255})) << x;
    EXPECT_TRUE(Near(shot.GetPixel(45, 88), kBlack)) << "beside the line";
    EXPECT_TRUE(Near(shot.GetPixel(10, 80), kBlack)) << "beyond its end";
}

TEST(SpriteDrawing, InactiveDisabledAndDestroyedSpritesAreNotDrawn) {
    DrawTestWorld w;
    w.AddCamera(Color(0, 0, 1));
    auto& sr = AddSquare(w.scene, kRed);
    sr.gameObject().SetActive(false);
    EXPECT_TRUE(Near(w.Shot().GetPixel(45, 80), kBlue));
    // Switched back on before the component is disabled, so that each switch is tested alone.
    sr.gameObject().SetActive(true);
    sr.SetEnabled(false);
    EXPECT_TRUE(Near(w.Shot().GetPixel(45, 80), kBlue));
    sr.SetEnabled(true);
    // Shows that the sprite is drawable again; otherwise the blue expected after the destruction
    // would prove nothing.
    EXPECT_TRUE(Near(w.Shot().GetPixel(45, 80), kRed));
    // No frame is stepped between this call and the shot, so the renderer itself has to leave out
    // an object that is marked for destruction.
    w.scene.Destroy(&sr.gameObject());
    EXPECT_TRUE(Near(w.Shot().GetPixel(45, 80), kBlue)) << "destroyed this frame: already gone from the picture";
}

}  // namespace
