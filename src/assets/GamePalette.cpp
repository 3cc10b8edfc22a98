#include "assets/GamePalette.h"

namespace floemark {

namespace {

// Thirty colours: deep space blues for outlines and shadows, greys, the browns of rock,
// the fire row, greens, the ice row and a few purples. Each group runs dark to light.
constexpr std::string_view kPaletteText = R"(
# space and outlines
k = #0b0e1f   ink: outlines, the night between the stars
n = #1a1f3d   dark navy
N = #2b3463   navy
v = #4a4680   dusk violet
# greys and metal
d = #454b5e   dark steel
g = #6e7589   steel
G = #a3a9b8   light steel
w = #e6ebf2   off-white
W = #ffffff   white
# rock
x = #2a1a1e   scorched rock
u = #3d2b26   dark umber
b = #6b4a3a   brown
B = #9a735a   light brown
t = #c4a07e   tan
# fire
m = #5a1e2a   maroon
r = #c2303d   red
R = #ff6b6b   coral
o = #f07c2a   orange
O = #ffb347   amber
y = #ffe066   yellow
Y = #fff4b8   pale yellow
# green
e = #1f5a3d   dark green
f = #3aa35b   green
F = #8be07e   light green
# ice and sky
s = #1d3f8a   deep blue
c = #2f78d6   blue
C = #5ab8f0   sky
i = #9fe3f5   ice
I = #d8f6ff   pale ice
# violet
p = #6b3fa0   purple
P = #b07ce0   lilac
q = #e05aa6   pink
)";

constexpr std::string_view kLetters = "knNvdgGwWxubBtmrRoOyYefFscCiIpPq";

}  // namespace

std::string_view GamePalette::Text() { return kPaletteText; }
std::string_view GamePalette::Letters() { return kLetters; }

const engine::Palette& GamePalette::Shared() {
    static const engine::Palette palette = *engine::Palette::Parse(kPaletteText);
    return palette;
}

engine::Pixel GamePalette::Colour(char letter) {
    if (auto p = Shared().Find(letter)) return *p;
    return {255, 0, 255, 255};
}

engine::Pixel GamePalette::Colour(char letter, uint8_t alpha) {
    engine::Pixel p = Colour(letter);
    p.a = alpha;
    return p;
}

}  // namespace floemark
