// The colours of pixel maps: one printable character per colour. '.' is always clear.
// A palette can be written once as text and shared by many pixel maps, which keeps the
// game's pictures on one set of colours.
//
// Text form, one entry a line (blank lines and lines starting with '#' followed by
// anything but " =" are comments):
//
//     W = #ffffff      white
//     b = #3366cc80    blue, half transparent (#RRGGBBAA)
#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "engine/art/ArtError.h"
#include "engine/core/Picture.h"

namespace engine {

class Palette {
public:
    static constexpr char kClear = '.';

    // Any printable character but a blank or '.'; false for those.
    bool Set(char letter, Pixel colour);
    // The colour of a letter; nothing for a letter not in the palette.
    std::optional<Pixel> Find(char letter) const;
    // Entries of `other` are added, replacing letters both have.
    void Merge(const Palette& other);

    // Reads one line of palette text: an entry, a comment or a blank line. False, with
    // the fault in `error`, for a bad entry.
    bool AddLine(std::string_view line, int lineNumber, ArtError* error = nullptr);
    // A whole palette text.
    static std::optional<Palette> Parse(std::string_view text, ArtError* error = nullptr);
    // "#RRGGBB" or "#RRGGBBAA".
    static std::optional<Pixel> ParseColour(std::string_view text);

private:
    std::array<std::optional<Pixel>, 128> colours_{};
};

}  // namespace engine
