// A control the player presses: a button, a switch, a text field. It works while it and
// every canvas group above it are interactable; the event system presses it when a
// pointer goes down on it and clicks it when the pointer comes up on it again. Its target
// graphic is tinted by its state (pressed, disabled).
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"

namespace engine {

struct ColorBlock {
    Color normalColor = Color::White();
    Color pressedColor = Color::Bytes(200, 200, 200);
    Color disabledColor = Color::Bytes(200, 200, 200, 128);
};

class Selectable : public Component {
public:
    ~Selectable() override;

    bool interactable() const { return interactable_; }
    void SetInteractable(bool on) { interactable_ = on; }
    // Its own switch and every canvas group above it.
    bool IsInteractable() const;

    Graphic* targetGraphic() const { return targetGraphic_.Get(); }
    void SetTargetGraphic(Graphic* g) { targetGraphic_ = g; }
    const ColorBlock& colors() const { return colors_; }
    void SetColors(const ColorBlock& c) { colors_ = c; }

    // A pointer went down on it and is still down.
    bool isPressed() const { return pressed_ > 0; }
    // Clicks so far; drivers and tests watch it.
    int clickCount() const { return clickCount_; }

    // For the event system.
    void PointerDown();
    void PointerUp();
    void Click();
    // Brings the target graphic's tint in line with the state.
    void RefreshTint();

    static const std::vector<Selectable*>& Live() { return live_; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    // What a click does.
    virtual void OnClick() {}
    // The pointer went down on it (a text field takes the focus).
    virtual void OnPointerDown() {}

private:
    bool interactable_ = true;
    Ref<Graphic> targetGraphic_;
    ColorBlock colors_;
    int pressed_ = 0;
    int clickCount_ = 0;
    static inline std::vector<Selectable*> live_;
};

}  // namespace engine
