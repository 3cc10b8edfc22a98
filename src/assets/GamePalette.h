// The game's one palette: every picture, hand-drawn or made by code, takes its colours
// from these letters, so the whole game reads as one set of pixels. Pixel maps use the
// letters directly; drawing code asks for a letter's colour (optionally with its own
// alpha for translucent effects, which stay on the same hues).
#pragma once

#include <string_view>

#include "engine/art/Palette.h"
#include "engine/core/Picture.h"

namespace floemark {

class GamePalette {
public:
    // The palette as text, one "letter = #rrggbb  name" a line.
    static std::string_view Text();
    // Parsed once; shared by every pixel map of the game.
    static const engine::Palette& Shared();
    // The letters in palette order (darkest group first), as the palette pictures list them.
    static std::string_view Letters();
    // A letter's colour; magenta for a letter that is not in the palette (a fault the art
    // tests catch).
    static engine::Pixel Colour(char letter);
    static engine::Pixel Colour(char letter, uint8_t alpha);
};

}  // namespace floemark
