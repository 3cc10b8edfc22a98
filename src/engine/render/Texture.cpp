/*
 * Keeps a picture on the CPU and lends it to each render device as an SDL texture made on demand.
 * Native holds one upload per device, stamped with the picture version it was filled from.
 * SetPicture only raises the version, and the next Native call on each device refreshes the
 * pixels.
 */
#include "engine/render/Texture.h"

#include <SDL.h>

#include "engine/render/RenderDevice.h"

namespace engine {

// Flips the rows, since pictures start at the bottom and SDL at the top, and packs each pixel into
// one number: r 255, g 128, b 0, a 255 becomes 0xFFFF8000.
std::vector<uint32_t> ToTopDownArgb(const Picture& picture) {
    int w = picture.width(), h = picture.height();
    std::vector<uint32_t> out(static_cast<size_t>(w) * static_cast<size_t>(h));
    const auto& px = picture.pixels();
    for (int y = 0; y < h; ++y) {
        const Pixel* src = px.data() + static_cast<size_t>(h - 1 - y) * static_cast<size_t>(w);
        uint32_t* dst = out.data() + static_cast<size_t>(y) * static_cast<size_t>(w);
        for (int x = 0; x < w; ++x)
            dst[x] = (uint32_t{src[x].a} << 24) | (uint32_t{src[x].r} << 16) | (uint32_t{src[x].g} << 8) | src[x].b;
    }
    return out;
}

Texture::Texture(Picture picture) : picture_(std::make_shared<const Picture>(std::move(picture))) {}

// A null picture is replaced by an empty one, so the other methods can use picture_ without a
// test.
Texture::Texture(std::shared_ptr<const Picture> picture)
    : picture_(picture ? std::move(picture) : std::make_shared<const Picture>()) {}

Texture::~Texture() {
    // An upload dies with its renderer, so it is destroyed here only if its device can still be
    // found.
    for (auto& u : uploads_)
        if (RenderDevice::Find(u.device)) SDL_DestroyTexture(u.texture);
}

std::shared_ptr<Texture> Texture::FromPicture(Picture picture) { return std::make_shared<Texture>(std::move(picture)); }

std::shared_ptr<Texture> Texture::FromShared(std::shared_ptr<const Picture> picture) {
    return std::make_shared<Texture>(std::move(picture));
}

std::shared_ptr<Texture> Texture::FromPixels(int width, int height, const std::vector<uint8_t>& data, int channels) {
    // Sizes that don't fit the data give an empty texture, not null: 2 x 2 with 3 channels needs
    // exactly 12 bytes.
    if (width <= 0 || height <= 0 || (channels != 3 && channels != 4) ||
        data.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * static_cast<size_t>(channels))
        return FromPicture(Picture());
    Picture p(width, height);
    auto& px = p.pixels();
    for (size_t i = 0; i < px.size(); ++i) {
        const uint8_t* s = data.data() + i * static_cast<size_t>(channels);
        // Three-channel data has no alpha and becomes opaque. Rows are kept in the order given, so
        // the first is the bottom one.
        px[i] = {s[0], s[1], s[2], channels == 4 ? s[3] : uint8_t{255}};
    }
    return FromPicture(std::move(p));
}

const std::shared_ptr<Texture>& Texture::White() {
    static const std::shared_ptr<Texture> white = FromPicture(Picture(1, 1, Pixel{255, 255, 255, 255}));
    return white;
}

void Texture::SetPicture(Picture picture) {
    picture_ = std::make_shared<const Picture>(std::move(picture));
    ++version_;
}

// Returns null for an empty picture or when SDL can't make the texture. The texture remains owned
// by this object, and a later call may destroy it after a size change.
SDL_Texture* Texture::Native(RenderDevice& device) const {
    if (picture_->empty()) return nullptr;
    Upload* found = nullptr;
    for (auto& u : uploads_)
        if (u.device == device.serial()) {
            found = &u;
            break;
        }
    if (found && found->version == version_) return found->texture;
    // An SDL texture can't be resized, so one of another size is dropped and made anew; at equal
    // size only its pixels are replaced.
    if (found && (found->width != width() || found->height != height())) {
        SDL_DestroyTexture(found->texture);
        std::erase_if(uploads_, [&](const Upload& u) { return u.device == device.serial(); });
        found = nullptr;
    }
    if (!found) {
        // Uploads to renderers that are gone are forgotten: their renderer freed them.
        std::erase_if(uploads_, [](const Upload& u) { return !RenderDevice::Find(u.device); });
        SDL_Texture* t =
            SDL_CreateTexture(device.sdl(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, width(), height());
        if (!t) return nullptr;
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);
        uploads_.push_back({device.serial(), t, 0, width(), height()});
        // Taken after the push, which may move the vector's elements.
        found = &uploads_.back();
    }
    auto pixels = ToTopDownArgb(*picture_);
    SDL_UpdateTexture(found->texture, nullptr, pixels.data(), width() * 4);
    found->version = version_;
    return found->texture;
}

}  // namespace engine
