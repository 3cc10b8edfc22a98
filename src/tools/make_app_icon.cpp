// make_app_icon: writes the game's icon, drawn by the art catalogue, as PNG files for the
// desktop's icon theme. Each size is a whole multiple of the picture's own, each picture
// pixel a square block, so the pixel art stays sharp.
//
//   make_app_icon 128 icons/128x128/floemark.png 256 icons/256x256/floemark.png
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "assets/GameArt.h"

namespace {

bool Write(const engine::Picture& p, int size, const std::string& path) {
    const int scale = size / p.width();
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return false;
    for (int y = 0; y < size; ++y) {
        auto* row = static_cast<uint8_t*>(s->pixels) + static_cast<size_t>(y) * static_cast<size_t>(s->pitch);
        for (int x = 0; x < size; ++x) {
            // The picture's row 0 is its bottom; a PNG starts at the top.
            const engine::Pixel q = p.GetPixel(x / scale, p.height() - 1 - y / scale);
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
        std::fprintf(stderr, "usage: make_app_icon SIZE FILE [SIZE FILE ...]\n");
        return 2;
    }
    const engine::Picture& icon = floemark::GameArt::Get().Icons().appIcon.picture;
    if (icon.empty() || icon.width() != icon.height()) {
        std::fprintf(stderr, "make_app_icon: the catalogue's icon is not a square picture\n");
        return 1;
    }
    for (int i = 1; i + 1 < argc; i += 2) {
        const int size = std::atoi(argv[i]);
        if (size < icon.width() || size % icon.width() != 0) {
            std::fprintf(stderr, "make_app_icon: %s is not a whole multiple of %d\n", argv[i], icon.width());
            return 2;
        }
        if (!Write(icon, size, argv[i + 1])) {
            std::fprintf(stderr, "make_app_icon: cannot write %s: %s\n", argv[i + 1], SDL_GetError());
            return 1;
        }
    }
    return 0;
}
