/*
 * Keeps local position, rotation and scale, and works out world values on demand by walking
 * parent_ up to the root; nothing is cached. World setters convert into the parent's space and
 * store through the local setters, which end in Touch. Touch itself bumps only this transform's
 * version, not its children's.
 */
#include "Transform.h"

#include <algorithm>
#include <cmath>

#include "GameObject.h"
#include "Scene.h"

namespace engine {

// Scales first, then rotates, then translates: with 90 degrees and scale (2, 1), the point (1, 0)
// goes to about (0, 2) plus t.
Affine2 Affine2::TRS(Vector2 t, float degrees, Vector2 s) {
    float r = degrees * kDeg2Rad;
    float cs = std::cos(r), sn = std::sin(r);
    return {cs * s.x, sn * s.x, -sn * s.y, cs * s.y, t.x, t.y};
}

Affine2 Affine2::Inverse() const {
    float det = Determinant();
    // Too flat to divide by the determinant: the result undoes only the translation.
    if (std::fabs(det) < 1e-12f) return {1, 0, 0, 1, -tx, -ty};
    float inv = 1.0f / det;
    Affine2 r{d * inv, -b * inv, -c * inv, a * inv, 0, 0};
    // The inverse offset is the old one sent through the inverted linear part and negated: with
    // scale 2 and tx 6, r.a is 0.5 and r.tx is -3, so 10 maps back to 2.
    r.tx = -(r.a * tx + r.c * ty);
    r.ty = -(r.b * tx + r.d * ty);
    return r;
}

void Transform::SetLocalPosition(Vector3 p) {
    localPosition_ = p;
    Touch();
}
void Transform::SetLocalRotation(float degrees) {
    localRotation_ = degrees;
    Touch();
}
void Transform::SetLocalScale(Vector3 s) {
    localScale_ = s;
    Touch();
}

Affine2 Transform::LocalMatrix() const { return Affine2::TRS(localPosition_.xy(), localRotation_, localScale_.xy()); }

Affine2 Transform::LocalToWorldMatrix() const {
    Affine2 m = LocalMatrix();
    // Each parent goes on the left, so a point meets the child's matrix first and the root's last.
    for (const Transform* p = parent_; p; p = p->parent_) m = p->LocalMatrix() * m;
    return m;
}

Vector3 Transform::position() const {
    Vector2 xy = parent_ ? parent_->LocalToWorldMatrix().Apply(localPosition_.xy()) : localPosition_.xy();
    float z = localPosition_.z;
    // z is a plain sum along the chain; the ancestors' scale and rotation do not reach it.
    for (const Transform* p = parent_; p; p = p->parent_) z += p->localPosition_.z;
    return {xy.x, xy.y, z};
}

void Transform::SetPosition(Vector3 p) {
    if (!parent_) {
        SetLocalPosition(p);
        return;
    }
    Vector2 xy = parent_->WorldToLocalMatrix().Apply(p.xy());
    SetLocalPosition({xy.x, xy.y, p.z - parent_->position().z});
}

float Transform::rotation() const {
    float r = localRotation_;
    for (const Transform* p = parent_; p; p = p->parent_) r += p->localRotation_;
    return r;
}

void Transform::SetRotation(float degrees) { SetLocalRotation(parent_ ? degrees - parent_->rotation() : degrees); }

Vector3 Transform::lossyScale() const {
    Vector3 s = localScale_;
    for (const Transform* p = parent_; p; p = p->parent_) s = Vector3::Scale(s, p->localScale_);
    return s;
}

Vector3 Transform::TransformPoint(Vector3 local) const {
    Vector2 xy = LocalToWorldMatrix().Apply(local.xy());
    return {xy.x, xy.y, position().z + local.z};
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    Vector2 xy = WorldToLocalMatrix().Apply(world.xy());
    return {xy.x, xy.y, world.z - position().z};
}

Vector3 Transform::TransformDirection(Vector3 dir) const {
    float r = rotation() * kDeg2Rad;
    float cs = std::cos(r), sn = std::sin(r);
    return {cs * dir.x - sn * dir.y, sn * dir.x + cs * dir.y, dir.z};
}

// A transform counts as its own child here, so SetParent also refuses to make one its own parent.
bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &ancestor) return true;
    return false;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    if (newParent && newParent->IsChildOf(*this)) return;  // would make a cycle
    // Read before relinking, since these walk the old parent chain.
    Vector3 wp = position();
    float wr = rotation();
    Vector3 ws = lossyScale();

    if (parent_) std::erase(parent_->children_, this);
    parent_ = newParent;
    if (parent_) parent_->children_.push_back(this);

    if (worldPositionStays) {
        Vector3 ps = parent_ ? parent_->lossyScale() : Vector3{1, 1, 1};
        // World scale 6 under parent scale 2 gives local 3; a near-zero parent scale cannot be
        // divided out, so the world value is then stored as it is.
        auto safeDiv = [](float a, float b) { return std::fabs(b) < 1e-12f ? a : a / b; };
        localScale_ = {safeDiv(ws.x, ps.x), safeDiv(ws.y, ps.y), safeDiv(ws.z, ps.z)};
        localRotation_ = parent_ ? wr - parent_->rotation() : wr;
        SetPosition(wp);
    }
    Touch();
    gameObject().scene().ActiveChanged(gameObject());
}

// Takes the first live match at each level and does not go back to try a namesake; an empty path
// gives this transform.
Transform* Transform::Find(std::string_view path) const {
    const Transform* at = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : at->children_)
            if (c->gameObject().name() == part && !c->gameObject().IsPendingDestroy()) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        at = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(at);
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
    return static_cast<int>(it - parent_->children_.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& list = parent_->children_;
    // Removed before clamping, so the list's size means the end; that is how the huge index from
    // SetAsLastSibling lands last.
    std::erase(list, this);
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, this);
    parent_->Touch();
}

void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }
void Transform::SetAsFirstSibling() { SetSiblingIndex(0); }

}  // namespace engine
