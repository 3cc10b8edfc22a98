// A picture that can be drawn: the pixels stay in memory (row 0 at the bottom) and are
// uploaded to a renderer the first time they are drawn there, so textures can be made at
// any time, before any window exists, and survive the renderer. Point filtering and
// clamped edges always: the game's art is pixel art.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Picture.h"

struct SDL_Texture;

namespace engine {

class RenderDevice;

class Texture {
public:
    explicit Texture(Picture picture);
    // A picture kept elsewhere (the art catalogue's), shared rather than copied.
    explicit Texture(std::shared_ptr<const Picture> picture);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    static std::shared_ptr<Texture> FromPicture(Picture picture);
    static std::shared_ptr<Texture> FromShared(std::shared_ptr<const Picture> picture);
    // From 8-bit channels, 3 (RGB, opaque) or 4 (RGBA) per pixel, bottom row first.
    // A size that does not match the data gives an empty texture.
    static std::shared_ptr<Texture> FromPixels(int width, int height, const std::vector<uint8_t>& data, int channels);
    // One opaque white pixel, for plain colours.
    static const std::shared_ptr<Texture>& White();

    int width() const { return picture_->width(); }
    int height() const { return picture_->height(); }
    const Picture& picture() const { return *picture_; }
    // New pixels; drawn from the next frame on.
    void SetPicture(Picture picture);
    uint32_t version() const { return version_; }

    // The texture on `device`, uploaded or refreshed as needed; null for an empty picture.
    SDL_Texture* Native(RenderDevice& device) const;

private:
    struct Upload {
        uint64_t device;
        SDL_Texture* texture;
        uint32_t version;
        int width, height;
    };
    std::shared_ptr<const Picture> picture_;  // never null
    uint32_t version_ = 1;
    mutable std::vector<Upload> uploads_;
};

// Pixels of a picture in SDL's layout (top row first, ARGB8888 words).
std::vector<uint32_t> ToTopDownArgb(const Picture& picture);

}  // namespace engine
