#include "engine/render/Painter.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/render/RenderDevice.h"
#include "engine/render/Texture.h"

namespace engine {

uint8_t ColorByte(float v) { return static_cast<uint8_t>(std::lround(mathf::Clamp01(v) * 255.0f)); }

void Painter::Clear(Color c) {
    SDL_SetRenderDrawColor(device_.sdl(), ColorByte(c.r), ColorByte(c.g), ColorByte(c.b), ColorByte(c.a));
    SDL_RenderClear(device_.sdl());
}

void Painter::DrawQuad(const Texture& texture, const Rect& source, const Affine2& unitToWorld, Color tint, bool flipX,
                       bool flipY) {
    if (tint.a <= 0 || source.width <= 0 || source.height <= 0) return;
    SDL_Texture* t = texture.Native(device_);
    if (!t) return;
    Affine2 q = view_.WorldToPixels() * unitToWorld;
    // The image's axes on the target: u along ex, v (up in the picture) along ey.
    float w = std::sqrt(q.a * q.a + q.b * q.b), h = std::sqrt(q.c * q.c + q.d * q.d);
    if (w < 1e-4f || h < 1e-4f) return;
    float angle = std::atan2(q.b, q.a);
    // SDL draws rows downward; the picture's downward direction is -ey. After SDL's turn
    // by `angle` its downward axis is (-sin, cos): the opposite means a vertical mirror.
    bool mirrorV = (-q.c) * -std::sin(angle) + (-q.d) * std::cos(angle) < 0;
    bool mirrorH = false;
    float degrees = angle * kRad2Deg;
    if (mirrorV && std::fabs(degrees) > 90) {
        // A vertical mirror turned half a circle is a horizontal mirror: keeps the angle small.
        degrees += degrees > 0 ? -180 : 180;
        mirrorV = false;
        mirrorH = true;
    }
    mirrorH ^= flipX;
    mirrorV ^= flipY;
    Vector2 c = q.Apply({0.5f, 0.5f});
    SDL_FRect dst{c.x - w * 0.5f, c.y - h * 0.5f, w, h};
    if (std::fabs(degrees) < 1e-3f) {
        // Unturned, the quad covers whole pixels from its rounded corners: a picture meant
        // to be drawn one texel per pixel (a text) that comes out a hair narrower than its
        // texels would otherwise lose a column to the renderer's rounding (the stem of an l).
        float x0 = std::round(dst.x), y0 = std::round(dst.y);
        dst = {x0, y0, std::round(dst.x + dst.w) - x0, std::round(dst.y + dst.h) - y0};
        if (dst.w <= 0 || dst.h <= 0) return;
    }
    // Whole texels: a part of a texel (a gauge filled by a fraction) takes the texel.
    int sx0 = static_cast<int>(std::floor(source.x + 1e-3f)), sy0 = static_cast<int>(std::floor(source.y + 1e-3f));
    int sx1 = std::max(sx0 + 1, static_cast<int>(std::ceil(source.xMax() - 1e-3f)));
    int sy1 = std::max(sy0 + 1, static_cast<int>(std::ceil(source.yMax() - 1e-3f)));
    SDL_Rect src{sx0, texture.height() - sy1, sx1 - sx0, sy1 - sy0};
    SDL_SetTextureColorMod(t, ColorByte(tint.r), ColorByte(tint.g), ColorByte(tint.b));
    SDL_SetTextureAlphaMod(t, ColorByte(tint.a));
    int flip = (mirrorH ? SDL_FLIP_HORIZONTAL : 0) | (mirrorV ? SDL_FLIP_VERTICAL : 0);
    SDL_RenderCopyExF(device_.sdl(), t, &src, &dst, static_cast<double>(degrees), nullptr,
                      static_cast<SDL_RendererFlip>(flip));
}

namespace {
// Picture pixels of the sprite per mask pixel, at most: a fine mask over a coarse sprite
// is followed at the mask's own grain.
constexpr int kMaxMaskedScale = 8;
constexpr int kMaxMaskedPixels = 2048 * 2048;
}  // namespace

void Painter::DrawMaskedQuad(const Texture& texture, const Rect& source, const Affine2& unitToWorld, Color tint,
                             bool flipX, bool flipY, const std::vector<MaskShape>& masks, bool visibleInside) {
    if (masks.empty()) {
        if (!visibleInside) DrawQuad(texture, source, unitToWorld, tint, flipX, flipY);
        return;
    }
    if (tint.a <= 0 || source.width <= 0 || source.height <= 0 || texture.picture().empty()) return;
    if (std::fabs(unitToWorld.Determinant()) < 1e-12f) return;

    // Where each mask lies over the sprite's unit square (flips are the renderer's).
    RenderDevice::MaskedKey key{&texture, texture.version(), source, visibleInside, 0, 0, {}};
    for (const auto& m : masks) {
        if (std::fabs(m.unitToWorld.Determinant()) < 1e-12f) continue;
        Affine2 spriteToMask = m.unitToWorld.Inverse() * unitToWorld;
        if (flipX || flipY) {
            // The picture's own square, before the flip the renderer applies.
            Affine2 flip{flipX ? -1.0f : 1.0f, 0, 0, flipY ? -1.0f : 1.0f, flipX ? 1.0f : 0.0f, flipY ? 1.0f : 0.0f};
            spriteToMask = spriteToMask * flip;
        }
        key.masks.push_back({m.texture, m.texture ? m.texture->version() : 0, m.source, m.alphaCutoff, spriteToMask});
    }
    // As fine as the sprite's picture, as the screen shows it, and as its finest mask.
    const int sw = std::max(1, static_cast<int>(std::lround(source.width)));
    const int sh = std::max(1, static_cast<int>(std::lround(source.height)));
    const Affine2 toPixels = view_.WorldToPixels() * unitToWorld;
    int w = std::max(sw, static_cast<int>(std::ceil(std::hypot(toPixels.a, toPixels.b) - 1e-3f)));
    int h = std::max(sh, static_cast<int>(std::ceil(std::hypot(toPixels.c, toPixels.d) - 1e-3f)));
    for (const auto& part : key.masks) {
        if (!part.texture) continue;
        const Affine2& r = part.spriteToMask;
        w = std::max(w, std::min(sw * kMaxMaskedScale,
                                 static_cast<int>(std::ceil(std::hypot(r.a, r.b) * part.source.width - 1e-3f))));
        h = std::max(h, std::min(sh * kMaxMaskedScale,
                                 static_cast<int>(std::ceil(std::hypot(r.c, r.d) * part.source.height - 1e-3f))));
    }
    while (static_cast<long>(w) * h > kMaxMaskedPixels) w = std::max(1, w / 2), h = std::max(1, h / 2);
    key.width = w;
    key.height = h;
    std::shared_ptr<Texture> cut = device_.FindMasked(key);
    if (!cut) {
        const Picture& pic = texture.picture();
        Picture out(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const Vector2 uv{(static_cast<float>(x) + 0.5f) / static_cast<float>(w),
                                 (static_cast<float>(y) + 0.5f) / static_cast<float>(h)};
                bool inside = false;
                for (size_t i = 0; i < key.masks.size() && !inside; ++i) {
                    const auto& m = key.masks[i];
                    const Vector2 muv = m.spriteToMask.Apply(uv);
                    if (muv.x < 0 || muv.y < 0 || muv.x >= 1 || muv.y >= 1) continue;
                    if (!m.texture) {
                        inside = true;
                        continue;
                    }
                    const auto* mask = static_cast<const Texture*>(m.texture);
                    const int mx = static_cast<int>(m.source.x + muv.x * m.source.width);
                    const int my = static_cast<int>(m.source.y + muv.y * m.source.height);
                    inside = mask->picture().GetPixel(mx, my).a / 255.0f > m.alphaCutoff;
                }
                if (inside != visibleInside) continue;
                out.SetPixel(x, y,
                             pic.GetPixel(static_cast<int>(source.x + uv.x * source.width),
                                          static_cast<int>(source.y + uv.y * source.height)));
            }
        cut = Texture::FromPicture(std::move(out));
        device_.KeepMasked(std::move(key), cut);
    }
    DrawQuad(*cut, Rect{0, 0, static_cast<float>(cut->width()), static_cast<float>(cut->height())}, unitToWorld, tint,
             flipX, flipY);
}

void Painter::DrawTriangles(const std::vector<Vector2>& points, const std::vector<Color>& colors,
                            const std::vector<int>& indices) {
    if (points.empty() || points.size() != colors.size()) return;
    Affine2 m = view_.WorldToPixels();
    std::vector<SDL_Vertex> verts(points.size());
    for (size_t i = 0; i < points.size(); ++i) {
        Vector2 p = m.Apply(points[i]);
        const Color& c = colors[i];
        verts[i] = {{p.x, p.y}, {ColorByte(c.r), ColorByte(c.g), ColorByte(c.b), ColorByte(c.a)}, {0, 0}};
    }
    SDL_RenderGeometry(device_.sdl(), nullptr, verts.data(), static_cast<int>(verts.size()), indices.data(),
                       static_cast<int>(indices.size()));
}

void Painter::DrawFullTarget(SDL_Texture* texture) {
    if (!texture) return;
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
    SDL_RenderCopy(device_.sdl(), texture, nullptr, nullptr);
}

}  // namespace engine
