/*
 * Draws a render texture over the full target, either as it is or with its colours first matched
 * to a palette. Both ways return false without drawing when there is no render module or painter.
 * The palette way reads the pixels back, recolours them in memory and draws them through the
 * module's scratch texture, which makes it the slower one.
 */
#include "engine/render/Graphics.h"

#include <algorithm>
#include <unordered_map>

#include "engine/render/RenderModule.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture.h"

namespace engine {

bool Graphics::Blit(RenderTexture& source) {
    RenderModule* m = RenderModule::Current();
    if (!m || !m->painter()) return false;
    m->painter()->DrawFullTarget(source.Native(m->device()));
    return true;
}

bool Graphics::BlitWithPalette(RenderTexture& source, const std::vector<Color>& palette) {
    RenderModule* m = RenderModule::Current();
    if (!m || !m->painter()) return false;
    Picture p = source.ReadPixels();
    if (p.empty()) return false;
    ApplyPalette(p, palette);
    Texture& scratch = m->ScratchTexture();
    scratch.SetPicture(std::move(p));
    m->painter()->DrawFullTarget(scratch.Native(m->device()));
    return true;
}

std::vector<Color> Graphics::PaletteOf(const Picture& palette) {
    std::vector<Color> out;
    out.reserve(static_cast<size_t>(std::max(0, palette.width())));
    // Only row 0 is read, one colour per column.
    for (int x = 0; x < palette.width(); ++x) out.push_back(palette.GetColor(x, 0));
    return out;
}

void Graphics::ApplyPalette(Picture& picture, const std::vector<Color>& palette) {
    // The search below starts from colours[0], so it needs at least one entry.
    if (palette.empty()) return;
    std::vector<Pixel> colours;
    colours.reserve(palette.size());
    for (const Color& c : palette) colours.push_back(Pixel::FromColor(c));
    // A low-resolution frame has few distinct colours: each is matched once.
    std::unordered_map<uint32_t, Pixel> nearest;
    for (Pixel& p : picture.pixels()) {
        // Alpha is left out of the key because it plays no part in the match; each pixel keeps its
        // own.
        uint32_t key = (uint32_t{p.r} << 16) | (uint32_t{p.g} << 8) | p.b;
        auto it = nearest.find(key);
        if (it == nearest.end()) {
            Pixel best = colours[0];
            int bestDistance = -1;
            for (const Pixel& c : colours) {
                int dr = int{p.r} - c.r, dg = int{p.g} - c.g, db = int{p.b} - c.b;
                int d = dr * dr + dg * dg + db * db;
                // On a tie the earlier palette entry wins: grey 100 is 300 away from both grey 90
                // and grey 110.
                if (bestDistance < 0 || d < bestDistance) bestDistance = d, best = c;
            }
            it = nearest.emplace(key, best).first;
        }
        p = {it->second.r, it->second.g, it->second.b, p.a};
    }
}

}  // namespace engine
