/*
 * Counts enabled groups so that Of can skip its walk up the parents while there are none. The
 * counted_ flag lets the destructor run after OnDisable without taking the same group off twice.
 */
#include "engine/render/SortingGroup.h"

#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"

namespace engine {

SortingGroup::SortingGroup() : serial_(NextDrawSerial()) {}

SortingGroup::~SortingGroup() {
    if (counted_) --liveCount_;
}

void SortingGroup::OnEnable() {
    if (!counted_) ++liveCount_;
    counted_ = true;
}

void SortingGroup::OnDisable() {
    if (counted_) --liveCount_;
    counted_ = false;
}

SortingGroup* SortingGroup::Of(const Transform& t) {
    if (liveCount_ == 0) return nullptr;
    // A disabled group is passed over and the search goes on above it.
    for (const Transform* at = &t; at; at = at->parent())
        if (auto* g = at->gameObject().GetComponent<SortingGroup>(); g && g->isActiveAndEnabled()) return g;
    return nullptr;
}

}  // namespace engine
