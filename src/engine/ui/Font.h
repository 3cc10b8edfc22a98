// A font file and what the interface does with it: lay a text out in lines (breaks at
// "\n", word wrap inside a width) and paint the lines as a picture of white glyphs whose
// alpha is the coverage, for a Text to tint. Two fonts come with the system: GNU Unifont,
// the pixel font that covers every language of the game (Latin with its accents, Polish,
// Cyrillic), and DejaVu Sans for long texts. Sizes are in pixels.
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

    // GNU Unifont (fonts-unifont).
    static const std::shared_ptr<Font>& Pixel();
    // DejaVu Sans (fonts-dejavu-core).
    static const std::shared_ptr<Font>& Sans();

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

private:
    TTF_Font* AtSize(int pixelSize) const;
    int Width(TTF_Font* f, const std::string& s) const;

    std::string path_;
    bool pixelFont_;
    mutable std::map<int, TTF_Font*> sizes_;
    mutable bool warned_ = false;
};

}  // namespace engine
