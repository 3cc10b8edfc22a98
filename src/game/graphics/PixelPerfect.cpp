/*
 * Redirects the camera into a small texture before a frame is drawn and copies that texture out
 * afterwards. usedTarget_ links the two callbacks, so the second acts only if the first set a
 * target.
 */
#include "game/graphics/PixelPerfect.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Graphics.h"
#include "engine/render/RenderTexture.h"
#include "game/graphics/CanvasParticle.h"

namespace floemark {

void PixelPerfect::Start() { colors = ReadPalette(palette); }

std::pair<int, int> PixelPerfect::TargetSize(int screenWidth, int screenHeight) const {
    int h = std::max(1, height);
    if (!widthFromScreen || screenWidth <= 0 || screenHeight <= 0) return {std::max(1, width), h};
    // A 1920 x 1080 screen with height 270 gives 270 * 1920 / 1080 = 480; the clamp keeps extreme
    // shapes between 1 and 16384.
    long w = std::lround(static_cast<double>(h) * screenWidth / screenHeight);
    return {static_cast<int>(std::clamp(w, 1L, 16384L)), h};
}

void PixelPerfect::OnPreRender(engine::Camera& camera) {
    usedTarget_ = false;
    if (!usePalette && !lowRes) return;
    auto [w, h] = TargetSize(camera.pixelWidth(), camera.pixelHeight());
    // The texture is kept from frame to frame and made again only when the size changes.
    if (!renderTexture || renderTexture->width() != w || renderTexture->height() != h)
        renderTexture = std::make_shared<engine::RenderTexture>(w, h);
    camera.SetTargetTexture(renderTexture);
    usedTarget_ = true;
}

void PixelPerfect::OnPostRender(engine::Camera& camera) {
    if (!usedTarget_) return;
    // The camera must let go of the texture before its contents are copied out.
    camera.SetTargetTexture(nullptr);
    if (usePalette && !colors.empty()) engine::Graphics::BlitWithPalette(*renderTexture, colors);
    if (lowRes) engine::Graphics::Blit(*renderTexture);
}

}  // namespace floemark
