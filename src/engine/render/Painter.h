// Draws onto the current target of one device through a view of the world: textured
// quads (sprites, interface images, texts), quads cut by masks, and coloured triangles
// (lines). Every drawable of the world and of the interface goes through it.
#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/render/Rect.h"

struct SDL_Texture;

namespace engine {

class RenderDevice;
class Texture;

// Which part of the world a target shows: the world point at its middle and the pixels
// per world unit. Pixel coordinates run from the top-left corner, y down, as SDL's do.
struct View {
    Vector2 center;
    float pixelsPerUnit = 1;
    int width = 1, height = 1;

    Affine2 WorldToPixels() const {
        float k = pixelsPerUnit;
        return {k, 0, 0, -k, width * 0.5f - center.x * k, height * 0.5f + center.y * k};
    }
    Vector2 PixelsToWorld(Vector2 p) const {
        return {center.x + (p.x - width * 0.5f) / pixelsPerUnit, center.y - (p.y - height * 0.5f) / pixelsPerUnit};
    }
};

// The map from the unit square (u, v in 0..1, v up) onto a rectangle.
inline Affine2 UnitToRect(const Rect& r) { return {r.width, 0, 0, r.height, r.x, r.y}; }

// A shape that masks: the opaque pixels of a texture's area (alpha above the cutoff), or a
// whole rectangle when the texture is null, placed in the world by unitToWorld.
struct MaskShape {
    const Texture* texture = nullptr;
    Rect source;
    Affine2 unitToWorld;
    float alphaCutoff = 0;
};

class Painter {
public:
    Painter(RenderDevice& device, View view) : device_(device), view_(view) {}

    RenderDevice& device() const { return device_; }
    const View& view() const { return view_; }
    void SetView(const View& v) { view_ = v; }

    void Clear(Color c);
    // Draws `source` (picture pixels, y up) of `texture` onto the image of the unit square
    // under unitToWorld, tinted; flips mirror the picture inside that image.
    void DrawQuad(const Texture& texture, const Rect& source, const Affine2& unitToWorld, Color tint,
                  bool flipX = false, bool flipY = false);
    // The same, keeping only the pixels inside any of `masks` (or outside all of them).
    // Composed on the CPU: a mask is a picture's shape, which SDL's blend modes cannot cut.
    void DrawMaskedQuad(const Texture& texture, const Rect& source, const Affine2& unitToWorld, Color tint, bool flipX,
                        bool flipY, const std::vector<MaskShape>& masks, bool visibleInside);
    // Triangles in world space with a colour per point (lines are drawn with these).
    void DrawTriangles(const std::vector<Vector2>& points, const std::vector<Color>& colors,
                       const std::vector<int>& indices);
    // A native texture stretched over the whole target.
    void DrawFullTarget(SDL_Texture* texture);

private:
    RenderDevice& device_;
    View view_;
};

uint8_t ColorByte(float v);

}  // namespace engine
