// The short-lived "not unlocked yet" label: it fades in where the player touched, stays
// half a second, fades out and removes itself, about 0.9 seconds in all. It runs by
// itself from its first frame; the game manager places copies of the label's template.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class Text;
}

namespace floemark {

class TextNotUnlocked : public engine::Component {
public:
    engine::Ref<engine::Text> topText;     // the first text on the label or below it
    engine::Ref<engine::Text> shadowText;  // the second one, its shadow

    void Start() override;

    // To the nearest whole number, a half to the even one (2.5 gives 2, 3.5 gives 4).
    static float RoundHalfEven(float v);

private:
    engine::Routine Run();
    void SetAlpha(float a);
};

}  // namespace floemark
