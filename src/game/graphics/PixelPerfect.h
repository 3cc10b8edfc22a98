// The retro look of the camera: each frame drawn into a small low-resolution picture and
// put on the screen enlarged with sharp pixels, as it is or through the palette (every
// pixel turned into the nearest palette colour).
//
// The game turns on the plain enlarged copy only: the art is drawn in the palette
// already, and `height` 270 makes one low-resolution pixel one art pixel (0.02 world
// units of the 5.4 the camera shows). With `widthFromScreen` the width follows the
// screen's shape, so a wider window shows more space at the sides in square pixels
// instead of a stretched picture.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Picture.h"
#include "engine/render/Camera.h"

namespace engine {
class RenderTexture;
}

namespace floemark {

class PixelPerfect : public engine::CameraEffect {
public:
    engine::Picture palette;  // its bottom row holds the colours
    std::vector<engine::Color> colors;
    bool usePalette = false;
    bool lowRes = false;
    int width = 270;
    int height = 480;
    bool widthFromScreen = false;

    // The low-resolution picture's size for a screen of w x h pixels.
    std::pair<int, int> TargetSize(int screenWidth, int screenHeight) const;

    void Start() override;
    void OnPreRender(engine::Camera& camera) override;
    void OnPostRender(engine::Camera& camera) override;

    // Whether the last frame was drawn through a temporary target (for checks).
    bool usedTarget() const { return usedTarget_; }

private:
    std::shared_ptr<engine::RenderTexture> renderTexture;
    bool usedTarget_ = false;
};

}  // namespace floemark
