/*
 * Updates an object's own fields first and then notifies the scene, handing it the old name or tag
 * when one changes.
 */
#include "GameObject.h"

#include "Scene.h"

namespace engine {

GameObject::~GameObject() = default;

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    scene_->ActiveChanged(*this);
}

void GameObject::SetName(std::string n) {
    std::string before = std::move(name_);
    name_ = std::move(n);
    scene_->IndexRenamed(*this, before);
}

void GameObject::SetTag(std::string t) {
    std::string before = std::move(tag_);
    tag_ = std::move(t);
    scene_->IndexRetagged(*this, before);
}

void GameObject::Attach(std::unique_ptr<Component> c, const FrameHooks& hooks) {
    c->gameObject_ = this;
    c->serial_ = scene_->nextSerial_++;
    // Taken before the move, which leaves c empty.
    Component& ref = *c;
    components_.push_back(std::move(c));
    scene_->Register(ref, hooks);
    // A component added to an object already awaiting destruction has to go with it.
    if (pendingDestroy_) scene_->MarkDying(ref);
}

}  // namespace engine
