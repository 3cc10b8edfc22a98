// A debugging aid, not a check: saves contact sheets of every picture as PNG files, each
// picture enlarged with point sampling over a dark checkerboard (so translucency shows),
// asteroids with their halo behind and their collider drawn on top. Run it by hand:
//
//     FLOEMARK_SHEETS=/tmp/sheets build/debug/bin/game_tests
//         --gtest_also_run_disabled_tests --gtest_filter='*ContactSheet*'
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "assets/GameArt.h"
#include "engine/art/PictureDraw.h"
#include "game/graphics/PlanetRecipe.h"

using namespace floemark;
using engine::Picture;
using engine::Pixel;

namespace {

struct Placed {
    Picture picture;  // already enlarged
};

// Enlarges by a whole factor. Integer division gives each source pixel a square block: at factor
// 3, output columns 6, 7 and 8 all read source column 2. The factor must be at least 1, which
// FactorFor guarantees.
Picture Scaled(const Picture& p, int factor) {
    Picture out(p.width() * factor, p.height() * factor);
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x) out.SetPixel(x, y, p.GetPixel(x / factor, y / factor));
    return out;
}

// The largest whole factor up to `wanted` that keeps the width within `widest`, but not less than
// 1. With 2 and 1400, a picture 700 wide is doubled, one 701 wide stays as it is, and one 1500
// wide also gets 1 and so remains wider than the limit. Height is not considered, and an empty
// picture does not cause a division by zero.
int FactorFor(const Picture& p, int wanted, int widest) {
    return std::max(1, std::min(wanted, widest / std::max(1, p.width())));
}

// Works in two passes: the first gives each picture its place, row by row, and so finds the
// sheet's height; the second draws. The places in `at` match `items` by index.
void Save(const std::vector<Picture>& items, const std::string& path, int sheetWidth) {
    const int gap = 8;
    int x = gap, y = gap, rowH = 0;
    std::vector<std::pair<int, int>> at;
    for (const Picture& p : items) {
        // On a sheet 640 wide, pictures 300 wide land at x 8 and 316. The third would start at
        // 624, so it opens a new row. The second condition lets a row take its first picture
        // whatever its width, so no empty row arises.
        if (x + p.width() + gap > sheetWidth && x > gap) {
            x = gap;
            y += rowH + gap;
            rowH = 0;
        }
        at.push_back({x, y});
        x += p.width() + gap;
        rowH = std::max(rowH, p.height());
    }
    // The loop adds a row's height when the next row begins, so the last row is added here.
    const int height = y + rowH + gap;
    // SDL_PIXELFORMAT_RGBA32 means the bytes r, g, b, a in memory order on any machine, which lets
    // the code below write single bytes.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, sheetWidth, height, 32, SDL_PIXELFORMAT_RGBA32);
    // An ASSERT returns from the function it stands in, so Save has to return void. The calling
    // test goes on to its next sheet.
    ASSERT_NE(s, nullptr);
    auto* px = static_cast<uint8_t*>(s->pixels);
    for (int yy = 0; yy < height; ++yy)
        for (int xx = 0; xx < sheetWidth; ++xx) {
            // Rows are pitch bytes apart, which may be more than four times the width.
            uint8_t* d = px + yy * s->pitch + xx * 4;
            const bool check = ((xx / 8) + (yy / 8)) % 2 == 0;
            d[0] = check ? 24 : 34;
            d[1] = check ? 26 : 36;
            d[2] = check ? 40 : 52;
            d[3] = 255;
        }
    for (size_t i = 0; i < items.size(); ++i) {
        const Picture& p = items[i];
        for (int yy = 0; yy < p.height(); ++yy)
            for (int xx = 0; xx < p.width(); ++xx) {
                const Pixel c = p.GetPixel(xx, p.height() - 1 - yy);  // row 0 is the bottom
                uint8_t* d = px + (at[i].second + yy) * s->pitch + (at[i].first + xx) * 4;
                const float a = c.a / 255.0f;
                // Three channels are blended and the fourth is left at 255, so the sheet stays
                // opaque and the checkerboard shows through translucent parts.
                d[0] = static_cast<uint8_t>(d[0] * (1 - a) + c.r * a);
                d[1] = static_cast<uint8_t>(d[1] * (1 - a) + c.g * a);
                d[2] = static_cast<uint8_t>(d[2] * (1 - a) + c.b * a);
            }
    }
    // EXPECT rather than ASSERT, so that a failed save still reaches the line that frees the
    // surface.
    EXPECT_EQ(IMG_SavePNG(s, path.c_str()), 0) << IMG_GetError();
    SDL_FreeSurface(s);
}

