/*
 * Checks how a picture becomes a list of palette colours, then follows one burst of particles in a
 * test world from setup to disappearance. The burst test builds a source with a palette and a
 * particle template, steps the world, spawns, inspects the source's children, and steps on until
 * they are gone.
 */
#include <gtest/gtest.h>

#include "engine/physics/Rigidbody2D.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/graphics/CanvasParticle.h"
#include "support/GameTestWorld.h"

namespace floemark {
namespace {

TEST(Palette, OneColourPerColumnOfTheBottomRow) {
    engine::Picture p(4, 2, {9, 9, 9, 255});
    // Red is ten times the column, so colours[3] must have red 30. The other row keeps the fill
    // value 9, which would show if the wrong row were read.
    for (int x = 0; x < 4; ++x) p.SetPixel(x, 0, {static_cast<uint8_t>(x * 10), 0, 0, 255});
    auto colours = ReadPalette(p);
    ASSERT_EQ(colours.size(), 4u);
    EXPECT_EQ(engine::Pixel::FromColor(colours[3]).r, 30);
}

TEST(CanvasParticle, FortySquaresOfPaletteColoursAndSizesEightToThirtyOne) {
    testing_support::GameTestWorld w;
    CanvasParticle* made = nullptr;
    {
        engine::Scene::BuildScope build(w.world.scene);
        auto& canvas = engine::Ui::CreateCanvas(w.world.scene, "Always", 10);
        made = &canvas.gameObject().AddComponent<CanvasParticle>();
        // The fill leaves columns 0 and 2 green and the next line turns column 1 red, so a
        // particle may have only these two colours.
        made->palette = engine::Picture(3, 1, {0, 200, 0, 255});
        made->palette.SetPixel(1, 0, {200, 0, 0, 255});
        made->particle = engine::Ui::MakeTemplate("Particle", [](engine::GameObject& o) {
            o.AddComponent<engine::Image>();
            o.AddComponent<engine::Rigidbody2D>();
            o.AddComponent<UIParticleDestroy>();
        });
    }
    CanvasParticle& source = *made;
    w.Step();
    source.Spawn({0.5f, 0.25f});
    auto particles = source.transform().children();
    ASSERT_EQ(particles.size(), 40u);
    for (engine::Transform* t : particles) {
        auto size = static_cast<engine::RectTransform*>(t)->size();
        EXPECT_EQ(size.x, size.y);
        EXPECT_GE(size.x, 8);
        EXPECT_LE(size.x, 31);
        EXPECT_EQ(size.x, std::floor(size.x));
        auto c = engine::Pixel::FromColor(t->gameObject().GetComponent<engine::Image>()->color());
        EXPECT_TRUE((c == engine::Pixel{0, 200, 0, 255}) || (c == engine::Pixel{200, 0, 0, 255}));
        EXPECT_NEAR(t->position().x, 0.5f, 1e-4);
    }
    w.Step(70);  // each fades out over a second and goes
    EXPECT_TRUE(source.transform().children().empty());
}

}  // namespace
}  // namespace floemark
