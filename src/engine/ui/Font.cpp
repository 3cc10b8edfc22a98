/*
 * Opens a font file at the sizes asked for, breaks text into lines and paints those lines as white
 * pixels with coverage in the alpha. Layout measures and wraps, and Render then draws from the
 * widths and line positions Layout stored, so both must be given the same pixel size. Both go
 * through AtSize, which keeps one open handle per size until the Font is destroyed. A font that
 * cannot be opened warns once and gives empty results.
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
    // A static local, so the library is started at most once and a failed start is not tried
    // again.
    static bool started = TTF_WasInit() > 0 || TTF_Init() == 0;
    return started;
}

std::string FirstExisting(std::initializer_list<const char*> paths) {
    std::error_code ec;
    for (const char* p : paths)
        if (std::filesystem::exists(p, ec)) return p;
    // With none present the first path is still returned, so the later warning can name it. The
    // list must not be empty.
    return *paths.begin();
}

// Length of the UTF-8 sequence that starts with byte `c`.
size_t CodePointLength(unsigned char c) {
    if (c < 0x80) return 1;
    if ((c >> 5) == 0x6) return 2;
    if ((c >> 4) == 0xE) return 3;
    if ((c >> 3) == 0x1E) return 4;
    // A stray continuation or invalid byte counts as one, so callers stepping through text still
    // move forward.
    return 1;
}

// Keeps empty pieces: "a  b" split at spaces gives "a", "" and "b", so joining them again restores
// both spaces, and a trailing newline yields an empty last line.
std::vector<std::string> Split(const std::string& s, char sep) {
    std::vector<std::string> out;
    size_t start = 0;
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
    static const std::shared_ptr<Font> font =
        std::make_shared<Font>(FirstExisting({"/usr/share/fonts/opentype/unifont/unifont.otf",
                                              "/usr/share/fonts/truetype/unifont/unifont.ttf"}),
                               true);
    return font;
}

const std::shared_ptr<Font>& Font::Sans() {
    static const std::shared_ptr<Font> font =
        std::make_shared<Font>(FirstExisting({"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"}), false);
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
    // A failed open is stored as null too, so the file is not tried again at that size. The key is
    // the clamped size: 0 and 1 share an entry.
    sizes_[pixelSize] = f;
    return f;
}

bool Font::available() const { return AtSize(16) != nullptr; }

bool Font::HasGlyph(char32_t codePoint) const {
    TTF_Font* f = AtSize(16);
    return f && TTF_GlyphIsProvided32(f, static_cast<Uint32>(codePoint)) != 0;
}

int Font::Width(TTF_Font* f, const std::string& s) const {
    if (s.empty()) return 0;
    int w = 0, h = 0;
    TTF_SizeUTF8(f, s.c_str(), &w, &h);
    return w;
}

TextLayout Font::Layout(const std::string& text, int pixelSize, int maxWidth, float lineSpacing) const {
    TextLayout out;
    TTF_Font* f = AtSize(pixelSize);
    if (!f) {
        // An empty layout would otherwise look like text that fits.
        out.wordsWhole = false;
        return out;
    }
    out.lineHeight = TTF_FontHeight(f);
    out.lineSkip = std::max(1, static_cast<int>(std::lround(TTF_FontLineSkip(f) * lineSpacing)));
    // Empty text has no lines and no height, but the line measures above are already filled in.
    if (text.empty()) return out;

    auto push = [&](std::string line) {
        out.widths.push_back(Width(f, line));
        out.lines.push_back(std::move(line));
    };
    for (const std::string& paragraph : Split(text, '\n')) {
        if (maxWidth <= 0) {
            push(paragraph);
            continue;
        }
        std::string line;
        // Tells a line that holds nothing yet from one that holds an empty word, so leading spaces
        // are kept.
        bool started = false;
        for (std::string word : Split(paragraph, ' ')) {
            std::string candidate = word;
            if (started) {
                candidate = line;
                candidate += ' ';
                candidate += word;
            }
            if (Width(f, candidate) <= maxWidth) {
                line = std::move(candidate);
                started = true;
                continue;
            }
            if (started) push(line);
            // A word wider than the whole width is broken where it must be.
            while (Width(f, word) > maxWidth) {
                // Starts with one whole character, even if that is too wide, so the loop always
                // makes progress. With glyphs 10 wide and maxWidth 25, "abcdef" pushes "ab" and
                // "cd" and leaves "ef" to begin the next line.
                size_t cut = CodePointLength(static_cast<unsigned char>(word[0]));
                for (size_t next = cut; next < word.size();) {
                    size_t len = CodePointLength(static_cast<unsigned char>(word[next]));
                    if (Width(f, word.substr(0, next + len)) > maxWidth) break;
                    next += len;
                    cut = next;
                }
                // A single character wider than the limit cannot be split and is left to overflow.
                if (cut >= word.size()) break;
                out.wordsWhole = false;
                push(word.substr(0, cut));
                word = word.substr(cut);
            }
            line = std::move(word);
            started = true;
        }
        push(line);
    }
    for (int w : out.widths) out.width = std::max(out.width, w);
    int n = static_cast<int>(out.lines.size());
    // The last line adds its full height rather than a skip: three lines with skip 20 and height
    // 18 take 2 * 20 + 18 = 58.
    out.height = n > 0 ? (n - 1) * out.lineSkip + out.lineHeight : 0;
    return out;
}

Picture Font::Render(const TextLayout& layout, int pixelSize, float align) const {
    TTF_Font* f = AtSize(pixelSize);
    if (!f || layout.width <= 0 || layout.height <= 0) return {};
    Picture pic(layout.width, layout.height, engine::Pixel{255, 255, 255, 0});
    for (size_t i = 0; i < layout.lines.size(); ++i) {
        const std::string& line = layout.lines[i];
        if (line.empty()) continue;
        SDL_Surface* s = TTF_RenderUTF8_Blended(f, line.c_str(), SDL_Color{255, 255, 255, 255});
        if (!s) continue;
        // The alpha is read below from the top byte of each pixel, which needs this format. A
        // conversion makes a second surface, freed separately.
        SDL_Surface* argb = s->format->format == SDL_PIXELFORMAT_ARGB8888
                                ? s
                                : SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
        if (argb) {
            int x0 = static_cast<int>(std::lround((layout.width - layout.widths[i]) * align));
            int top = static_cast<int>(i) * layout.lineSkip;
            SDL_LockSurface(argb);
            for (int y = 0; y < argb->h; ++y) {
                const auto* row =
                    reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) + y * argb->pitch);
                // Surface rows run down from the top and picture rows up from the bottom. In a
                // layout 58 high, the first row of a line whose top is 20 lands on 58 - 1 - 20 =
                // 37.
                int py = layout.height - 1 - (top + y);
                // Rows only go lower from here, so the rest of this line falls outside the
                // picture.
                if (py < 0) break;
                for (int x = 0; x < argb->w; ++x) {
                    uint8_t a = static_cast<uint8_t>(row[x] >> 24);
                    // Empty pixels are not written, so when lines overlap under a tight spacing
                    // one does not wipe out the other.
                    if (a) pic.SetPixel(x0 + x, py, engine::Pixel{255, 255, 255, a});
                }
            }
            SDL_UnlockSurface(argb);
            if (argb != s) SDL_FreeSurface(argb);
        }
        SDL_FreeSurface(s);
    }
    return pic;
}

}  // namespace engine
