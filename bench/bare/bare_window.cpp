// The baseline of the window's start: a bare SDL2 + SDL2_ttf program that opens the
// game's window (same size, same renderer flags), opens the game's two fonts, draws a
// line of text in each and presents it, then says "first frame" on standard output.
// With --headless it does the same on SDL's dummy video driver with a software
// renderer, as the headless driver does, without fonts (the driver draws nothing
// before it is asked to).
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdio>
#include <cstring>

namespace {

SDL_Texture* Line(SDL_Renderer* r, const char* path, int size, const char* words) {
    TTF_Font* font = TTF_OpenFont(path, size);
    if (!font) return nullptr;
    SDL_Surface* s = TTF_RenderUTF8_Blended(font, words, SDL_Color{255, 255, 255, 255});
    SDL_Texture* t = s ? SDL_CreateTextureFromSurface(r, s) : nullptr;
    if (s) SDL_FreeSurface(s);
    TTF_CloseFont(font);
    return t;
}

}  // namespace

int main(int argc, char** argv) {
    int width = 540, height = 960;
    bool headless = false;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--headless")) headless = true;
        else if (!std::strcmp(argv[i], "--screen") && i + 1 < argc) std::sscanf(argv[++i], "%dx%d", &width, &height);
    }
    if (headless) SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return 1;
    SDL_Window* window = nullptr;
    SDL_Surface* surface = nullptr;
    SDL_Renderer* r = nullptr;
    if (headless) {
        surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
        r = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    } else {
        window = SDL_CreateWindow("Floemark", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                  SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN | SDL_WINDOW_ALLOW_HIGHDPI);
        if (window)
            r = SDL_CreateRenderer(window, -1,
                                   SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE);
        if (window && !r) r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    }
    if (!r) return 1;
    SDL_Texture* lines[2] = {};
    if (!headless && TTF_Init() == 0) {
        lines[0] = Line(r, "/usr/share/fonts/opentype/unifont/unifont.otf", 16, "Floemark");
        lines[1] = Line(r, "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 16, "Floemark");
    }
    SDL_Event e;
    while (SDL_PollEvent(&e)) {}
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    int y = 10;
    for (SDL_Texture* t : lines) {
        if (!t) continue;
        SDL_Rect to{10, y, 0, 0};
        SDL_QueryTexture(t, nullptr, nullptr, &to.w, &to.h);
        SDL_RenderCopy(r, t, nullptr, &to);
        y += to.h + 4;
    }
    if (window) SDL_RenderPresent(r);
    else SDL_RenderFlush(r);
    std::printf("first frame\n");
    std::fflush(stdout);
    for (SDL_Texture* t : lines)
        if (t) SDL_DestroyTexture(t);
    SDL_DestroyRenderer(r);
    if (surface) SDL_FreeSurface(surface);
    if (window) SDL_DestroyWindow(window);
    if (TTF_WasInit()) TTF_Quit();
    SDL_Quit();
    return 0;
}
