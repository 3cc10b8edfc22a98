// A font file and what the interface does with it: lay a text out in lines (breaks at
// "\n", word wrap inside a width) and paint the lines as a picture of white glyphs whose
// alpha is the coverage, for a Text to tint. Two fonts come with the system: GNU Unifont,
// the pixel font that covers every language of the game (Latin with its accents, Polish,
// Cyrillic), and DejaVu Sans for long texts. Sizes are in pixels.
//
// A font may have files of more glyphs after its own (AddFace): each character is drawn
// from the first file that has it, so a text in several scripts lays out and paints as
// one. Where a glyph file may still come (the page fetches Unifont's other scripts when a
// name needs them), a GlyphSource is asked for the characters none of the files has; a
// text that waits for one is not drawn at all until it is there, rather than shown with
// the missing-glyph boxes.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Picture.h"

typedef struct _TTF_Font TTF_Font;
struct SDL_Surface;

namespace engine {

// Where the glyphs a font's files lack may come from later.
class GlyphSource {
public:
    virtual ~GlyphSource() = default;
    // Starts bringing the file with the code point's glyph, once; true while it is on its
    // way, false when there is none to bring (the character is drawn as the font's box).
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
    // One of the font's files has a glyph for the code point (it would not draw the
    // missing-glyph box for it); false when no file opens.
    bool HasGlyph(char32_t codePoint) const;

    // A file of more glyphs, after those the font has; texts are painted anew with it.
    void AddFace(const std::string& path);
    size_t faceCount() const { return 1 + more_.size(); }
    // Asked for the characters none of the files has (null: nobody).
    void SetGlyphSource(GlyphSource* source) { source_ = source; }
    // True while a character of `text` waits for its glyph file to come.
    bool Waiting(const std::string& text) const;
    // Changes whenever a font of the process gains a file: what was painted before may
    // look different now.
    static uint64_t generation() { return generation_; }
    // Has every text painted anew (a glyph file that was awaited will not come).
    static void Repaint() { ++generation_; }

private:
    TTF_Font* AtSize(int pixelSize) const;
    // The width of one line at the size, each run by its file.
    int Width(const std::string& s, int pixelSize) const;
    // The text cut into runs that one file draws each: the files' fonts at the size.
    struct Run {
        TTF_Font* font;
        std::string text;
    };
    std::vector<Run> Runs(const std::string& s, int pixelSize) const;
    // The file that draws the code point at the size: the first that has it, else the own.
    TTF_Font* FontFor(char32_t codePoint, int pixelSize) const;
    // Copies a run's glyphs (white, coverage as alpha) into the picture at (x0, top from
    // its top); the rows of a run taller than the picture are cut.
    static void PaintRun(Picture& pic, SDL_Surface* s, int x0, int top, int height);

    std::string path_;
    bool pixelFont_;
    mutable std::map<int, TTF_Font*> sizes_;
    mutable bool warned_ = false;
    std::vector<std::unique_ptr<Font>> more_;
    GlyphSource* source_ = nullptr;
    static inline uint64_t generation_ = 0;
};

}  // namespace engine
