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
//
// A font may also have files of more glyphs after its own (AddFace), which count as its
// own. Each character is drawn from the first file of the chain that has it (the font's
// own file, then the files added to it, then the next font's), so a text in several
// scripts lays out and paints as one, every run with the file whose glyphs it is. Where a
// glyph file may still come (the page fetches Unifont's other pages when a name needs
// them), a GlyphSource is asked for the characters that no file of the chain has; a text
// that waits for one is not drawn at all until it is there, rather than shown with marks
// it would lose a moment later.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Picture.h"

typedef struct _TTF_Font TTF_Font;

namespace engine {

// Where the glyphs a font's files lack may come from later.
class GlyphSource {
public:
    virtual ~GlyphSource() = default;
    // Starts bringing the file with the code point's glyph, once; true while it is on its
    // way, false when there is none to bring (the character shows as U+FFFD).
    virtual bool Request(char32_t codePoint) = 0;
};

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
    void SetFallback(std::shared_ptr<Font> next);
    const std::shared_ptr<Font>& fallback() const { return fallback_; }

    const std::string& path() const { return path_; }
    // The file opens; a font that does not draws nothing and fits nothing.
    bool available() const;

    // `maxWidth` <= 0: no wrapping.
    TextLayout Layout(const std::string& text, int pixelSize, int maxWidth, float lineSpacing = 1) const;
    // `align` places each line: 0 left, 0.5 centred, 1 right.
    Picture Render(const TextLayout& layout, int pixelSize, float align) const;
    // The font has a glyph of its own for the code point, in its file or one added to it
    // (it would not draw the missing-glyph box for it); false when no file opens.
    bool HasGlyph(char32_t codePoint) const;
    // This font or one it falls back on draws the code point.
    bool Draws(char32_t codePoint) const { return FontFor(codePoint) != nullptr; }
    // `text` as the font lays it out and draws it: without the characters that are never
    // drawn, with U+FFFD for each that no font of the chain draws.
    std::string Drawable(const std::string& text) const;
    // Characters that are never drawn and take no room (default-ignorable code points).
    static bool NeverDrawn(char32_t codePoint);

    // A file of more glyphs, after those the font has; texts are painted anew with it.
    void AddFace(const std::string& path);
    size_t faceCount() const { return 1 + more_.size(); }
    // Asked for the characters that no file of the chain has (null: nobody).
    void SetGlyphSource(GlyphSource* source) { source_ = source; }
    // True while a character of `text` waits for its glyph file to come (asked of the
    // glyph sources of this font and of those it falls back on).
    bool Waiting(const std::string& text) const;
    // Changes whenever a font of the process gains a file or a fallback: what was painted
    // before may look different now.
    static uint64_t generation() { return generation_; }
    // Has every text painted anew (a glyph file that was awaited will not come).
    static void Repaint() { ++generation_; }

private:
    TTF_Font* AtSize(int pixelSize) const;
    // This font's own file has a glyph for the code point (not the files added to it).
    bool FileHasGlyph(char32_t codePoint) const;
    // The file of the chain that draws the code point (a font's own, or one added to it),
    // or null.
    const Font* FontFor(char32_t codePoint) const;
    // A line cut into runs that one file of the chain draws each.
    struct Run {
        const Font* font;
        std::string text;
    };
    std::vector<Run> Runs(const std::string& line) const;
    int Width(int pixelSize, const std::string& s) const;

    std::string path_;
    bool pixelFont_;
    std::shared_ptr<Font> fallback_;
    std::vector<std::unique_ptr<Font>> more_;
    GlyphSource* source_ = nullptr;
    mutable std::map<int, TTF_Font*> sizes_;
    mutable bool warned_ = false;
    static inline uint64_t generation_ = 0;
};

}  // namespace engine
