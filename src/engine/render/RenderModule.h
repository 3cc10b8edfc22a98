// The renderer: an engine module that draws each frame over SDL2's 2D renderer. First the
// main camera clears to its background colour and draws the world (every live sprite and
// line of the scene, by sorting layer, order in the layer, then creation; a sorting group
// sorts as one piece), into its target texture if it has one, with its camera effects
// around that; then the interface's canvases by their order, over the world.
//
// Two backends: a window (accelerated renderer with vsync, resizable) and headless (a
// software renderer on a surface in memory, for floemark-sim and tests), which draws only
// when asked (Render) unless told to draw every frame. Either tells Input the screen size.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Picture.h"
#include "engine/render/Painter.h"
#include "engine/render/RenderDevice.h"

struct SDL_Window;
struct SDL_Surface;

namespace engine {

class Camera;
class Renderer;
class Texture;

class RenderModule : public EngineModule {
public:
    // Null with `error` set when no window can be opened.
    static std::unique_ptr<RenderModule> OpenWindow(const std::string& title, int width, int height,
                                                    std::string& error);
    static std::unique_ptr<RenderModule> CreateHeadless(int width, int height, std::string& error);
    ~RenderModule() override;
    RenderModule(const RenderModule&) = delete;
    RenderModule& operator=(const RenderModule&) = delete;

    void Draw(Scene& scene) override;
    // Draws one frame of `scene` now (and shows it, in a window).
    void Render(Scene& scene);

    // The screen as last drawn (row 0 at the bottom).
    Picture ReadPixels() const;
    // Writes the screen as last drawn to a PNG file; the reason on failure.
    std::optional<std::string> SavePng(const std::string& path) const;

    int width() const { return width_; }
    int height() const { return height_; }
    bool headless() const { return window_ == nullptr; }
    SDL_Window* window() const { return window_; }
    bool drawsEachFrame() const { return drawEachFrame_; }
    void SetDrawEachFrame(bool on) { drawEachFrame_ = on; }
    RenderDevice& device() { return *device_; }

    // The module drawing right now and its painter (camera effects draw through them);
    // null outside a frame's drawing.
    static RenderModule* Current() { return current_; }
    Painter* painter() { return painter_ ? &*painter_ : nullptr; }
    // A texture the module keeps for pictures made on the CPU (the palette pass).
    Texture& ScratchTexture();

    // When the last frame's picture was handed over (to the window, or flushed when
    // headless) and when that hand-over returned, for the frame-time probe.
    using Clock = std::chrono::steady_clock;
    Clock::time_point presentBegan() const { return presentBegan_; }
    Clock::time_point presented() const { return presented_; }

    // Called in the window once the frame's picture is finished (drawn to the end, the
    // graphics driver's work included) and just before it is shown: the window's frame
    // pacing waits there, so that what varies in the drawing does not shift the moment
    // the picture appears.
    void SetBeforePresent(std::function<void()> wait) { beforePresent_ = std::move(wait); }

private:
    RenderModule() = default;
    void FollowOutputSize();
    void DrawWorld(Scene& scene, Painter& painter);

    SDL_Window* window_ = nullptr;
    SDL_Surface* surface_ = nullptr;
    std::unique_ptr<RenderDevice> device_;
    bool videoStarted_ = false;
    bool drawEachFrame_ = true;
    int width_ = 1, height_ = 1;
    std::optional<Painter> painter_;
    std::shared_ptr<Texture> scratch_;
    Clock::time_point presentBegan_{}, presented_{};
    std::function<void()> beforePresent_;
    void (*finishDrawing_)() = nullptr;  // the OpenGL driver's glFinish, when it draws

    struct SortKey {
        int layer, order;
        uint64_t serial;
    };
    struct Entry {
        Renderer* renderer;
        const void* group;  // the nearest sorting group, whose masks apply
        SortKey keys[4];
        int depth;
    };
    std::vector<Entry> entries_;
    static inline RenderModule* current_ = nullptr;
};

}  // namespace engine
