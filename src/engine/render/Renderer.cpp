/*
 * Keeps the shared list of live drawables, where each stores its own index so that leaving needs
 * no search.
 */
#include "engine/render/Renderer.h"

namespace engine {

uint64_t NextDrawSerial() {
    static uint64_t next = 1;
    return next++;
}

Renderer::~Renderer() { Forget(); }

void Renderer::OnEnable() {
    if (liveIndex_ != SIZE_MAX) return;
    liveIndex_ = live_.size();
    live_.push_back(this);
}

void Renderer::OnDisable() { Forget(); }

void Renderer::Forget() {
    if (liveIndex_ == SIZE_MAX) return;
    Renderer* last = live_.back();
    // The last entry fills the gap, so list order is not creation order; a sole entry just
    // overwrites itself.
    live_[liveIndex_] = last;
    last->liveIndex_ = liveIndex_;
    live_.pop_back();
    liveIndex_ = SIZE_MAX;
}

}  // namespace engine