// The rock over its halo, with its collider in red.
Picture AsteroidTile(const AsteroidArt& a) {
    const Picture& g = a.glow.picture;
    // The tile starts as a copy of the halo and takes its size; the rock is stamped on its middle.
    Picture tile = g;
    const Picture& r = a.picture.picture;
    engine::PictureDraw::Stamp(tile, r, (g.width() - r.width()) / 2, (g.height() - r.height()) / 2);
    const float cx = tile.width() * 0.5f, cy = tile.height() * 0.5f;
    for (size_t i = 0; i < a.outline.size(); ++i) {
        // The modulo joins the last point to the first, which closes the outline. Points are in
        // world units from the centre, at 100 pixels a unit: an x of 0.5 is drawn 50 pixels right
        // of the middle. An empty outline draws nothing.
        const auto p0 = a.outline[i], p1 = a.outline[(i + 1) % a.outline.size()];
        engine::PictureDraw::Line(tile, static_cast<int>(cx + p0.x * 100), static_cast<int>(cy + p0.y * 100),
                                  static_cast<int>(cx + p1.x * 100), static_cast<int>(cy + p1.y * 100),
                                  Pixel{255, 40, 40, 255});
    }
    return tile;
}

// Blends `top` over `under` by top's alpha and keeps under's alpha. For example, 200 at alpha 128
// over 100 gives 150. A transparent pixel thus stays transparent whatever is laid on it, so the
// targets have to be opaque where the result should show.
Pixel Over(Pixel under, Pixel top) {
    const float a = top.a / 255.0f;
    auto mix = [a](uint8_t u, uint8_t t) { return static_cast<uint8_t>(u * (1 - a) + t * a); };
    return {mix(under.r, top.r), mix(under.g, top.g), mix(under.b, top.b), under.a};
}

// A generated planet with the mask, shadow and light laid over it by the generator's
// scale rules, each overlay sampled where it lands on the planet's pixels.
Picture LitPlanet(const GameArt& art, int seed) {
    const floemark::PlanetRecipe r = floemark::PlanetRecipe::Make(seed, art.PlanetPalette().picture, false);
    // The width serves for both axes, so the planet's picture is taken to be square.
    const int w = r.picture.width();
    Picture out(w, w);
    const Picture& mask = art.PlanetMask().picture;
    const Picture& shadow = art.PlanetShadow().picture;
    const Picture& light = art.PlanetLight().picture;
    for (int y = 0; y < w; ++y)
        for (int x = 0; x < w; ++x) {
            // Measured at pixel centres, which keeps u and v strictly inside 0..1.
            const float u = (x + 0.5f) / w, v = (y + 0.5f) / w;  // 0..1 over the planet
            // The mask is laid at 0.97 of the planet's size around the same centre, and dividing
            // by 0.97 maps a planet point back into it. The mask's edges fall at u 0.015 and
            // 0.985. Where it is transparent the planet is cut away.
            const float mu = (u - 0.5f) / 0.97f + 0.5f, mv = (v - 0.5f) / 0.97f + 0.5f;
            if (mask.GetPixel(static_cast<int>(mu * mask.width()), static_cast<int>(mv * mask.height())).a == 0)
                continue;
            Pixel c = r.picture.GetPixel(x, y);
            // A sun planet is not shaded. For the others the order matters: the shadow goes on
            // first and the light over it.
            if (!r.sunPlanet) {
                Pixel sh = shadow.GetPixel(static_cast<int>(u * shadow.width()), static_cast<int>(v * shadow.height()));
                sh.a = static_cast<uint8_t>(sh.a * r.overlayAlpha);
                c = Over(c, sh);
                // The light is twice the planet's size and centred on its upper right corner. u
                // from 0 to 1 becomes lu from 0 to 0.5, so the planet receives the lower left
                // quarter of the light picture.
                const float lu = (u - 1.0f) / 2 + 0.5f, lv = (v - 1.0f) / 2 + 0.5f;
                c = Over(c,
                         light.GetPixel(static_cast<int>(lu * light.width()), static_cast<int>(lv * light.height())));
            }
            out.SetPixel(x, y, c);
        }
    return out;
}

