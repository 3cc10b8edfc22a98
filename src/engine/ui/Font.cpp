/*
 * Lays text out in lines and paints them, through SDL_ttf, as white pixels with the glyph coverage
 * as alpha. Layout cleans the text with Drawable, wraps it by measured width and returns a
 * TextLayout, which Render paints; both need the same pixel size, since the layout's positions are
 * in pixels of that size. Measuring and painting both cut a line with Runs, which asks FontFor for
 * the file that draws each character. AtSize opens each file per size on demand and keeps the
 * handles until the font is destroyed.
 */
#include "engine/ui/Font.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/core/Console.h"

namespace engine {

namespace {
bool StartTtf() {
    // Evaluated once per process, so a failed start is remembered and not tried again.
    static bool started = TTF_WasInit() > 0 || TTF_Init() == 0;
    return started;
}

std::string FirstExisting(std::initializer_list<const char*> paths) {
    std::error_code ec;
    for (const char* p : paths)
        if (std::filesystem::exists(p, ec)) return p;
    // With none present the first path is still returned, so AtSize's warning has a file to name.
    // The list must not be empty.
    return *paths.begin();
}

// Length of the UTF-8 sequence that starts with byte `c`.
size_t CodePointLength(unsigned char c) {
    if (c < 0x80) return 1;
    if ((c >> 5) == 0x6) return 2;
    if ((c >> 4) == 0xE) return 3;
    if ((c >> 3) == 0x1E) return 4;
    // A continuation byte or an invalid lead counts as one byte, so loops that step by this length
    // always advance.
    return 1;
}

// The code point at `s[i]` and its length in bytes (a stray byte stands for itself).
char32_t Decode(const std::string& s, size_t i, size_t& length) {
    const auto lead = static_cast<unsigned char>(s[i]);
    // A sequence cut off by the end of the string is shortened to the bytes that are there, so
    // callers never step past the end.
    length = std::min(CodePointLength(lead), s.size() - i);
    if (length == 1) return lead;
    char32_t cp = length == 2 ? lead & 0x1F : length == 3 ? lead & 0x0F : lead & 0x07;
    // Each further byte adds six bits: C3 A9 gives 0x03, then (0x03 << 6) | 0x29 = 0xE9.
    for (size_t k = 1; k < length; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    return cp;
}

bool PlainAscii(const std::string& s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

std::vector<std::string> Split(const std::string& s, char sep) {
    std::vector<std::string> out;
    size_t start = 0;
    // Empty pieces are kept: "a  b" gives "a", "", "b", and an empty string gives one empty piece.
    // Blank lines and repeated spaces survive the layout this way.
    for (;;) {
        size_t at = s.find(sep, start);
        out.push_back(s.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) break;
        start = at + 1;
    }
    return out;
}
}  // namespace

Font::Font(std::string path, bool pixelFont) : path_(std::move(path)), pixelFont_(pixelFont) {}

Font::~Font() {
    for (auto& [size, f] : sizes_)
        if (f) TTF_CloseFont(f);
}

const std::shared_ptr<Font>& Font::Pixel() {
    static const std::shared_ptr<Font> font = [] {
        auto f = std::make_shared<Font>(FirstExisting({"/usr/share/fonts/opentype/unifont/unifont.otf",
                                                       "/usr/share/fonts/truetype/unifont/unifont.ttf"}),
                                        true);
        f->SetFallback(PixelUpper());
        return f;
    }();
    return font;
}

const std::shared_ptr<Font>& Font::PixelUpper() {
    static const std::shared_ptr<Font> font =
        std::make_shared<Font>(FirstExisting({"/usr/share/fonts/opentype/unifont/unifont_upper.otf",
                                              "/usr/share/fonts/truetype/unifont/unifont_upper.ttf"}),
                               true);
    return font;
}

const std::shared_ptr<Font>& Font::Sans() {
    static const std::shared_ptr<Font> font = [] {
        auto f = std::make_shared<Font>(FirstExisting({"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"}), false);
        f->SetFallback(Pixel());
        return f;
    }();
    return font;
}

TTF_Font* Font::AtSize(int pixelSize) const {
    pixelSize = std::clamp(pixelSize, 1, 1024);
    if (auto it = sizes_.find(pixelSize); it != sizes_.end()) return it->second;
    TTF_Font* f = StartTtf() ? TTF_OpenFont(path_.c_str(), pixelSize) : nullptr;
    if (!f && !warned_) {
        warned_ = true;
        Console::Warn("cannot open the font '" + path_ + "': " + SDL_GetError());
    }
    if (f) TTF_SetFontHinting(f, pixelFont_ ? TTF_HINTING_MONO : TTF_HINTING_NORMAL);
    // A failed open is stored as null too, so the same size is not opened again; this is why the
    // destructor checks for null.
    sizes_[pixelSize] = f;
    return f;
}

// Any size would do to ask about the file; using 16 here and in FileHasGlyph shares one cached
// handle.
bool Font::available() const { return AtSize(16) != nullptr; }

bool Font::FileHasGlyph(char32_t codePoint) const {
    TTF_Font* f = AtSize(16);
    return f && TTF_GlyphIsProvided32(f, static_cast<Uint32>(codePoint)) != 0;
}

bool Font::HasGlyph(char32_t codePoint) const {
    if (FileHasGlyph(codePoint)) return true;
    return std::any_of(more_.begin(), more_.end(), [&](const auto& face) { return face->FileHasGlyph(codePoint); });
}

void Font::SetFallback(std::shared_ptr<Font> next) {
    // The chain must not lead back to this font: FontFor and Waiting walk it until null, and fonts
    // owning each other would never be freed.
    fallback_ = std::move(next);
    ++generation_;
}

void Font::AddFace(const std::string& path) {
    // The file is not opened here; a bad path shows up as a warning at the first glyph lookup and
    // then simply provides no glyphs.
    more_.push_back(std::make_unique<Font>(path, pixelFont_));
    ++generation_;
}

bool Font::Waiting(const std::string& text) const {
    bool asks = false;
    for (const Font* f = this; f && !asks; f = f->fallback_.get()) asks = f->source_ != nullptr;
    if (!asks || PlainAscii(text)) return false;
    bool waiting = false;
    // Every character is asked for, so that all the files a text needs come at once.
    for (size_t i = 0, n = 0; i < text.size(); i += n) {
        const char32_t cp = Decode(text, i, n);
        if (cp < 0x20 || NeverDrawn(cp) || Draws(cp)) continue;
        // The first source that accepts ends the search for this character, so fonts further down
        // the chain are not asked to bring it as well.
        for (const Font* f = this; f; f = f->fallback_.get())
            if (f->source_ && f->source_->Request(cp)) {
                waiting = true;
                break;
            }
    }
    return waiting;
}

bool Font::NeverDrawn(char32_t c) {
    return c == 0x00AD || c == 0x034F || c == 0x061C || (c >= 0x180B && c <= 0x180F) || (c >= 0x200B && c <= 0x200F) ||
           (c >= 0x202A && c <= 0x202E) || (c >= 0x2060 && c <= 0x206F) || (c >= 0xFE00 && c <= 0xFE0F) ||
           c == 0xFEFF || (c >= 0xE0000 && c <= 0xE0FFF);
}

const Font* Font::FontFor(char32_t codePoint) const {
    for (const Font* f = this; f; f = f->fallback_.get()) {
        if (f->FileHasGlyph(codePoint)) return f;
        for (const auto& face : f->more_)
            if (face->FileHasGlyph(codePoint)) return face.get();
    }
    return nullptr;
}

std::string Font::Drawable(const std::string& text) const {
    if (PlainAscii(text)) return text;
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0, n = 0; i < text.size(); i += n) {
        const char32_t cp = Decode(text, i, n);
        if (NeverDrawn(cp)) continue;
        // Line breaks and spaces pass without a glyph check: Layout splits on both, and Runs gives
        // a space to a neighbouring font.
        if (cp == U'\n' || cp == U' ' || Draws(cp)) out.append(text, i, n);
        else out += "\xEF\xBF\xBD";  // U+FFFD
    }
    return out;
}

std::vector<Font::Run> Font::Runs(const std::string& line) const {
    if (PlainAscii(line) || (!fallback_ && more_.empty())) return {{this, line}};
    std::vector<Run> runs;
    for (size_t i = 0, n = 0; i < line.size(); i += n) {
        const char32_t cp = Decode(line, i, n);
        // A space joins the run before it, so words in a fallback font are not split into a new
        // run at every gap; a leading space goes to this font.
        const Font* f = cp == U' ' ? (runs.empty() ? this : runs.back().font) : FontFor(cp);
        if (!f) f = this;
        if (runs.empty() || runs.back().font != f) runs.push_back({f, {}});
        runs.back().text.append(line, i, n);
    }
    return runs;
}

int Font::Width(int pixelSize, const std::string& s) const {
    int total = 0;
    // Uses the same runs as Render, so the stored width matches how far Render moves along the
    // line. A run whose font does not open adds nothing in either.
    for (const Run& r : Runs(s)) {
        TTF_Font* f = r.font->AtSize(pixelSize);
        if (!f || r.text.empty()) continue;
        int w = 0, h = 0;
        TTF_SizeUTF8(f, r.text.c_str(), &w, &h);
        total += w;
    }
    return total;
}

TextLayout Font::Layout(const std::string& given, int pixelSize, int maxWidth, float lineSpacing) const {
    TextLayout out;
    const std::string text = Drawable(given);
    TTF_Font* f = AtSize(pixelSize);
    if (!f) {
        // Marked as broken so that a caller looking for a size that fits does not take this empty
        // layout for a fit.
        out.wordsWhole = false;
        return out;
    }
    out.lineHeight = TTF_FontHeight(f);
    out.lineSkip = std::max(1, static_cast<int>(std::lround(TTF_FontLineSkip(f) * lineSpacing)));
    if (text.empty()) return out;

    auto push = [&](std::string line) {
        // Measured before the move on the next line empties the string.
        out.widths.push_back(Width(pixelSize, line));
        out.lines.push_back(std::move(line));
    };
    for (const std::string& paragraph : Split(text, '\n')) {
        if (maxWidth <= 0) {
            push(paragraph);
            continue;
        }
        std::string line;
        // Tells a line that began with an empty word from one not begun, so a leading space is
        // kept.
        bool started = false;
        for (std::string word : Split(paragraph, ' ')) {
            std::string candidate = word;
            if (started) {
                candidate = line;
                candidate += ' ';
                candidate += word;
            }
            if (Width(pixelSize, candidate) <= maxWidth) {
                line = std::move(candidate);
                started = true;
                continue;
            }
            if (started) push(line);
            // A word wider than the whole width is broken where it must be.
            while (Width(pixelSize, word) > maxWidth) {
                // Cuts fall between whole characters, and at least one is taken per pass. With 8
                // pixel glyphs and a width of 20, "abcde" gives lines "ab" and "cd", and "e" opens
                // the next line, where later words may join it.
                size_t cut = CodePointLength(static_cast<unsigned char>(word[0]));
                for (size_t next = cut; next < word.size();) {
                    size_t len = CodePointLength(static_cast<unsigned char>(word[next]));
                    if (Width(pixelSize, word.substr(0, next + len)) > maxWidth) break;
                    next += len;
                    cut = next;
                }
                // One character too wide by itself stays whole. The test also catches a truncated
                // last sequence, whose claimed length runs past the end and would make substr
                // throw.
                if (cut >= word.size()) break;
                out.wordsWhole = false;
                push(word.substr(0, cut));
                word = word.substr(cut);
            }
            line = std::move(word);
            started = true;
        }
        // Pushed even when empty, so a blank paragraph still takes up a line.
        push(line);
    }
    for (int w : out.widths) out.width = std::max(out.width, w);
    int n = static_cast<int>(out.lines.size());
    // Three lines with a skip of 20 and a height of 16 take 2 * 20 + 16 = 56 pixels.
    out.height = n > 0 ? (n - 1) * out.lineSkip + out.lineHeight : 0;
    return out;
}

Picture Font::Render(const TextLayout& layout, int pixelSize, float align) const {
    TTF_Font* f = AtSize(pixelSize);
    if (!f || layout.width <= 0 || layout.height <= 0) return {};
    Picture pic(layout.width, layout.height, engine::Pixel{255, 255, 255, 0});
    const int ascent = TTF_FontAscent(f);
    for (size_t i = 0; i < layout.lines.size(); ++i) {
        const std::string& line = layout.lines[i];
        if (line.empty()) continue;
        // The slack is shared out by `align`: a 60 pixel line in a width of 100, centred, starts
        // at 20.
        int x = static_cast<int>(std::lround((layout.width - layout.widths[i]) * align));
        const int top = static_cast<int>(i) * layout.lineSkip;
        // Each run in its own font, side by side on one baseline.
        for (const Run& run : Runs(line)) {
            TTF_Font* rf = run.font->AtSize(pixelSize);
            if (!rf || run.text.empty()) continue;
            int runWidth = 0, runHeight = 0;
            TTF_SizeUTF8(rf, run.text.c_str(), &runWidth, &runHeight);
            SDL_Surface* s = TTF_RenderUTF8_Blended(rf, run.text.c_str(), SDL_Color{255, 255, 255, 255});
            if (!s) {
                // The run's room is still left free, so the runs after it stay where the layout
                // measured them.
                x += runWidth;
                continue;
            }
            SDL_Surface* argb = s->format->format == SDL_PIXELFORMAT_ARGB8888
                                    ? s
                                    : SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
            if (argb) {
                // Lowers a run with a smaller ascent onto the common baseline: 14 against 11 moves
                // it 3 rows down. A taller one gives a negative drop and moves up.
                const int drop = ascent - TTF_FontAscent(rf);
                SDL_LockSurface(argb);
                for (int y = 0; y < argb->h; ++y) {
                    const auto* row =
                        reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) + y * argb->pitch);
                    // Surfaces run from the top down, the picture from the bottom up: at height
                    // 56, a line with top 20 starts in row 35. Rows fall as y grows, so one below
                    // 0 ends the run, while one above the picture is only skipped.
                    const int py = layout.height - 1 - (top + drop + y);
                    if (py < 0) break;
                    if (py >= layout.height) continue;
                    for (int px = 0; px < argb->w; ++px) {
                        const uint8_t a = static_cast<uint8_t>(row[px] >> 24);
                        // Uncovered pixels are skipped so that a run's empty margin does not erase
                        // a neighbour it overlaps.
                        if (a) pic.SetPixel(x + px, py, engine::Pixel{255, 255, 255, a});
                    }
                }
                SDL_UnlockSurface(argb);
                // Without a conversion both pointers name one surface, which must be freed only
                // once.
                if (argb != s) SDL_FreeSurface(argb);
            }
            SDL_FreeSurface(s);
            x += runWidth;
        }
    }
    return pic;
}

}  // namespace engine
