#include "game/graphics/PixelPerfect.h"

#include "engine/render/Graphics.h"
#include "engine/render/RenderTexture.h"
#include "game/graphics/CanvasParticle.h"

namespace floemark {

void PixelPerfect::Start() { colors = ReadPalette(pallete); }

void PixelPerfect::OnPreRender(engine::Camera& camera) {
    usedTarget_ = false;
    if (!usePallete && !lowRes) return;
    if (!renderTexture || renderTexture->width() != width || renderTexture->height() != height)
        renderTexture = std::make_shared<engine::RenderTexture>(width, height);
    camera.SetTargetTexture(renderTexture);
    usedTarget_ = true;
}

void PixelPerfect::OnPostRender(engine::Camera& camera) {
    if (!usedTarget_) return;
    camera.SetTargetTexture(nullptr);
    if (usePallete && !colors.empty()) engine::Graphics::BlitWithPalette(*renderTexture, colors);
    if (lowRes) engine::Graphics::Blit(*renderTexture);
}

}  // namespace floemark