// Lays a picture over `dst` with its pivot at point (x, y) of a view whose origin is at
// pixel (ox, oy), `unit` pixels a unit (100 in the world, 1 on the canvas).
void Put(Picture& dst, const Art& art, float x, float y, float ox, float oy, float scale = 1, float alpha = 1,
         float unit = 100) {
    const Picture& p = art.picture;
    // Output pixels per picture pixel. A picture of 100 pixels a unit in the world, or of 1 on the
    // canvas, gives 1 at normal scale.
    const float k = unit / art.pixelsPerUnit * scale;
    const int w = static_cast<int>(p.width() * k), h = static_cast<int>(p.height() * k);
    // The pivot's share of the drawn size is taken off, so the pivot lands on the point. A picture
    // 50 wide with its pivot at 0.5, put at x -1 with ox 152, starts at 152 - 100 - 25 = 27.
    const int left = static_cast<int>(ox + x * unit - art.pivot.x * w),
              bottom = static_cast<int>(oy + y * unit - art.pivot.y * h);
    for (int yy = 0; yy < h; ++yy)
        for (int xx = 0; xx < w; ++xx) {
            // Dividing by k leads from the output back to the source pixel. As w was rounded down,
            // the result stays within the picture.
            Pixel c = p.GetPixel(static_cast<int>(xx / k), static_cast<int>(yy / k));
            c.a = static_cast<uint8_t>(c.a * alpha);
            if (c.a) dst.SetPixel(left + xx, bottom + yy, Over(dst.GetPixel(left + xx, bottom + yy), c));
        }
}

// A nine-slice interface picture stretched to w x h at (x, y), canvas units.
void Slice(Picture& dst, const Art& art, int x, int y, int w, int h) {
    const Picture& p = art.picture;
    const ArtBorder b = art.border;
    // Maps an output position to a source position along one axis. The borders are copied one to
    // one from their own end and the middle is stretched. With size 80, borders of 4 and a source
    // of 16, 2 stays 2, 78 becomes 14 and 40 becomes 4 + 36 * 8 / 72 = 8.
    auto map = [](int v, int size, int lo, int hi, int src) {
        if (v < lo) return v;
        if (v >= size - hi) return src - (size - v);
        return lo + (v - lo) * (src - lo - hi) / std::max(1, size - lo - hi);
    };
    for (int yy = 0; yy < h; ++yy)
        for (int xx = 0; xx < w; ++xx) {
            Pixel c = p.GetPixel(map(xx, w, b.left, b.right, p.width()), map(yy, h, b.bottom, b.top, p.height()));
            if (c.a) dst.SetPixel(x + xx, y + yy, Over(dst.GetPixel(x + xx, y + yy), c));
        }
}

}  // namespace

