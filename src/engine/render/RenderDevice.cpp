#include "engine/render/RenderDevice.h"

#include <SDL.h>

#include <unordered_map>

namespace engine {

namespace {
// Never destroyed: textures held in static storage may ask after the end of main.
std::unordered_map<uint64_t, RenderDevice*>& Live() {
    static auto* live = new std::unordered_map<uint64_t, RenderDevice*>();
    return *live;
}
uint64_t nextSerial = 1;
}  // namespace

RenderDevice::RenderDevice(SDL_Renderer* renderer) : renderer_(renderer), serial_(nextSerial++) {
    Live()[serial_] = this;
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

RenderDevice::~RenderDevice() {
    Live().erase(serial_);
    // Destroying the renderer frees every texture made on it.
    SDL_DestroyRenderer(renderer_);
}

RenderDevice* RenderDevice::Find(uint64_t serial) {
    auto it = Live().find(serial);
    return it == Live().end() ? nullptr : it->second;
}

SDL_Texture* RenderDevice::Scratch(int w, int h) {
    auto key = std::make_pair(w, h);
    if (auto it = scratch_.find(key); it != scratch_.end()) return it->second;
    SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
    if (!t) return nullptr;
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);
    scratch_[key] = t;
    return t;
}

}  // namespace engine
