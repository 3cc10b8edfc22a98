// The camera's view of the world: screen-to-world conversion at several screen shapes,
// where the world lands on the screen, and drawing through a low-resolution target with
// and without the palette pass.
#include <gtest/gtest.h>

#include <ostream>

#include <set>

#include "engine/core/GameObject.h"
#include "engine/render/DrawTestWorld.h"
#include "engine/render/Graphics.h"
#include "engine/render/SpriteRenderer.h"

namespace {

using namespace engine;
using testing_support::DrawTestWorld;
using testing_support::Near;
using testing_support::Solid;

// Checks the camera by arithmetic first and by pixels after that. The parameterised cases turn a
// screen point into a world point and back, which pins down the view height of 5.4 units. The
// later tests build a DrawTestWorld, put sprites in its scene and read the picture that Shot
// returns. For the low-resolution tests a camera effect redirects the drawing into a small target
// before the render and copies it to the screen afterwards, so its two callbacks must run in that
// order around the scene's drawing.
struct ScreenCase {
    const char* name;
    int width, height;
    Vector3 cameraAt;
    Vector2 screen;
    Vector2 world;
};

// Printed by its name in test listings.
std::ostream& operator<<(std::ostream& os, const ScreenCase& c) { return os << c.name; }

class ScreenToWorld : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(ScreenToWorld, HeightIsFixedAndWidthFollowsTheAspect) {
    const ScreenCase& c = GetParam();
    DrawTestWorld w(c.width, c.height);
    Camera& cam = w.AddCamera();
    cam.transform().SetPosition(c.cameraAt);
    // The third component is a distance from the camera, not a world z: with the camera at z -10,
    // a distance of 10 gives the plane z = 0.
    Vector3 p = cam.ScreenToWorldPoint({c.screen.x, c.screen.y, 10});
    EXPECT_NEAR(p.x, c.world.x, 1e-4f);
    EXPECT_NEAR(p.y, c.world.y, 1e-4f);
    EXPECT_NEAR(p.z, c.cameraAt.z + 10, 1e-4f) << "z is the distance in front of the camera";
    // The way back must restore the input, distance included; its tolerance in x and y is wider
    // because the results are in pixels, not world units.
    Vector3 back = cam.WorldToScreenPoint(p);
    EXPECT_NEAR(back.x, c.screen.x, 1e-3f);
    EXPECT_NEAR(back.y, c.screen.y, 1e-3f);
    EXPECT_NEAR(back.z, 10, 1e-4f);
}

// Half the view is 2.7 units high whatever the screen, and half its width is 2.7 * width / height:
// 2.7 * 540 / 960 = 1.51875, 2.7 * 960 / 540 = 4.8, and 2.7 * 540 / 1170 = 1.24615. The moved
// camera adds its own position: -2 - 2.7 = -4.7.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScreenToWorld,
    ::testing::Values(ScreenCase{"PortraitCentre", 540, 960, {0, 0, -10}, {270, 480}, {0, 0}},
                      ScreenCase{"PortraitTopRight", 540, 960, {0, 0, -10}, {540, 960}, {1.51875f, 2.7f}},
                      ScreenCase{"PortraitBottomLeft", 540, 960, {0, 0, -10}, {0, 0}, {-1.51875f, -2.7f}},
                      ScreenCase{"WideShowsMoreAtTheSides", 960, 540, {0, 0, -10}, {960, 540}, {4.8f, 2.7f}},
                      ScreenCase{"TallShowsLessAtTheSides", 540, 1170, {0, 0, -10}, {0, 1170}, {-1.24615f, 2.7f}},
                      ScreenCase{"MovedCamera", 540, 960, {1, -2, -10}, {270, 0}, {1, -4.7f}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CameraView, WorldPointsLandWhereTheCameraSaysAndTheMainCameraIsFound) {
    DrawTestWorld w;
    EXPECT_EQ(Camera::main(), nullptr);
    Camera& cam = w.AddCamera(Color(0, 0, 1));
    EXPECT_EQ(Camera::main(), &cam);
    auto& o = w.scene.CreateObject("Dot");
    o.transform().SetPosition({1, 1, 0});
    o.AddComponent<SpriteRenderer>(Sprite::FromPicture(Solid(2, 2, {255, 0, 0, 255}), {0.5f, 0.5f}, 10));
    // On the 90 x 160 screen a unit is 160 / 5.4 = 29.6 pixels, so (1, 1) lands near (74.6,
    // 109.6). The dot is 0.2 units, about 6 pixels, wide, so cutting the fraction off still hits
    // it.
    Vector3 s = cam.WorldToScreenPoint({1, 1, 0});
    Picture shot = w.Shot();
    EXPECT_TRUE(Near(shot.GetPixel(static_cast<int>(s.x), static_cast<int>(s.y)), {255, 0, 0, 255}));
    EXPECT_TRUE(Near(shot.GetPixel(45, 80), {0, 0, 255, 255}));
    cam.transform().SetPosition({1, 1, -10});  // now the dot is in the middle
    EXPECT_TRUE(Near(w.Shot().GetPixel(45, 80), {255, 0, 0, 255}));
}

// Draws the camera's low-resolution target onto the screen, through a palette if given.
class LowResolution : public CameraEffect {
public:
    std::shared_ptr<RenderTexture> target = std::make_shared<RenderTexture>(9, 16);
    std::vector<Color> palette;
    // Holds what the blit returned, so a test can tell a failed copy from a wrong picture.
    bool drew = false;
    void OnPreRender(Camera& cam) override { cam.SetTargetTexture(target); }
    void OnPostRender(Camera& cam) override {
        // The target must be taken off the camera before the blit, since the copy is meant for the
        // screen and not for the target it reads from.
        cam.SetTargetTexture(nullptr);
        drew = palette.empty() ? Graphics::Blit(*target) : Graphics::BlitWithPalette(*target, palette);
    }
};

// Sprites of colours that are not in the palette, one crossing the target's pixel edges.
void AddColourfulWorld(Scene& scene) {
    const Pixel colours[] = {{250, 120, 30, 255}, {40, 200, 190, 255}, {200, 40, 120, 255}};
    for (int i = 0; i < 3; ++i) {
        auto& o = scene.CreateObject("Blob");
        // One target pixel covers 5.4 / 16 = 0.3375 units, and these positions are not multiples
        // of that, so sprite edges fall inside target pixels.
        o.transform().SetPosition({-0.9f + 0.9f * i, 0.37f * i - 0.3f, 0});
        o.AddComponent<SpriteRenderer>(Sprite::FromPicture(Solid(7, 9, colours[i]), {0.5f, 0.5f}, 10));
    }
}

TEST(LowResolutionTarget, TheWorldIsDrawnSmallAndEnlargedWithSharpPixels) {
    DrawTestWorld w;
    Camera& cam = w.AddCamera(Color(0.1f, 0.1f, 0.3f));
    auto& effect = cam.gameObject().AddComponent<LowResolution>();
    AddColourfulWorld(w.scene);
    Picture shot = w.Shot();
    ASSERT_TRUE(effect.drew);
    // 9 x 16 onto 90 x 160: every target pixel is a 10 x 10 block of one colour.
    for (int by = 0; by < 16; ++by)
        for (int bx = 0; bx < 9; ++bx) {
            Pixel first = shot.GetPixel(bx * 10, by * 10);
            for (int y = 0; y < 10; ++y)
                for (int x = 0; x < 10; ++x)
                    ASSERT_EQ(shot.GetPixel(bx * 10 + x, by * 10 + y), first) << bx << "," << by;
        }
    EXPECT_EQ(effect.target->ReadPixels().width(), 9);
    // The same blit succeeded in OnPostRender; here Shot has returned, so it must report false.
    EXPECT_FALSE(Graphics::Blit(*effect.target)) << "outside a frame's drawing there is no screen to draw on";
}

TEST(LowResolutionTarget, ThePalettePassLeavesOnlyPaletteColours) {
    DrawTestWorld w;
    Camera& cam = w.AddCamera(Color(0.1f, 0.1f, 0.3f));
    auto& effect = cam.gameObject().AddComponent<LowResolution>();
    // The white upper row acts as a trap: if it were read, the palette would have more than four
    // entries or white could show up in the shot.
    Picture palettePicture(4, 2, Pixel{255, 255, 255, 255});  // the upper row is not read
    const Pixel palette[] = {{0, 0, 0, 255}, {255, 80, 0, 255}, {0, 180, 200, 255}, {180, 0, 90, 255}};
    for (int x = 0; x < 4; ++x) palettePicture.SetPixel(x, 0, palette[x]);
    effect.palette = Graphics::PaletteOf(palettePicture);
    ASSERT_EQ(effect.palette.size(), 4u);
    AddColourfulWorld(w.scene);
    Picture shot = w.Shot();
    ASSERT_TRUE(effect.drew);
    std::set<std::tuple<int, int, int>> seen;
    // Alpha is left out, so the comparison is about colour alone, and it is exact, without the
    // tolerance of Near.
    for (const Pixel& p : shot.pixels()) seen.insert({p.r, p.g, p.b});
    std::set<std::tuple<int, int, int>> allowed;
    for (const Pixel& p : palette) allowed.insert({p.r, p.g, p.b});
    for (const auto& c : seen)
        EXPECT_TRUE(allowed.count(c)) << std::get<0>(c) << "," << std::get<1>(c) << "," << std::get<2>(c);
    // Guards against a pass that paints everything in one palette colour, which the loop above
    // would accept.
    EXPECT_GE(seen.size(), 3u) << "the background and the blobs map to different colours";
}

TEST(Palette, EachPixelTakesTheNearestColourAndKeepsItsAlpha) {
    Picture p(3, 1);
    p.SetPixel(0, 0, {250, 10, 10, 255});
    p.SetPixel(1, 0, {20, 20, 200, 100});
    p.SetPixel(2, 0, {120, 120, 120, 255});
    // By squared RGB distance the grey (120, 120, 120) is 43200 from black and 47025 from red or
    // blue, so it is a close call that a rougher measure could get wrong.
    Graphics::ApplyPalette(p, {Color(1, 0, 0), Color(0, 0, 1), Color(0, 0, 0)});
    EXPECT_EQ(p.GetPixel(0, 0), (Pixel{255, 0, 0, 255}));
    EXPECT_EQ(p.GetPixel(1, 0), (Pixel{0, 0, 255, 100}));
    EXPECT_EQ(p.GetPixel(2, 0), (Pixel{0, 0, 0, 255})) << "grey is nearer black than red or blue";
    Picture untouched = p;
    // An empty palette offers no nearest colour, so the picture must stay as it was.
    Graphics::ApplyPalette(p, {});
    EXPECT_EQ(p.pixels(), untouched.pixels());
}

TEST(TextureLife, TexturesMadeBeforeAnyRendererDrawAndOutliveTheirRenderer) {
    auto texture = Texture::FromPixels(2, 1, {255, 0, 0, 0, 255, 0}, 3);  // red, green; no renderer yet
    ASSERT_EQ(texture->width(), 2);
    EXPECT_EQ(texture->picture().GetPixel(1, 0), (Pixel{0, 255, 0, 255}));
    // A 3 x 3 picture of three channels needs 27 bytes and gets 3; the result is still a texture,
    // but one with an empty picture.
    EXPECT_TRUE(Texture::FromPixels(3, 3, {1, 2, 3}, 3)->picture().empty()) << "wrong size of data";
    // One pixel at a third of a pixel per unit is 1 / (1 / 3) = 3 units wide, large enough to
    // cover the centre of the screen.
    auto sprite = Sprite::Create(texture, Rect{0, 0, 1, 1}, {0.5f, 0.5f}, 1.0f / 3);  // the red pixel, 3 units wide
    EXPECT_FLOAT_EQ(sprite->size().x, 3);
    for (int round = 0; round < 2; ++round) {
        DrawTestWorld w;  // a fresh renderer each round: the texture uploads again
        w.AddCamera();
        auto& o = w.scene.CreateObject("Red");
        o.AddComponent<SpriteRenderer>(sprite);
        EXPECT_TRUE(Near(w.Shot().GetPixel(45, 80), {255, 0, 0, 255})) << "round " << round;
        Picture green(2, 1, Pixel{0, 255, 0, 255});
        // The sprite is not made again: it must pick up the new pixels through the texture it
        // shares.
        texture->SetPicture(green);
        EXPECT_TRUE(Near(w.Shot().GetPixel(45, 80), {0, 255, 0, 255})) << "new pixels are drawn";
        // Puts red back, since the next round begins by expecting it.
        texture->SetPicture(Picture(2, 1, Pixel{255, 0, 0, 255}));
    }
}

}  // namespace
