// Cuts what lies below its object to the shape of its object's graphic: an image's
// opaque pixels, or the rectangle. The graphic itself is drawn unless told not to.
#pragma once

#include "engine/core/Component.h"

namespace engine {

class Mask : public Component {
public:
    bool showMaskGraphic() const { return showMaskGraphic_; }
    void SetShowMaskGraphic(bool on) { showMaskGraphic_ = on; }

private:
    bool showMaskGraphic_ = true;
};

}  // namespace engine
