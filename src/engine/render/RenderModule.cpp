/*
 * Draws a scene as one picture through an SDL renderer, bound either to a window or to a surface
 * in memory. The two factories build the module step by step and let its destructor undo a
 * half-finished start. Draw is the gated entry and Render does the work: it follows the output
 * size, lays out the canvases, runs the camera's effects around the world pass, paints the
 * interface and hands the picture over. While that runs, current_ and painter_ are set so effects
 * can reach them. ReadPixels and SavePng later read the screen back.
 */
#include "engine/render/RenderModule.h"

#include <SDL.h>
#include <SDL_image.h>

#ifndef __EMSCRIPTEN__
#include <dlfcn.h>
#endif

#include <algorithm>
#include <map>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiFrame.h"

namespace engine {

std::unique_ptr<RenderModule> RenderModule::OpenWindow(const std::string& title, int width, int height,
                                                       std::string& error) {
    // The module exists before anything can fail, so each early return below runs its destructor,
    // which releases just the parts already made.
    std::unique_ptr<RenderModule> m(new RenderModule());
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    // Set only after a successful start, because the destructor pairs it with one
    // SDL_QuitSubSystem.
    m->videoStarted_ = true;
    // On a high-density screen the renderer draws every physical pixel: the interface and
    // its text are laid out for the output size, and the mouse is scaled to it.
    m->window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                  SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!m->window_) {
        error = SDL_GetError();
        return nullptr;
    }
    // Small enough for any desktop, large enough that the interface stays usable.
    SDL_SetWindowMinimumSize(m->window_, 240, 400);
    SDL_Renderer* r = SDL_CreateRenderer(
        m->window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE);
    // A machine without a usable graphics driver still gets a picture.
    if (!r) r = SDL_CreateRenderer(m->window_, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    if (!r) {
        error = SDL_GetError();
        return nullptr;
    }
    m->device_ = std::make_unique<RenderDevice>(r);
    m->drawEachFrame_ = true;
    // An OpenGL renderer draws when the picture is handed over; the window's pacing waits
    // for that drawing to end before it times the picture's showing.
    SDL_RendererInfo info{};
    // The prefix test takes in SDL's "opengl", "opengles" and "opengles2" drivers. With another
    // driver finishDrawing_ stays null, and Render tests it before calling.
    if (SDL_GetRendererInfo(r, &info) == 0 && info.name && std::string_view(info.name).starts_with("opengl"))
        m->finishDrawing_ = reinterpret_cast<void (*)()>(SDL_GL_GetProcAddress("glFinish"));
    m->FollowOutputSize();
    return m;
}

std::unique_ptr<RenderModule> RenderModule::CreateHeadless(int width, int height, std::string& error) {
    std::unique_ptr<RenderModule> m(new RenderModule());
    // Video is only started so that code asking for it finds it; nothing is shown.
    if (!SDL_WasInit(SDL_INIT_VIDEO)) SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    // A failed start is no error here: the software renderer paints into a surface and needs no
    // video. The flag just tells the destructor whether there is something to quit.
    m->videoStarted_ = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    // A zero or negative size becomes 1, so 0 x 200 makes a 1 x 200 surface.
    m->surface_ =
        SDL_CreateRGBSurfaceWithFormat(0, std::max(1, width), std::max(1, height), 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* r = m->surface_ ? SDL_CreateSoftwareRenderer(m->surface_) : nullptr;
    if (!r) {
        error = SDL_GetError();
        return nullptr;
    }
    m->device_ = std::make_unique<RenderDevice>(r);
    m->drawEachFrame_ = false;
    m->FollowOutputSize();
    return m;
}

// The order matters: the painter was built on the device, and the device's renderer draws into the
// surface or window, so those go later and video last. scratch_ is released after this body; by
// then its texture finds no live device and leaves the upload alone.
RenderModule::~RenderModule() {
    if (current_ == this) current_ = nullptr;
    painter_.reset();
    device_.reset();
    if (surface_) SDL_FreeSurface(surface_);
    if (window_) SDL_DestroyWindow(window_);
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Sizes are output pixels, not window units: an 800 x 600 window on a double-density screen gives
// 1600 x 1200. If SDL can't tell, the previous size stays. Input hears of it only when its own
// values differ.
void RenderModule::FollowOutputSize() {
    int w = 1, h = 1;
    if (SDL_GetRendererOutputSize(device_->sdl(), &w, &h) != 0) return;
    width_ = std::max(1, w);
    height_ = std::max(1, h);
    if (Input::screenWidth() != width_ || Input::screenHeight() != height_) Input::SetScreenSize(width_, height_);
}

// Starts with an empty picture, for which Texture::Native returns null, so a caller must set a
// picture before drawing with it.
Texture& RenderModule::ScratchTexture() {
    if (!scratch_) scratch_ = Texture::FromPicture(Picture());
    return *scratch_;
}

void RenderModule::Draw(Scene& scene) {
    if (drawEachFrame_) Render(scene);
}

void RenderModule::Render(Scene& scene) {
    FollowOutputSize();
    // Kept and put back at the end, so a frame drawn by one module inside another's leaves the
    // outer one current.
    RenderModule* outer = current_;
    current_ = this;
    SDL_Renderer* r = device_->sdl();
    SDL_SetRenderTarget(r, nullptr);

    Canvas::UpdateLayout(scene);
    Camera* cam = Camera::main();
    // A main camera that belongs to another scene is ignored; this scene then gets a black screen
    // with its interface on top.
    if (cam && &cam->scene() != &scene) cam = nullptr;
    View screen = cam ? cam->ViewFor(width_, height_) : Camera::DefaultView(width_, height_);
    device_->BeginFrame();
    painter_.emplace(*device_, screen);

    if (cam) {
        // The list is fixed before any hook runs, so a hook may add or remove components without
        // upsetting the walk. Each Ref is tested again before its call, but an effect disabled in
        // between still gets its OnPostRender.
        std::vector<Ref<CameraEffect>> effects;
        for (CameraEffect* e : cam->gameObject().GetComponents<CameraEffect>())
            if (e->isActiveAndEnabled()) effects.emplace_back(e);
        for (auto& e : effects)
            if (e) e->OnPreRender(*cam);
        // Read after the OnPreRender hooks, so a target set there counts for this frame. The
        // shared pointer keeps it alive through the hooks below, even if one replaces it.
        std::shared_ptr<RenderTexture> target = cam->targetTexture();
        // Null without a target or when its texture can't be made; the world is then drawn
        // straight to the screen.
        SDL_Texture* native = target ? target->Native(*device_) : nullptr;
        if (native) {
            SDL_SetRenderTarget(r, native);
            painter_->SetView(cam->ViewFor(target->width(), target->height()));
        }
        painter_->Clear(cam->backgroundColor());
        DrawWorld(scene, *painter_);
        // Nothing here copies the target to the screen, which is left black until an effect puts
        // the picture there in OnPostRender.
        if (native) {
            SDL_SetRenderTarget(r, nullptr);
            painter_->SetView(screen);
            painter_->Clear(Color::Black());
        }
        for (auto& e : effects)
            if (e && cam) e->OnPostRender(*cam);
    } else {
        painter_->Clear(Color::Black());
    }
    UiFrame::Build(scene).Draw(*painter_);

    // Taken before the flush and the pacing wait, so the span up to presented_ includes both.
    presentBegan_ = Clock::now();
    if (window_ && beforePresent_) {
        SDL_RenderFlush(r);
        if (finishDrawing_) finishDrawing_();
        beforePresent_();
    }
    // A surface has nothing to present, but SDL batches its commands; the flush makes them reach
    // the pixels.
    if (window_) SDL_RenderPresent(r);
    else SDL_RenderFlush(r);
    presented_ = Clock::now();
    painter_.reset();
    current_ = outer;
}

void RenderModule::DrawWorld(Scene& scene, Painter& painter) {
    entries_.clear();
    bool groups = SortingGroup::liveCount() > 0;
    for (Renderer* rd : Renderer::Live()) {
        if (&rd->scene() != &scene || rd->gameObject().IsPendingDestroy()) continue;
        Entry e{rd, nullptr, {}, 0};
        if (groups) {
            // The groups above it, outermost first; deeper nesting than the key holds sorts by the outer ones.
            SortingGroup* chain[3];
            // The walk starts at the drawable's own object, so a group on that same object counts
            // too. chain[0] is the nearest group.
            int n = 0;
            for (Transform* t = &rd->transform(); t; t = t->parent())
                if (auto* g = t->gameObject().GetComponent<SortingGroup>(); g && g->isActiveAndEnabled()) {
                    if (n == 0) e.group = g;
                    if (n < 3) chain[n++] = g;
                }
            // Reversed, so that the outer group is compared first. A drawable in group B, itself
            // in group A, gets the keys A, B, own and depth 3.
            for (int i = n - 1; i >= 0; --i)
                e.keys[e.depth++] = {chain[i]->sortingLayer(), chain[i]->sortingOrder(), chain[i]->drawSerial()};
        }
        // Its own key comes last; with at most three groups before it, the four slots suffice.
        e.keys[e.depth++] = {rd->sortingLayer(), rd->sortingOrder(), rd->drawSerial()};
        entries_.push_back(e);
    }
    // Keys are compared level by level. A sprite of order 10 in a group of order 2 is drawn before
    // a loose sprite of order 3, since 2 against 3 decides first. Members of one group tie on its
    // key, serial included, and go on to the next.
    std::sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) {
        int n = std::min(a.depth, b.depth);
        for (int i = 0; i < n; ++i) {
            const SortKey &x = a.keys[i], &y = b.keys[i];
            if (x.layer != y.layer) return x.layer < y.layer;
            if (x.order != y.order) return x.order < y.order;
            if (x.serial != y.serial) return x.serial < y.serial;
        }
        return a.depth < b.depth;
    });

    // Keyed by nearest group, with null for masks outside any group, which matches the null group
    // of loose drawables. The pointers are only compared.
    std::map<const void*, std::vector<MaskShape>> masks;
    for (SpriteMask* m : SpriteMask::Live()) {
        if (&m->scene() != &scene || m->gameObject().IsPendingDestroy()) continue;
        masks[SortingGroup::Of(m->transform())].push_back(m->Shape());
    }
    static const std::vector<MaskShape> none;
    for (const Entry& e : entries_) {
        auto it = masks.find(e.group);
        e.renderer->Render(painter, it == masks.end() ? none : it->second);
    }
}

// Puts the earlier render target back, so a call in the middle of a frame doesn't redirect the
// drawing after it. A failed read gives an empty picture.
Picture RenderModule::ReadPixels() const {
    SDL_Renderer* r = device_->sdl();
    SDL_Texture* previous = SDL_GetRenderTarget(r);
    SDL_SetRenderTarget(r, nullptr);
    // Straight into the picture's pixels (RGBA, as Pixel is), then its rows turned over:
    // the screen's first row is its top, the picture's its bottom.
    static_assert(sizeof(engine::Pixel) == 4);
    Picture out(width_, height_);
    auto& px = out.pixels();
    int ok = SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_RGBA32, px.data(), width_ * 4);
    SDL_SetRenderTarget(r, previous);
    if (ok != 0) return {};
    const auto w = static_cast<size_t>(width_);
    // With 5 rows, 0 swaps with 4 and 1 with 3, and row 2 stays. The height is at least 1, so the
    // subtraction can't wrap.
    for (size_t top = 0, bottom = static_cast<size_t>(height_) - 1; top < bottom; ++top, --bottom)
        std::swap_ranges(px.begin() + static_cast<std::ptrdiff_t>(top * w),
                         px.begin() + static_cast<std::ptrdiff_t>((top + 1) * w),
                         px.begin() + static_cast<std::ptrdiff_t>(bottom * w));
    return out;
}

