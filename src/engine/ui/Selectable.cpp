/*
 * Keeps a control's press count, its tint and its place in the shared list of live controls.
 * Enabling enters it in the list once; disabling or destroying takes it out, so the list keeps no
 * pointer to a destroyed control. The setters do not touch the tint: it follows a new state when
 * RefreshTint next runs.
 */
#include "engine/ui/Selectable.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

Selectable::~Selectable() { std::erase(live_, this); }

void Selectable::Awake() {
    if (!targetGraphic_) targetGraphic_ = gameObject().GetComponent<Graphic>();
}

void Selectable::OnEnable() {
    if (std::find(live_.begin(), live_.end(), this) == live_.end()) live_.push_back(this);
    RefreshTint();
}

void Selectable::OnDisable() {
    std::erase(live_, this);
    pressed_ = 0;
    if (Graphic* g = targetGraphic_.Get()) g->SetTint(Color::White());
}

bool Selectable::IsInteractable() const { return interactable_ && GroupStateOf(gameObject()).interactable; }

void Selectable::PointerDown() {
    // A count, not a flag: with two pointers down, the control stays pressed until both are up.
    ++pressed_;
    OnPointerDown();
    RefreshTint();
}

void Selectable::PointerUp() {
    // OnDisable may have cleared the count while a pointer was down, so a late release must not
    // take it below zero.
    if (pressed_ > 0) --pressed_;
    RefreshTint();
}

void Selectable::Click() {
    ++clickCount_;
    OnClick();
}

void Selectable::RefreshTint() {
    Graphic* g = targetGraphic_.Get();
    if (!g) return;
    if (!IsInteractable()) g->SetTint(colors_.disabledColor);
    else if (pressed_ > 0) g->SetTint(colors_.pressedColor);
    else g->SetTint(colors_.normalColor);
}

}  // namespace engine
