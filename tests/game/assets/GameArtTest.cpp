// The picture catalogue: every picture really drawn (no fallback for a broken pixel map,
// nothing off the palette), the palettes the planet and palette passes read, asteroid
// colliders and masses the physics can use, colour-blind markers that differ in shape,
// and sizes the scene's placement rules rely on.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>

#include "assets/ArtTools.h"
#include "assets/GameArt.h"
#include "assets/GamePalette.h"

using namespace floemark;
using engine::Picture;
using engine::Pixel;

namespace {

class GameArtTest : public ::testing::Test {
protected:
    static const GameArt& art() { return GameArt::Get(); }
};

bool SameAlpha(const Picture& a, const Picture& b) {
    if (a.width() != b.width() || a.height() != b.height()) return false;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if ((a.GetPixel(x, y).a > 0) != (b.GetPixel(x, y).a > 0)) return false;
    return true;
}

}  // namespace

TEST_F(GameArtTest, EveryPictureIsDrawnInThePalette) {
    std::set<uint32_t> palette;
    for (char letter : GamePalette::Letters()) {
        Pixel p = GamePalette::Colour(letter);
        palette.insert(static_cast<uint32_t>(p.r) << 16 | static_cast<uint32_t>(p.g) << 8 | p.b);
    }
    ASSERT_EQ(palette.size(), GamePalette::Letters().size()) << "two palette letters share a colour";
    std::set<std::string> names;
    const auto all = art().All();
    EXPECT_GT(all.size(), 150u);
    for (const Art* a : all) {
        SCOPED_TRACE(a->name);
        EXPECT_FALSE(a->name.empty());
        EXPECT_TRUE(names.insert(a->name).second) << "two pictures share a name";
        const Picture& p = a->picture;
        ASSERT_FALSE(p.empty());
        EXPECT_FALSE(p.width() == 2 && p.height() == 2) << "the fallback of a faulty pixel map";
        int visible = 0, offPalette = 0;
        for (const Pixel& px : p.pixels()) {
            if (px.a == 0) continue;
            ++visible;
            if (!palette.count(static_cast<uint32_t>(px.r) << 16 | static_cast<uint32_t>(px.g) << 8 | px.b))
                ++offPalette;
        }
        EXPECT_GT(visible, 0);
        EXPECT_EQ(offPalette, 0) << "colours outside the game palette (magenta marks a missing letter)";
        EXPECT_GT(a->pixelsPerUnit, 0);
        EXPECT_TRUE(a->pivot.x >= 0 && a->pivot.x <= 1 && a->pivot.y >= 0 && a->pivot.y <= 1);
        EXPECT_LT(a->border.left + a->border.right, p.width());
        EXPECT_LT(a->border.bottom + a->border.top, p.height());
    }
    EXPECT_EQ(&GameArt::Get(), &art()) << "the catalogue is built once";
}

TEST_F(GameArtTest, PalettesHaveTheRowsAndColumnsTheirReadersNeed) {
    const Picture& planets = art().PlanetPalette().picture;
    EXPECT_GE(planets.width(), 7);
    EXPECT_GE(planets.height(), 21);
    for (const Pixel& px : planets.pixels()) EXPECT_EQ(px.a, 255);
    // The game palette's bottom row holds every palette colour, in order.
    const Picture& game = art().GamePalette().picture;
    ASSERT_EQ(game.width(), static_cast<int>(GamePalette::Letters().size()));
    for (int i = 0; i < game.width(); ++i)
        EXPECT_EQ(game.GetPixel(i, 0), GamePalette::Colour(GamePalette::Letters()[static_cast<size_t>(i)])) << i;
    EXPECT_GE(art().ParticlePalette().picture.width(), 8);
}

