// A button: a press and a release on it call its onClick listeners.
#pragma once

#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Button : public Selectable {
public:
    UiEvent<> onClick;

protected:
    void OnClick() override { onClick.Invoke(); }
};

}  // namespace engine