// The flight scene and a window as a player would see them, to judge the pictures together.
TEST(GameArtDebug, DISABLED_SceneMockup) {
    const char* dir = std::getenv("FLOEMARK_SHEETS");
    const std::string out = dir ? dir : "/tmp";
    const auto art = GameArt::Build();
    // The world: 3.04 x 5.4 units at 100 pixels a unit, the origin in the middle.
    Picture world(304, 540, Pixel{11, 14, 31, 255});
    const float ox = 152, oy = 270;
    // Later calls paint over earlier ones, so the order below is the depth order, from the stars
    // to the rig.
    Put(world, art->StarTile(0), 0, 0, ox, oy);
    Picture planet = LitPlanet(*art, 512);
    // Put takes an Art, so the generated planet is wrapped in one; the fields not given here keep
    // their defaults.
    Art planetArt{"planet", planet};
    Put(world, planetArt, 0.9f, 1.6f, ox, oy);
    Put(world, art->Station(), 0, -1.6f, ox, oy);
    for (auto [i, x, y] : {std::tuple{3, -0.9f, -2.0f}, {9, 0.8f, -1.3f}, {13, -0.4f, 1.9f}, {1, 1.1f, 0.6f}}) {
        const AsteroidArt& a = art->Asteroid(AsteroidKind::Magma, i);
        // The halo goes first so that the rock lies on top of it.
        Put(world, a.glow, x, y, ox, oy);
        Put(world, a.picture, x, y, ox, oy);
    }
    Put(world, art->Gem(GemColour::Blue, false), -0.5f, -0.9f, ox, oy);
    Put(world, art->GemSparkle(), -0.43f, -0.83f, ox, oy);
    Put(world, art->Gem(GemColour::Red, true), 0.3f, -2.2f, ox, oy);
    Put(world, art->FuelCanister(), 0.6f, -0.5f, ox, oy);
    // The rig: ships at x = -1 and +1, tilted tether, ice on it, flames on the nozzles.
    const float ly = 0.3f, ry = -0.2f;
    // The tether spans 200 pixels across and drops 50, so steps of 1/200 move about one pixel
    // sideways and leave no gaps.
    for (int k = 0; k <= 200; ++k) {
        const float t = k / 200.0f;
        world.SetPixel(static_cast<int>(ox + (-1 + 2 * t) * 100), static_cast<int>(oy + (ly + (ry - ly) * t) * 100),
                       Pixel{163, 169, 184, 255});
    }
    for (auto [x, y] : {std::pair{-1.0f, ly}, {1.0f, ry}}) {
        // Flames are painted before the ship, so the hull covers their roots. Nozzle positions are
        // relative to the ship's own point.
        for (auto n : art->ShipNozzles(2)) Put(world, art->EngineFlame(), x + n.x, y + n.y, ox, oy);
        Put(world, art->Ship(2), x, y, ox, oy);
    }
    // A point 0.4 of the way along the tether: x = -1 + 2 * 0.4 = -0.2 and y = 0.3 - 0.5 * 0.4 =
    // 0.1. The shield takes the same point and scale, over the ice.
    Put(world, art->Ice(), -0.2f, ly + (ry - ly) * 0.4f, ox, oy, 0.8f);
    Put(world, art->Shield(), -0.2f, ly + (ry - ly) * 0.4f, ox, oy, 0.8f);
    Save({Scaled(world, 2)}, out + "/mock_flight.png", 640);

    // The interface over a dimmed menu: a window with a title, buttons, a switch, icons.
    Picture ui(270, 480, Pixel{20, 24, 48, 255});
    // Places a picture by its pivot, measured from the middle of the screen. The Slice calls
    // instead take the lower left corner in pixels from the picture's own corner, so the two kinds
    // of coordinates do not mix.
    auto put = [&](const Art& a, float x, float y) { Put(ui, a, x, y, 135, 240, 1, 1, 1); };
    Put(ui, art->StarTile(1), 0, 0, 135, 240);
    put(art->Icons().logo, 0, 190);
    Slice(ui, art->Interface().panel, 30, 150, 210, 170);
    Slice(ui, art->Interface().titleBar, 40, 305, 190, 22);
    Slice(ui, art->Interface().buttonNormal, 50, 170, 80, 26);
    Slice(ui, art->Interface().buttonPressed, 140, 170, 80, 26);
    Slice(ui, art->Interface().inputField, 50, 210, 170, 22);
    put(art->Interface().toggleOff, -60, 5);
    put(art->Interface().toggleOn, 0, 5);
    for (int i = 0; i < 4; ++i) put(art->Booster(i), -60 + 40 * i, 45);
    put(art->Icons().coin, -110, 220);
    for (int i = 0; i < 4; ++i) put(art->RequirementIcon(i, false), -60 + 40 * i, -145);
    for (int i = 0; i < 3; ++i) put(art->RequirementIcon(i, true), -60 + 40 * i, -120);
    Slice(ui, art->Interface().fuelGaugeFrame, 60, 40, 150, 14);
    // Inset by 3 from the frame on the left, top and bottom. The frame leaves 144 inside and the
    // bar takes 100, so the gauge shows as partly full.
    Slice(ui, art->Interface().fuelGaugeBar, 63, 43, 100, 8);
    put(art->Interface().astronaut, -95, -160);
    Slice(ui, art->Interface().speechBubble, 90, 70, 160, 40);
    put(art->Interface().speechTail, -42, -175);
    // Laid exactly over the pressed button drawn earlier, which therefore shows as locked. The
    // lock that follows lands at (135 + 45, 240 - 57) = (180, 183), the middle of that button.
    Slice(ui, art->Interface().lockedCover, 140, 170, 80, 26);
    put(art->Icons().lock, 45, -57);
    for (int i = 0; i < 13; ++i) put(art->Rank(i), -120 + 20 * i, 130);
    Save({Scaled(ui, 2)}, out + "/mock_interface.png", 560);
    Save({Scaled(art->Interface().doorTop.picture, 1), Scaled(art->Interface().doorBottom.picture, 1)},
         out + "/mock_doors.png", 300);
}

