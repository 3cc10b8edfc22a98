// Pictures kept as text: a palette block giving each letter a colour, then the rows of
// the picture, one letter per pixel ('.' is clear). The text reads as the picture looks:
// its last row is the picture's bottom row (row 0).
//
//     # the ice block's chip
//     palette
//       W = #ffffff
//       b = #a0d8f0
//     pixels
//       .WW.
//       WbbW
//       .WW.
//
// Blank lines and the rows' indentation are ignored; before the rows, lines starting
// with '#' are comments. The palette block may be left out when a shared palette gives
// every letter; the block's own entries win over the shared ones.
#pragma once

#include <optional>
#include <string_view>

#include "engine/art/ArtError.h"
#include "engine/art/Palette.h"
#include "engine/core/Picture.h"

namespace engine {

class PixelMap {
public:
    // The picture, or nothing with the first fault in `error` (an unknown letter, rows of
    // different widths, a bad palette entry, no rows).
    static std::optional<Picture> Parse(std::string_view text, ArtError* error = nullptr,
                                        const Palette* shared = nullptr);
    // For the game's own art, which is known to be good: a faulty text is reported on the
    // console and gives a small magenta picture that shows where it is used.
    static Picture Load(std::string_view text, const Palette* shared = nullptr, std::string_view name = "");
};

}  // namespace engine
