// A picture the renderer draws into instead of the screen: a camera given one draws the
// world into it (a low-resolution target, say), and a camera effect then puts it on the
// screen (Graphics::Blit, Graphics::BlitWithPalette). Point filtering, like every texture.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Picture.h"

struct SDL_Texture;

namespace engine {

class RenderDevice;

class RenderTexture {
public:
    RenderTexture(int width, int height);
    ~RenderTexture();
    RenderTexture(const RenderTexture&) = delete;
    RenderTexture& operator=(const RenderTexture&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }

    // What was last drawn into it (row 0 at the bottom); empty before the first drawing
    // or once its renderer is gone.
    Picture ReadPixels() const;

    // The drawing target on `device`, made on first use.
    SDL_Texture* Native(RenderDevice& device);

private:
    struct Target {
        uint64_t device;
        SDL_Texture* texture;
    };
    int width_, height_;
    std::vector<Target> targets_;
    uint64_t lastDevice_ = 0;
};

}  // namespace engine
