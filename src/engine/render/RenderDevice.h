// One SDL renderer (a window's or a software surface's) with a serial number that is
// never reused. Textures keep their uploads per device and ask by serial whether the
// device is still alive, so a texture may outlive the renderer it was drawn with, and may
// be made before any renderer exists.
#pragma once

#include <cstdint>
#include <map>
#include <utility>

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

private:
    SDL_Renderer* renderer_;
    uint64_t serial_;
    std::map<std::pair<int, int>, SDL_Texture*> scratch_;
};

}  // namespace engine
