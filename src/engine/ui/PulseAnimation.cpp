/*
 * Swings an object's scale or opacity about the value it had when the component was enabled.
 * OnEnable stores that base, Update turns the elapsed time into a factor for Apply, and OnDisable
 * writes the base back. Apply multiplies the stored base, not the current value, so the factors do
 * not compound from frame to frame.
 */
#include "engine/ui/PulseAnimation.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine {

namespace {
float AlphaOf(GameObject& o) {
    if (auto* g = o.GetComponent<CanvasGroup>()) return g->alpha();
    if (auto* g = o.GetComponent<Graphic>()) return g->color().a;
    if (auto* s = o.GetComponent<SpriteRenderer>()) return s->color().a;
    return 1;
}
// Looks for the components in the same order as AlphaOf, so the opacity is written to the
// component it was read from.
void SetAlphaOf(GameObject& o, float a) {
    if (auto* g = o.GetComponent<CanvasGroup>()) g->SetAlpha(a);
    else if (auto* g = o.GetComponent<Graphic>()) g->SetColor(g->color().WithAlpha(a));
    else if (auto* s = o.GetComponent<SpriteRenderer>()) s->SetColor(s->color().WithAlpha(a));
}
}  // namespace

void PulseAnimation::OnEnable() {
    elapsed_ = 0;
    baseScale_ = transform().localScale();
    baseAlpha_ = AlphaOf(gameObject());
}

void PulseAnimation::OnDisable() {
    if (kind_ == PulseKind::Scale) transform().SetLocalScale(baseScale_);
    else SetAlphaOf(gameObject(), baseAlpha_);
}

void PulseAnimation::Update() {
    elapsed_ += Time::deltaTime();
    // From low up to high and back, smoothly, once per period.
    float phase = 0.5f - 0.5f * std::cos(elapsed_ / period_ * 2 * kPi);
    Apply(low_ + (high_ - low_) * phase);
}

// The clamp matters when the high factor lifts the alpha past 1: a base of 1 times 1.1 is held at
// 1.
void PulseAnimation::Apply(float factor) {
    if (kind_ == PulseKind::Scale) transform().SetLocalScale(baseScale_ * factor);
    else SetAlphaOf(gameObject(), mathf::Clamp01(baseAlpha_ * factor));
}

}  // namespace engine
