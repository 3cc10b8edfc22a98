// A font file and what the interface does with it: lay a text out in lines (breaks at
// "\n", word wrap inside a width) and paint the lines as a picture of white glyphs whose
// alpha is the coverage, for a Text to tint. Two fonts come with the system: GNU Unifont,
// the pixel font that covers every language of the game (Latin with its accents, Polish,
// Cyrillic), and DejaVu Sans for long texts. Sizes are in pixels.
//
// A font falls back on others for the characters it has no glyph of its own for, as a
// name a player typed may hold: the pixel font on Unifont's upper planes (emoji and the
// like, in the same pixel look), the long-text font on the pixel font. A character no font
// of the chain draws shows as one clear mark, the replacement character U+FFFD; the
// characters that are never drawn (joiners, variation selectors, direction marks) take no
// room at all, so an emoji followed by its variation selector shows as the emoji alone.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Picture.h"

typedef struct _TTF_Font TTF_Font;

namespace engine {

struct TextLayout {
    std::vector<std::string> lines;
    std::vector<int> widths;  // pixels, per line
    int width = 0;            // the widest line
    int height = 0;           // from the top of the first line to the bottom of the last
    int lineSkip = 0;         // from one line's top to the next one's
    int lineHeight = 0;       // one line's height
    // False when a word was wider than the wrap width and had to be broken.
    bool wordsWhole = true;
};

class Font {
public:
    explicit Font(std::string path, bool pixelFont = false);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // GNU Unifont (fonts-unifont), falling back on its upper planes.
    static const std::shared_ptr<Font>& Pixel();
    // GNU Unifont's planes beyond the basic one (fonts-unifont's unifont_upper).
    static const std::shared_ptr<Font>& PixelUpper();
    // DejaVu Sans (fonts-dejavu-core), falling back on the pixel font.
    static const std::shared_ptr<Font>& Sans();

    // The font tried for what this one has no glyph for; none by default.
    void SetFallback(std::shared_ptr<Font> next) { fallback_ = std::move(next); }
    const std::shared_ptr<Font>& fallback() const { return fallback_; }

    const std::string& path() const { return path_; }
    // The file opens; a font that does not draws nothing and fits nothing.
    bool available() const;

    // `maxWidth` <= 0: no wrapping.
    TextLayout Layout(const std::string& text, int pixelSize, int maxWidth, float lineSpacing = 1) const;
    // `align` places each line: 0 left, 0.5 centred, 1 right.
    Picture Render(const TextLayout& layout, int pixelSize, float align) const;
    // The font has a glyph of its own for the code point (it would not draw the
    // missing-glyph box for it); false when the file does not open.
    bool HasGlyph(char32_t codePoint) const;
    // This font or one it falls back on draws the code point.
    bool Draws(char32_t codePoint) const { return FontFor(codePoint) != nullptr; }
    // `text` as the font lays it out and draws it: without the characters that are never
    // drawn, with U+FFFD for each that no font of the chain draws.
    std::string Drawable(const std::string& text) const;
    // Characters that are never drawn and take no room (default-ignorable code points).
    static bool NeverDrawn(char32_t codePoint);

private:
    TTF_Font* AtSize(int pixelSize) const;
    // The font of the chain that draws the code point, or null.
    const Font* FontFor(char32_t codePoint) const;
    // A line cut into runs that one font of the chain draws each.
    struct Run {
        const Font* font;
        std::string text;
    };
    std::vector<Run> Runs(const std::string& line) const;
    int Width(int pixelSize, const std::string& s) const;

    std::string path_;
    bool pixelFont_;
    std::shared_ptr<Font> fallback_;
    mutable std::map<int, TTF_Font*> sizes_;
    mutable bool warned_ = false;
};

}  // namespace engine