namespace {
// SDL_image, which writes the pictures, is loaded with the first of them rather than with
// the program: it brings the TIFF, JPEG and WebP libraries along, and a start that takes no
// picture would pay for loading them.
using SavePngFunction = decltype(&IMG_SavePNG);
SavePngFunction PngWriter(std::string& why) {
#ifdef __EMSCRIPTEN__
    (void)why;
    return &IMG_SavePNG;
#else
    // Runs once and keeps its result, so a failed load isn't tried again. The handle is never
    // closed, because the function pointer needs the library to stay loaded.
    static const std::pair<SavePngFunction, std::string> loaded = []() -> std::pair<SavePngFunction, std::string> {
        void* handle = dlopen("libSDL2_image-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            const char* error = dlerror();
            return {nullptr, error ? error : "cannot load SDL_image"};
        }
        void* save = dlsym(handle, "IMG_SavePNG");
        if (!save) return {nullptr, "SDL_image has no IMG_SavePNG"};
        return {reinterpret_cast<SavePngFunction>(save), ""};
    }();
    why = loaded.second;
    return loaded.first;
#endif
}
}  // namespace

// The writer is looked up first, so no pixels are read when there is nothing to write them with.
std::optional<std::string> RenderModule::SavePng(const std::string& path) const {
    std::string why;
    SavePngFunction save = PngWriter(why);
    if (!save) return "cannot write '" + path + "': " + why;
    Picture p = ReadPixels();
    if (p.empty()) return std::string("cannot read the screen: ") + SDL_GetError();
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, p.width(), p.height(), 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return std::string("cannot make the picture: ") + SDL_GetError();
    for (int y = 0; y < p.height(); ++y) {
        // Rows are stepped by the pitch, which may exceed width * 4.
        auto* row = static_cast<uint8_t*>(s->pixels) + static_cast<size_t>(y) * static_cast<size_t>(s->pitch);
        for (int x = 0; x < p.width(); ++x) {
            // Turns the picture top-down again: at height 4, surface row 0 takes picture row 3.
            Pixel q = p.GetPixel(x, p.height() - 1 - y);
            // The screen is opaque, whatever the clear colour's alpha.
            row[x * 4 + 0] = q.r, row[x * 4 + 1] = q.g, row[x * 4 + 2] = q.b, row[x * 4 + 3] = 255;
        }
    }
    int ok = save(s, path.c_str());
    SDL_FreeSurface(s);
    if (ok != 0) return "cannot write '" + path + "': " + SDL_GetError();
    return std::nullopt;
}

}  // namespace engine
