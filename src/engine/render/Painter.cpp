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
struct Sampler {
    Affine2 pixelsToUnit;
    const Texture* texture;
    Rect source;
};
}  // namespace

void Painter::DrawMaskedQuad(const Texture& texture, const Rect& source, const Affine2& unitToWorld, Color tint, bool flipX,
                             bool flipY, const std::vector<MaskShape>& masks, bool visibleInside) {
    if (masks.empty()) {
        if (!visibleInside) DrawQuad(texture, source, unitToWorld, tint, flipX, flipY);
        return;
    }
    if (tint.a <= 0 || source.width <= 0 || source.height <= 0 || texture.picture().empty()) return;
    Affine2 toPixels = view_.WorldToPixels() * unitToWorld;
    if (std::fabs(toPixels.Determinant()) < 1e-8f) return;

    // The bounding box of the quad on the target.
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (Vector2 corner : {Vector2{0, 0}, Vector2{1, 0}, Vector2{0, 1}, Vector2{1, 1}}) {
        Vector2 p = toPixels.Apply(corner);
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    }
    int bx0 = std::max(0, static_cast<int>(std::floor(x0))), by0 = std::max(0, static_cast<int>(std::floor(y0)));
    int bx1 = std::min(view_.width, static_cast<int>(std::ceil(x1))), by1 = std::min(view_.height, static_cast<int>(std::ceil(y1)));
    if (bx1 <= bx0 || by1 <= by0) return;
    int bw = bx1 - bx0, bh = by1 - by0;

    Affine2 inv = toPixels.Inverse();
    std::vector<Sampler> maskSamplers;
    for (const auto& m : masks) {
        Affine2 mp = view_.WorldToPixels() * m.unitToWorld;
        if (std::fabs(mp.Determinant()) < 1e-8f) continue;
        maskSamplers.push_back({mp.Inverse(), m.texture, m.source});
    }
    std::vector<float> cutoffs;
    for (const auto& m : masks) cutoffs.push_back(m.alphaCutoff);

    const Picture& pic = texture.picture();
    float tr = mathf::Clamp01(tint.r), tg = mathf::Clamp01(tint.g), tb = mathf::Clamp01(tint.b), ta = mathf::Clamp01(tint.a);
    std::vector<uint32_t> out(static_cast<size_t>(bw) * static_cast<size_t>(bh), 0);
    for (int py = by0; py < by1; ++py) {
        for (int px = bx0; px < bx1; ++px) {
            Vector2 p{px + 0.5f, py + 0.5f};
            Vector2 uv = inv.Apply(p);
            if (uv.x < 0 || uv.y < 0 || uv.x >= 1 || uv.y >= 1) continue;
            bool inside = false;
            for (size_t i = 0; i < maskSamplers.size() && !inside; ++i) {
                const auto& m = maskSamplers[i];
                Vector2 muv = m.pixelsToUnit.Apply(p);
                if (muv.x < 0 || muv.y < 0 || muv.x >= 1 || muv.y >= 1) continue;
                if (!m.texture) {
                    inside = true;
                    continue;
                }
                int mx = static_cast<int>(m.source.x + muv.x * m.source.width);
                int my = static_cast<int>(m.source.y + muv.y * m.source.height);
                inside = m.texture->picture().GetPixel(mx, my).a / 255.0f > cutoffs[i];
            }
            if (inside != visibleInside) continue;
            float u = flipX ? 1 - uv.x : uv.x, v = flipY ? 1 - uv.y : uv.y;
            Pixel s = pic.GetPixel(static_cast<int>(source.x + u * source.width), static_cast<int>(source.y + v * source.height));
            uint32_t a = ColorByte(s.a / 255.0f * ta);
            if (a == 0) continue;
            uint32_t r = ColorByte(s.r / 255.0f * tr), g = ColorByte(s.g / 255.0f * tg), b = ColorByte(s.b / 255.0f * tb);
            out[static_cast<size_t>(py - by0) * static_cast<size_t>(bw) + static_cast<size_t>(px - bx0)] =
                (a << 24) | (r << 16) | (g << 8) | b;
        }
    }
    SDL_Texture* scratch = device_.Scratch(view_.width, view_.height);
    if (!scratch) return;
    SDL_Rect box{bx0, by0, bw, bh};
    SDL_UpdateTexture(scratch, &box, out.data(), bw * 4);
    SDL_RenderCopy(device_.sdl(), scratch, &box, &box);
}

void Painter::DrawTriangles(const std::vector<Vector2>& points, const std::vector<Color>& colors, const std::vector<int>& indices) {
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
