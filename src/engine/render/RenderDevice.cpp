/*
 * Keeps a table of the living devices by serial number, one streaming texture per size asked for,
 * and a cache of masked pictures. The cache works by frames: BeginFrame advances the counter and
 * drops old entries, FindMasked renews the entry it hits, and KeepMasked stores what the caller
 * made after a miss.
 */
#include "engine/render/RenderDevice.h"

#include <SDL.h>

#include <cmath>
#include <unordered_map>

#include "engine/render/Texture.h"

namespace engine {

namespace {
// Never destroyed: textures held in static storage may ask after the end of main.
std::unordered_map<uint64_t, RenderDevice*>& Live() {
    static auto* live = new std::unordered_map<uint64_t, RenderDevice*>();
    return *live;
}
// Starts at 1, so serial 0 never finds a device.
uint64_t nextSerial = 1;
}  // namespace

RenderDevice::RenderDevice(SDL_Renderer* renderer) : renderer_(renderer), serial_(nextSerial++) {
    Live()[serial_] = this;
    // Triangles drawn without a texture take this blend mode; it is what makes a line's alpha
    // count.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

RenderDevice::~RenderDevice() {
    // Leaves the table first, so that Find no longer returns a device whose renderer is going.
    Live().erase(serial_);
    // Destroying the renderer frees every texture made on it.
    SDL_DestroyRenderer(renderer_);
}

RenderDevice* RenderDevice::Find(uint64_t serial) {
    auto it = Live().find(serial);
    return it == Live().end() ? nullptr : it->second;
}

// Callers asking for the same size share one texture and find the last one's pixels in it. A
// failed creation isn't stored, so the next call tries again.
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

namespace {
// The sprite and its mask move together from frame to frame; their placement one over the
// other is recomputed each time and may differ in its last bits.
constexpr float kPlacementSlack = 1e-4f;
// In unit-square terms: over a mask 100 pixels wide the slack is a hundredth of a pixel.
bool Near(float a, float b) { return std::fabs(a - b) <= kPlacementSlack; }
bool Same(const Rect& a, const Rect& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}
}  // namespace

bool RenderDevice::MaskedKey::Matches(const MaskedKey& o) const {
    if (texture != o.texture || version != o.version || !Same(source, o.source) || visibleInside != o.visibleInside ||
        width != o.width || height != o.height || masks.size() != o.masks.size())
        return false;
    // Masks are compared in order, so the same ones listed differently count as a miss.
    for (size_t i = 0; i < masks.size(); ++i) {
        const Part &p = masks[i], &q = o.masks[i];
        if (p.texture != q.texture || p.version != q.version || !Same(p.source, q.source) ||
            p.alphaCutoff != q.alphaCutoff)
            return false;
        const Affine2 &m = p.spriteToMask, &n = q.spriteToMask;
        if (!Near(m.a, n.a) || !Near(m.b, n.b) || !Near(m.c, n.c) || !Near(m.d, n.d) || !Near(m.tx, n.tx) ||
            !Near(m.ty, n.ty))
            return false;
    }
    return true;
}

std::shared_ptr<Texture> RenderDevice::FindMasked(const MaskedKey& key) {
    for (Masked& m : masked_)
        if (m.key.Matches(key)) {
            m.lastUse = frame_;
            return m.picture;
        }
    return nullptr;
}

void RenderDevice::KeepMasked(MaskedKey key, std::shared_ptr<Texture> picture) {
    ++maskedMade_;
    masked_.push_back({std::move(key), std::move(picture), frame_});
}

void RenderDevice::BeginFrame() {
    ++frame_;
    // A picture last used in frame 10 survives frame 70 and goes in frame 71, where the difference
    // is 61.
    std::erase_if(masked_, [this](const Masked& m) { return frame_ - m.lastUse > 60; });
}

}  // namespace engine
