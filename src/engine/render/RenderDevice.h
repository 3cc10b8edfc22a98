// One SDL renderer (a window's or a software surface's) with a serial number that is
// never reused. Textures keep their uploads per device and ask by serial whether the
// device is still alive, so a texture may outlive the renderer it was drawn with, and may
// be made before any renderer exists.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/render/Rect.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class RenderDevice {
public:
    // Takes ownership of `renderer`.
    explicit RenderDevice(SDL_Renderer* renderer);
    ~RenderDevice();
    RenderDevice(const RenderDevice&) = delete;
    RenderDevice& operator=(const RenderDevice&) = delete;

    SDL_Renderer* sdl() const { return renderer_; }
    uint64_t serial() const { return serial_; }

    // The live device with this serial, or null once it is gone.
    static RenderDevice* Find(uint64_t serial);

    // A streaming texture of at least w x h pixels for pictures made on the CPU each frame
    // (masked sprites, palette passes). Owned by the device.
    SDL_Texture* Scratch(int w, int h);

    // Masked sprites: a sprite's picture with what its masks hide cleared, made once for
    // each way the masks lie over it and then drawn by the renderer like any sprite. A
    // picture not asked for in a second of frames is let go.
    struct MaskedKey {
        const void* texture;
        uint32_t version;
        Rect source;
        bool visibleInside;
        int width, height;  // the masked picture's pixels
        struct Part {
            const void* texture;
            uint32_t version;
            Rect source;
            float alphaCutoff;
            Affine2 spriteToMask;  // the sprite's unit square into the mask's
        };
        std::vector<Part> masks;
        bool Matches(const MaskedKey& o) const;
    };
    std::shared_ptr<class Texture> FindMasked(const MaskedKey& key);
    void KeepMasked(MaskedKey key, std::shared_ptr<class Texture> picture);
    // Called once a frame, before drawing.
    void BeginFrame();
    // How many masked pictures were made so far (each one costs a pass over its pixels).
    uint64_t maskedPicturesMade() const { return maskedMade_; }

private:
    struct Masked {
        MaskedKey key;
        std::shared_ptr<class Texture> picture;
        uint64_t lastUse;
    };
    std::vector<Masked> masked_;
    uint64_t frame_ = 0, maskedMade_ = 0;
    SDL_Renderer* renderer_;
    uint64_t serial_;
    std::map<std::pair<int, int>, SDL_Texture*> scratch_;
};

}  // namespace engine
