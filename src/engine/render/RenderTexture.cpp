/*
 * Keeps one SDL target texture per render device, made on the first Native call and found again by
 * the device's serial. Native also notes that device as the last one used, and ReadPixels copies
 * back from its target. SDL frees a renderer's textures along with the renderer, so a handle is
 * used only after RenderDevice::Find still knows its device.
 */
#include "engine/render/RenderTexture.h"

#include <SDL.h>

#include <algorithm>

#include "engine/render/RenderDevice.h"

namespace engine {

RenderTexture::RenderTexture(int width, int height) : width_(std::max(1, width)), height_(std::max(1, height)) {}

RenderTexture::~RenderTexture() {
    for (auto& t : targets_)
        if (RenderDevice::Find(t.device)) SDL_DestroyTexture(t.texture);
}

SDL_Texture* RenderTexture::Native(RenderDevice& device) {
    lastDevice_ = device.serial();
    for (auto& t : targets_)
        if (t.device == device.serial()) return t.texture;
    // A device seen for the first time is the moment to drop entries of devices that are gone;
    // their handles are already freed.
    std::erase_if(targets_, [](const Target& t) { return !RenderDevice::Find(t.device); });
    SDL_Texture* tex =
        SDL_CreateTexture(device.sdl(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width_, height_);
    if (!tex) return nullptr;
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(tex, SDL_ScaleModeNearest);
    targets_.push_back({device.serial(), tex});
    return tex;
}

Picture RenderTexture::ReadPixels() const {
    RenderDevice* device = RenderDevice::Find(lastDevice_);
    if (!device) return {};
    SDL_Texture* tex = nullptr;
    for (auto& t : targets_)
        if (t.device == lastDevice_) tex = t.texture;
    if (!tex) return {};
    SDL_Renderer* r = device->sdl();
    // The previous target is restored before the result is checked, so even a failed read leaves
    // later drawing going where it went.
    SDL_Texture* previous = SDL_GetRenderTarget(r);
    SDL_SetRenderTarget(r, tex);
    std::vector<uint8_t> rgba(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4);
    int ok = SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), width_ * 4);
    SDL_SetRenderTarget(r, previous);
    if (ok != 0) return {};
    Picture out(width_, height_);
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) {
            // SDL returns the top row first, a Picture starts at the bottom: with height 4, y = 0
            // reads buffer row 3.
            const uint8_t* s =
                rgba.data() +
                (static_cast<size_t>(height_ - 1 - y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4;
            out.SetPixel(x, y, {s[0], s[1], s[2], s[3]});
        }
    return out;
}

}  // namespace engine
