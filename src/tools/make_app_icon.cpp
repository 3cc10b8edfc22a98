// make_app_icon: writes the game's icon, drawn by the art catalogue, as PNG files for the
// desktop's icon theme. Each size is a whole multiple of the picture's own, each picture
// pixel a square block, so the pixel art stays sharp. A size written SIZEm is the maskable
// form a phone's home screen crops to its own shape (a circle, a rounded square): the
// picture inside the middle three fifths, where every such shape keeps it, on the
// picture's own sky colour to the edges.
//
//   make_app_icon 128 icons/128x128/floemark.png 256 icons/256x256/floemark.png 512m maskable.png
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <tuple>

#include "assets/GameArt.h"

namespace {

// The colour most of the picture's opaque pixels have: its sky.
engine::Pixel SkyOf(const engine::Picture& p) {
    std::map<std::tuple<int, int, int>, int> counts;
    for (int y = 0; y < p.height(); ++y)
        for (int x = 0; x < p.width(); ++x)
            if (const engine::Pixel q = p.GetPixel(x, y); q.a == 255) ++counts[{q.r, q.g, q.b}];
    std::tuple<int, int, int> best{0, 0, 0};
    int most = 0;
    for (const auto& [colour, n] : counts)
        if (n > most) most = n, best = colour;
    return {static_cast<uint8_t>(std::get<0>(best)), static_cast<uint8_t>(std::get<1>(best)),
            static_cast<uint8_t>(std::get<2>(best)), 255};
}

bool Write(const engine::Picture& p, int size, bool maskable, const std::string& path) {
    const int scale = maskable ? std::max(1, size * 3 / 5 / p.width()) : size / p.width();
    const int margin = (size - p.width() * scale) / 2;
    const engine::Pixel sky = SkyOf(p);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return false;
    for (int y = 0; y < size; ++y) {
        auto* row = static_cast<uint8_t*>(s->pixels) + static_cast<size_t>(y) * static_cast<size_t>(s->pitch);
        for (int x = 0; x < size; ++x) {
            const int px = (x - margin) / scale, py = (y - margin) / scale;
            const bool inside = x >= margin && y >= margin && px < p.width() && py < p.height();
            // The picture's row 0 is its bottom; a PNG starts at the top.
            engine::Pixel q = inside ? p.GetPixel(px, p.height() - 1 - py) : sky;
            if (maskable && q.a < 255) q = sky;
            row[x * 4 + 0] = q.r, row[x * 4 + 1] = q.g, row[x * 4 + 2] = q.b, row[x * 4 + 3] = q.a;
        }
    }
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    const bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    SDL_FreeSurface(s);
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3 || argc % 2 == 0) {
        std::fprintf(stderr, "usage: make_app_icon SIZE[m] FILE [SIZE[m] FILE ...]\n");
        return 2;
    }
    const engine::Picture& icon = floemark::GameArt::Get().Icons().appIcon.picture;
    if (icon.empty() || icon.width() != icon.height()) {
        std::fprintf(stderr, "make_app_icon: the catalogue's icon is not a square picture\n");
        return 1;
    }
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string word = argv[i];
        const bool maskable = !word.empty() && word.back() == 'm';
        const int size = std::atoi(word.c_str());
        if (maskable ? size < icon.width() * 2 : size < icon.width() || size % icon.width() != 0) {
            std::fprintf(stderr, "make_app_icon: %s is not a whole multiple of %d\n", argv[i], icon.width());
            return 2;
        }
        if (!Write(icon, size, maskable, argv[i + 1])) {
            std::fprintf(stderr, "make_app_icon: cannot write %s: %s\n", argv[i + 1], SDL_GetError());
            return 1;
        }
    }
    return 0;
}