TEST_F(GameArtTest, AsteroidListsMatchIndexForIndexWithCollidersThatFit) {
    ASSERT_GE(art().AsteroidCount(), 15);
    int heavy = 0;
    for (int i = 0; i < art().AsteroidCount(); ++i) {
        SCOPED_TRACE("asteroid " + std::to_string(i));
        const AsteroidArt& plain = art().Asteroid(AsteroidKind::Plain, i);
        for (AsteroidKind kind : {AsteroidKind::Magma, AsteroidKind::Ice}) {
            const AsteroidArt& other = art().Asteroid(kind, i);
            EXPECT_TRUE(SameAlpha(plain.picture.picture, other.picture.picture)) << "not the same rock";
            EXPECT_EQ(plain.mass, other.mass);
            EXPECT_EQ(plain.force, other.force);
            ASSERT_EQ(plain.outline.size(), other.outline.size());
            for (size_t k = 0; k < plain.outline.size(); ++k) EXPECT_EQ(plain.outline[k], other.outline[k]);
        }
        const auto& outline = plain.outline;
        EXPECT_GE(outline.size(), 3u);
        EXPECT_LE(outline.size(), 8u);
        EXPECT_TRUE(ArtTools::IsConvex(outline));
        const Art& a = plain.picture;
        const engine::Vector2 half = a.size() * 0.5f;
        for (engine::Vector2 v : outline) {
            EXPECT_LE(std::fabs(v.x), half.x);
            EXPECT_LE(std::fabs(v.y), half.y);
            // Each corner lies on the drawn rock, not in the clear around it.
            const int px = static_cast<int>((v.x + half.x) * a.pixelsPerUnit);
            const int py = static_cast<int>((v.y + half.y) * a.pixelsPerUnit);
            EXPECT_GT(a.picture.GetPixel(px, py).a, 0) << v.x << ", " << v.y;
        }
        const float diameter = a.size().x;
        EXPECT_GE(diameter, 0.2f);
        EXPECT_LE(diameter, 0.9f);
        heavy += plain.mass > 80 ? 1 : 0;
        // Launched over one 0.02 s step at flight speeds 4 to 8, it crosses the 5.4-unit
        // field in a few seconds.
        for (float speed : {4.0f, 8.0f}) {
            const float seconds = 5.4f / (plain.force * speed * 0.02f);
            EXPECT_GT(seconds, 1.0f) << speed;
            EXPECT_LT(seconds, 6.0f) << speed;
        }
        EXPECT_FALSE(plain.glow.picture.empty());
    }
    EXPECT_GE(heavy, 2) << "big hits need rocks over 80";
    EXPECT_LT(heavy, art().AsteroidCount());
}

TEST_F(GameArtTest, ColourBlindMarkersDifferInShapeNotOnlyColour) {
    for (bool world : {true, false}) {
        SCOPED_TRACE(world ? "world gems" : "requirement icons");
        auto pick = [&](int i) -> const Picture& {
            return world ? art().Gem(static_cast<GemColour>(i), true).picture : art().RequirementIcon(i, true).picture;
        };
        for (int a = 0; a < 3; ++a)
            for (int b = a + 1; b < 3; ++b) EXPECT_FALSE(SameAlpha(pick(a), pick(b))) << a << " and " << b;
    }
}

TEST_F(GameArtTest, SizesThePlacementRulesRelyOn) {
    // The station must leave the view both parked at (0, +height) and at (0, -height).
    const Art& station = art().Station();
    EXPECT_EQ(station.pivot, (engine::Vector2{0.5f, 0.5f}));
    EXPECT_GE(station.size().y * 0.5f, 2.7f);
    // The planet generator's scale factors expect these sizes in world units.
    EXPECT_FLOAT_EQ(art().PlanetMask().size().x, 5.0f);
    EXPECT_FLOAT_EQ(art().PlanetShadow().size().x, 2.5f);
    EXPECT_FLOAT_EQ(art().PlanetLight().size().x, 2.5f);
    // Star tiles are laid 4.8 units apart and span a wide screen.
    for (int i = 0; i < art().StarTileCount(); ++i) {
        EXPECT_GE(art().StarTile(i).size().y, 4.8f);
        EXPECT_GE(art().StarTile(i).size().x, 9.6f);
    }
    EXPECT_GE(art().StarTileCount(), 3);
    // Each loading door covers half the canvas.
    for (const Art* door : {&art().Interface().doorTop, &art().Interface().doorBottom}) {
        EXPECT_EQ(door->picture.width(), 270);
        EXPECT_EQ(door->picture.height(), 240);
    }
    // Ships about 0.4 to 0.5 units wide, each with a nozzle for its flame; the flame grows from its base.
    for (int i = 0; i < GameArt::kShips; ++i) {
        EXPECT_GE(art().Ship(i).size().x, 0.38f) << i;
        EXPECT_LE(art().Ship(i).size().x, 0.56f) << i;
        EXPECT_FALSE(art().ShipNozzles(i).empty()) << i;
    }
    EXPECT_EQ(art().EngineFlame().pivot.y, 0.0f);
    EXPECT_EQ(art().Icons().appIcon.picture.width(), 128);
    EXPECT_EQ(art().Icons().ranks.size(), 13u);
}

TEST_F(GameArtTest, TheLessonsTargetsAreTheWhiteAndRedItsWordsName) {
    // "Collect all the white and red targets": the ships' targets white, the ice's red.
    auto white = [](Pixel p) { return p.r > 200 && p.g > 200 && p.b > 200; };
    auto red = [](Pixel p) { return p.r > 150 && p.g < 100 && p.b < 100; };
    struct Case {
        const Art& art;
        std::function<bool(Pixel)> colour;
    };
    for (const Case& c : {Case{art().Target(), white}, Case{art().TargetIce(), red}}) {
        SCOPED_TRACE(c.art.name);
        int solid = 0, ofItsColour = 0;
        for (const Pixel& px : c.art.picture.pixels()) {
            if (px.a < 255 || px.r + px.g + px.b < 120) continue;  // the faint fill, the dark outline
            ++solid;
            if (c.colour(px)) ++ofItsColour;
        }
        ASSERT_GT(solid, 0);
        EXPECT_GT(ofItsColour * 10, solid * 8) << ofItsColour << " of " << solid;
    }
}
