// An on/off switch: a click flips it. Its graphic (a check mark) shows while it is on;
// onValueChanged hears every change of the state.
#pragma once

#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Toggle : public Selectable {
public:
    bool isOn() const { return isOn_; }
    // Tells the listeners when the state changes.
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);

    Graphic* graphic() const { return graphic_.Get(); }
    void SetGraphic(Graphic* g);

    UiEvent<bool> onValueChanged;

protected:
    void OnEnable() override;
    void OnClick() override { SetIsOn(!isOn_); }

private:
    void ShowGraphic();

    bool isOn_ = false;
    Ref<Graphic> graphic_;
};

}  // namespace engine
