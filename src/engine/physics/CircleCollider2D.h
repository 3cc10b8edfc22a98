// A circle collider: a radius around the offset. Under a non-uniform scale it stays a
// circle, of the radius times the larger of the two scales.
#pragma once

#include "engine/physics/Collider2D.h"

namespace engine {

class CircleCollider2D final : public Collider2D {
public:
    float radius() const { return radius_; }
    void SetRadius(float radius);

protected:
    void BuildGeometry(const Affine2& toBody, ShapeGeometry& out) const override;

private:
    float radius_ = 0.5f;
};

}  // namespace engine
