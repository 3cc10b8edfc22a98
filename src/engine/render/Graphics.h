// Drawing calls for camera effects, and the palette look: put a low-resolution target on
// the screen enlarged with sharp pixels, as it is or with every pixel turned into the
// nearest colour of a palette. The palette pass runs on the CPU over the target's pixels
// read back, which is cheap at the small sizes it is meant for.
#pragma once

#include <vector>

#include "engine/core/Picture.h"

namespace engine {

class RenderTexture;

struct Graphics {
    // Draws `source` over the whole screen. Only while a frame is drawn (in a camera
    // effect's OnPostRender); false otherwise.
    static bool Blit(RenderTexture& source);
    // The same through `palette`.
    static bool BlitWithPalette(RenderTexture& source, const std::vector<Color>& palette);

    // A palette picture's colours: its bottom row, left to right.
    static std::vector<Color> PaletteOf(const Picture& palette);
    // Every pixel becomes the nearest palette colour (by distance in red, green and
    // blue); alpha stays. An empty palette leaves the picture as it is.
    static void ApplyPalette(Picture& picture, const std::vector<Color>& palette);
};

}  // namespace engine
