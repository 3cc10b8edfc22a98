/*
 * Works out an anchored rectangle from its parent's whenever asked, storing only anchors, pivot,
 * size delta and the transform's local position. The anchored position is derived: the local
 * position minus a reference point that depends on the parent's rectangle and on this one's
 * anchors and pivot. Changing any of these would shift it, so the setters for anchors, pivot and
 * size go through ChangeRect, which notes the anchored positions first and writes them back
 * afterwards.
 */
#include "engine/ui/RectTransform.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

namespace engine {

namespace {
Vector2 Mul(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
Vector2 LerpV(Vector2 a, Vector2 b, Vector2 t) { return {a.x + (b.x - a.x) * t.x, a.y + (b.y - a.y) * t.y}; }

void Record(RectTransform& rt, std::vector<std::pair<RectTransform*, Vector2>>& out) {
    for (Transform* c : rt.children()) {
        auto* child = dynamic_cast<RectTransform*>(c);
        // Below a plain transform the reference point is the origin whatever our size, so that
        // branch needs no record.
        if (!child) continue;
        out.emplace_back(child, child->anchoredPosition());
        // Its own children move only if its size follows ours.
        if (child->anchorMin() != child->anchorMax()) Record(*child, out);
    }
}
}  // namespace

RectTransform* RectTransform::parentRect() const { return dynamic_cast<RectTransform*>(parent()); }

Vector2 RectTransform::ParentSize() const {
    RectTransform* p = parentRect();
    return p ? p->size() : Vector2{};
}

Vector2 RectTransform::size() const {
    if (anchorMin_ == anchorMax_) return sizeDelta_;
    // In a parent 800 wide, anchors 0 to 1 with a delta of -40 give 760. A stretched parent works
    // out its own size the same way, up the chain.
    return Mul(ParentSize(), anchorMax_ - anchorMin_) + sizeDelta_;
}

Rect RectTransform::rect() const {
    Vector2 s = size();
    return {-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y};
}

Rect RectTransform::filledRect() const {
    Rect r = rect();
    // Climbs while each step is fully stretched; the first one that is not ends the walk with the
    // plain rectangle. The canvas test comes first, so the root canvas's own anchors don't matter.
    for (const RectTransform* t = this; t; t = t->parentRect()) {
        if (auto* c = t->gameObject().GetComponent<Canvas>();
            c && c->isActiveAndEnabled() && c->renderMode() == CanvasRenderMode::ScreenSpace && c->isRootCanvas()) {
            const Canvas::Bleed b = c->bleed();
            return {r.x - b.left, r.y - b.bottom, r.width + b.left + b.right, r.height + b.bottom + b.top};
        }
        // The pivot is not compared: with these anchors, no delta and no offset, any pivot gives
        // the parent's exact rectangle.
        const bool stretched = t->anchorMin_ == Vector2{0, 0} && t->anchorMax_ == Vector2{1, 1} &&
                               t->sizeDelta_ == Vector2{0, 0} && t->anchoredPosition() == Vector2{0, 0};
        if (!stretched || t->localScale() != Vector3{1, 1, 1} || t->localRotation() != 0) return r;
    }
    return r;
}

Vector2 RectTransform::Reference() const {
    RectTransform* p = parentRect();
    if (!p) return {};
    Rect pr = p->rect();
    // The pivot picks the point between the anchors: for a parent from -400 to 400, anchors 0.25
    // to 0.75 and pivot 0, it is -400 + 800 * 0.25 = -200.
    return pr.min() + Mul(pr.size(), LerpV(anchorMin_, anchorMax_, pivot_));
}

Vector2 RectTransform::anchoredPosition() const { return localPosition().xy() - Reference(); }

void RectTransform::SetAnchoredPosition(Vector2 p) {
    Vector2 local = Reference() + p;
    Vector3 lp = localPosition();
    if (lp.x != local.x || lp.y != local.y) SetLocalPosition({local.x, local.y, lp.z});
}

// The records must be taken before `change` runs, since anchoredPosition() is computed from the
// current rectangle. `change` should only assign fields; the local positions are put right here.
template <class F>
void RectTransform::ChangeRect(F&& change) {
    std::vector<std::pair<RectTransform*, Vector2>> kept;
    Record(*this, kept);
    Vector2 own = anchoredPosition();
    change();
    SetAnchoredPosition(own);
    for (auto& [child, anchored] : kept) child->SetAnchoredPosition(anchored);
}

void RectTransform::SetAnchorMin(Vector2 a) {
    ChangeRect([&] { anchorMin_ = a; });
}
void RectTransform::SetAnchorMax(Vector2 a) {
    ChangeRect([&] { anchorMax_ = a; });
}
void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    ChangeRect([&] {
        anchorMin_ = min;
        anchorMax_ = max;
    });
}
void RectTransform::SetPivot(Vector2 p) {
    ChangeRect([&] { pivot_ = p; });
}

void RectTransform::SetSizeDelta(Vector2 d) {
    if (d == sizeDelta_) return;
    ChangeRect([&] { sizeDelta_ = d; });
}

void RectTransform::SetSize(Vector2 s) {
    // Solves size() for the delta: a size of 700 where the anchors already give 800 needs -100.
    Vector2 spread = anchorMin_ == anchorMax_ ? Vector2{} : Mul(ParentSize(), anchorMax_ - anchorMin_);
    SetSizeDelta(s - spread);
}

void RectTransform::StretchToParent() {
    ChangeRect([&] {
        anchorMin_ = {0, 0};
        anchorMax_ = {1, 1};
        sizeDelta_ = {0, 0};
    });
    // ChangeRect has just restored the old offset, so it is cleared afterwards.
    SetAnchoredPosition({0, 0});
}

void RectTransform::GetWorldCorners(Vector2 out[4]) const {
    Rect r = rect();
    Affine2 m = LocalToWorldMatrix();
    out[0] = m.Apply({r.xMin(), r.yMin()});
    out[1] = m.Apply({r.xMin(), r.yMax()});
    out[2] = m.Apply({r.xMax(), r.yMax()});
    out[3] = m.Apply({r.xMax(), r.yMin()});
}

bool RectTransform::ContainsWorldPoint(Vector2 world) const {
    Affine2 m = LocalToWorldMatrix();
    // A transform scaled to nothing has no inverse and contains no point.
    if (std::fabs(m.Determinant()) < 1e-12f) return false;
    Vector2 local = m.Inverse().Apply(world);
    // Tested against the filled area, so a press on a backdrop's part beyond the safe area still
    // hits it.
    Rect r = filledRect();
    return local.x >= r.xMin() && local.x <= r.xMax() && local.y >= r.yMin() && local.y <= r.yMax();
}

}  // namespace engine
