// The camera's retro look: the low-resolution picture follows the screen's shape, so a
// square stays square in whole blocks at any window size, and nothing is taken when
// the look is off.
#include <gtest/gtest.h>

#include "assets/GamePalette.h"
#include "engine/core/GameObject.h"
#include "engine/render/DrawTestWorld.h"
#include "engine/render/SpriteRenderer.h"
#include "game/flow/GameRun.h"
#include "game/graphics/PixelPerfect.h"

namespace {

using namespace engine;
using floemark::PixelPerfect;
using testing_support::DrawTestWorld;
using testing_support::Solid;

TEST(PixelPerfect, TargetSizeFollowsTheScreenShapeWhenAsked) {
    PixelPerfect p;
    p.width = 270;
    p.height = 270;
    EXPECT_EQ(p.TargetSize(540, 960), std::make_pair(270, 270)) << "a fixed size by default";
    p.widthFromScreen = true;
    struct Case {
        int w, h, expected;
    } cases[] = {{540, 960, 152}, {1080, 1920, 152}, {1280, 720, 480}, {1, 4000, 1}, {0, 0, 270}};
    for (const Case& c : cases) EXPECT_EQ(p.TargetSize(c.w, c.h), std::make_pair(c.expected, 270)) << c.w << "x" << c.h;
}

// The red square's extent on the screen, in pixels.
std::pair<int, int> RedExtent(const Picture& shot) {
    int minX = shot.width(), maxX = -1, minY = shot.height(), maxY = -1;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            if (Pixel q = shot.GetPixel(x, y); q.r > 200 && q.g < 60) {
                minX = std::min(minX, x), maxX = std::max(maxX, x);
                minY = std::min(minY, y), maxY = std::max(maxY, y);
            }
    return {maxX - minX + 1, maxY - minY + 1};
}

TEST(PixelPerfect, AWideWindowShowsSquareBlocksAndASquareStaysSquare) {
    DrawTestWorld w(160, 90);
    Camera& cam = w.AddCamera();
    auto& look = cam.gameObject().AddComponent<PixelPerfect>();
    look.lowRes = true;
    look.height = 9;
    look.widthFromScreen = true;
    auto& o = w.scene.CreateObject("Square");
    // 1.8 world units of the 5.4 shown: three low-resolution pixels each way.
    o.AddComponent<SpriteRenderer>(Sprite::FromPicture(Solid(18, 18, {255, 0, 0, 255}), {0.5f, 0.5f}, 10));
    o.transform().SetPosition({0.3f, 0.3f, 0});
    w.Step();
    Picture shot = w.Shot();
    ASSERT_TRUE(look.usedTarget());
    auto [wide, high] = RedExtent(shot);
    EXPECT_EQ(wide, 30);
    EXPECT_EQ(high, 30) << "16 x 9 blocks of 10 x 10 pixels on a 160 x 90 screen";
}

TEST(PixelPerfect, BothLooksOffDrawStraightToTheScreen) {
    DrawTestWorld w;
    Camera& cam = w.AddCamera();
    auto& look = cam.gameObject().AddComponent<PixelPerfect>();
    w.Step();
    w.Shot();
    EXPECT_FALSE(look.usedTarget());
    EXPECT_EQ(cam.targetTexture(), nullptr);
}

// The palette pass, when the scene turns it on, keeps the world in the game's own
// colours: the camera reads every colour of the game palette, in order.
TEST(PixelPerfect, TheGamesCameraReadsTheGamePalette) {
    floemark::flowtest::GameRun run(floemark::flowtest::Profile(3));
    run.Frames(2);
    auto* look = Camera::main()->gameObject().GetComponent<PixelPerfect>();
    ASSERT_NE(look, nullptr);
    const std::string_view letters = floemark::GamePalette::Letters();
    ASSERT_EQ(look->colors.size(), letters.size());
    for (size_t i = 0; i < letters.size(); ++i) {
        const Pixel p = floemark::GamePalette::Colour(letters[i]);
        EXPECT_EQ(look->colors[i], Color::Bytes(p.r, p.g, p.b, p.a)) << i;
    }
}

}  // namespace
