#include "GameObject.h"

#include "Scene.h"

namespace engine {

GameObject::~GameObject() = default;

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    scene_->ActiveChanged(*this);
}

void GameObject::Attach(std::unique_ptr<Component> c) {
    c->gameObject_ = this;
    Component& ref = *c;
    components_.push_back(std::move(c));
    scene_->Register(ref);
    if (pendingDestroy_) ref.dying_ = true;
}

}  // namespace engine