TEST(GameArtDebug, DISABLED_ContactSheet) {
    const char* dir = std::getenv("FLOEMARK_SHEETS");
    const std::string out = dir ? dir : "/tmp";
    std::filesystem::create_directories(out);
    const auto art = GameArt::Build();

    std::vector<Picture> world, rocks, ui, big;
    for (const Art* a : art->All()) {
        const Picture& p = a->picture;
        // Looks for the prefix at position 0, so this means "starts with". The rocks are left out
        // because they get their own sheet, as tiles with halo and collider.
        if (a->name.rfind("asteroid", 0) == 0) continue;
        // Size is tested before the kind, so a large interface picture goes to the big sheet too.
        // Past this, one pixel a unit marks an interface picture.
        if (p.width() > 200 || p.height() > 200) big.push_back(Scaled(p, FactorFor(p, 2, 1400)));
        else if (a->pixelsPerUnit == 1) ui.push_back(Scaled(p, 4));
        else world.push_back(Scaled(p, 4));
    }
    // The kinds are made from the numbers 0 to 2, so this bound has to follow AsteroidKind when a
    // kind is added.
    for (int kind = 0; kind < 3; ++kind)
        for (int i = 0; i < art->AsteroidCount(); ++i)
            rocks.push_back(Scaled(AsteroidTile(art->Asteroid(static_cast<AsteroidKind>(kind), i)), 2));
    std::vector<Picture> planets;
    for (int seed : {1, 7, 42, 99, 123, 512, 777, 1000, 2024, 4096, 5000, 9999})
        planets.push_back(Scaled(LitPlanet(*art, seed), 3));
    Save(planets, out + "/sheet_planets.png", 1600);
    Save({Scaled(LitPlanet(*art, 42), 6), Scaled(LitPlanet(*art, 512), 6)}, out + "/sheet_planets_close.png", 1200);
    Save(world, out + "/sheet_world.png", 1600);
    Save(rocks, out + "/sheet_asteroids.png", 1600);
    Save(ui, out + "/sheet_interface.png", 1600);
    Save(big, out + "/sheet_big.png", 2200);
}
