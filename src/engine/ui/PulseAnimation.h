// A looping pulse that is switched on by enabling it: the object's scale, or its opacity
// (a canvas group, a graphic or a sprite on the same object), swings between a low and a
// high value and back once per period. Switching it off puts the value back as it was.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

enum class PulseKind { Scale, Alpha };

class PulseAnimation : public Component {
public:
    PulseKind kind() const { return kind_; }
    void SetKind(PulseKind k) { kind_ = k; }
    // The values swung between, as factors of the value the pulse started from.
    float low() const { return low_; }
    float high() const { return high_; }
    void SetRange(float low, float high) { low_ = low, high_ = high; }
    float period() const { return period_; }
    void SetPeriod(float seconds) { period_ = seconds > 1e-3f ? seconds : 1e-3f; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void Apply(float factor);

    PulseKind kind_ = PulseKind::Scale;
    float low_ = 1.0f, high_ = 1.1f;
    float period_ = 1.0f;
    float elapsed_ = 0;
    Vector3 baseScale_{1, 1, 1};
    float baseAlpha_ = 1;
};

}  // namespace engine
