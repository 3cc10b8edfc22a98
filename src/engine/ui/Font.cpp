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
    static bool started = TTF_WasInit() > 0 || TTF_Init() == 0;
    return started;
}

std::string FirstExisting(std::initializer_list<const char*> paths) {
    std::error_code ec;
    for (const char* p : paths)
        if (std::filesystem::exists(p, ec)) return p;
    return *paths.begin();
}

// Length of the UTF-8 sequence that starts with byte `c`.
size_t CodePointLength(unsigned char c) {
    if (c < 0x80) return 1;
    if ((c >> 5) == 0x6) return 2;
    if ((c >> 4) == 0xE) return 3;
    if ((c >> 3) == 0x1E) return 4;
    return 1;
}

// The code point at `at` (a broken sequence reads as its first byte).
char32_t CodePointAt(const std::string& s, size_t at, size_t len) {
    const auto b = [&](size_t i) { return static_cast<unsigned char>(s[at + i]); };
    if (len == 1 || at + len > s.size()) return b(0);
    char32_t cp = b(0) & (0xFF >> (len + 1));
    for (size_t i = 1; i < len; ++i) cp = (cp << 6) | (b(i) & 0x3F);
    return cp;
}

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
    sizes_[pixelSize] = f;
    return f;
}

bool Font::available() const { return AtSize(16) != nullptr; }

bool Font::HasGlyph(char32_t codePoint) const {
    TTF_Font* f = AtSize(16);
    if (f && TTF_GlyphIsProvided32(f, static_cast<Uint32>(codePoint)) != 0) return true;
    for (const auto& face : more_)
        if (face->HasGlyph(codePoint)) return true;
    return false;
}

void Font::AddFace(const std::string& path) {
    more_.push_back(std::make_unique<Font>(path, pixelFont_));
    ++generation_;
}

bool Font::Waiting(const std::string& text) const {
    if (!source_) return false;
    bool waiting = false;
    for (size_t i = 0; i < text.size();) {
        const size_t len = CodePointLength(static_cast<unsigned char>(text[i]));
        const char32_t cp = CodePointAt(text, i, len);
        i += len;
        if (cp >= 0x20 && !HasGlyph(cp) && source_->Request(cp)) waiting = true;
    }
    return waiting;
}

TTF_Font* Font::FontFor(char32_t codePoint, int pixelSize) const {
    TTF_Font* own = AtSize(pixelSize);
    if (more_.empty() || (own && TTF_GlyphIsProvided32(own, static_cast<Uint32>(codePoint)) != 0)) return own;
    for (const auto& face : more_)
        if (TTF_Font* f = face->AtSize(pixelSize); f && TTF_GlyphIsProvided32(f, static_cast<Uint32>(codePoint)) != 0)
            return f;
    return own;
}

std::vector<Font::Run> Font::Runs(const std::string& s, int pixelSize) const {
    std::vector<Run> runs;
    for (size_t i = 0; i < s.size();) {
        const size_t len = CodePointLength(static_cast<unsigned char>(s[i]));
        TTF_Font* f = FontFor(CodePointAt(s, i, len), pixelSize);
        if (runs.empty() || runs.back().font != f) runs.push_back({f, {}});
        runs.back().text.append(s, i, len);
        i += len;
    }
    return runs;
}

int Font::Width(const std::string& s, int pixelSize) const {
    if (s.empty()) return 0;
    int w = 0;
    for (const Run& run : Runs(s, pixelSize)) {
        int rw = 0, rh = 0;
        if (run.font) TTF_SizeUTF8(run.font, run.text.c_str(), &rw, &rh);
        w += rw;
    }
    return w;
}

TextLayout Font::Layout(const std::string& text, int pixelSize, int maxWidth, float lineSpacing) const {
    TextLayout out;
    TTF_Font* f = AtSize(pixelSize);
    if (!f) {
        out.wordsWhole = false;
        return out;
    }
    out.lineHeight = TTF_FontHeight(f);
    out.lineSkip = std::max(1, static_cast<int>(std::lround(TTF_FontLineSkip(f) * lineSpacing)));
    if (text.empty()) return out;

    auto push = [&](std::string line) {
        out.widths.push_back(Width(line, pixelSize));
        out.lines.push_back(std::move(line));
    };
    for (const std::string& paragraph : Split(text, '\n')) {
        if (maxWidth <= 0) {
            push(paragraph);
            continue;
        }
        std::string line;
        bool started = false;
        for (std::string word : Split(paragraph, ' ')) {
            std::string candidate = word;
            if (started) {
                candidate = line;
                candidate += ' ';
                candidate += word;
            }
            if (Width(candidate, pixelSize) <= maxWidth) {
                line = std::move(candidate);
                started = true;
                continue;
            }
            if (started) push(line);
            // A word wider than the whole width is broken where it must be.
            while (Width(word, pixelSize) > maxWidth) {
                size_t cut = CodePointLength(static_cast<unsigned char>(word[0]));
                for (size_t next = cut; next < word.size();) {
                    size_t len = CodePointLength(static_cast<unsigned char>(word[next]));
                    if (Width(word.substr(0, next + len), pixelSize) > maxWidth) break;
                    next += len;
                    cut = next;
                }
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
        int x0 = static_cast<int>(std::lround((layout.width - layout.widths[i]) * align));
        for (const Run& run : Runs(line, pixelSize)) {
            if (!run.font) continue;
            SDL_Surface* s = TTF_RenderUTF8_Blended(run.font, run.text.c_str(), SDL_Color{255, 255, 255, 255});
            if (!s) continue;
            PaintRun(pic, s, x0, static_cast<int>(i) * layout.lineSkip + TTF_FontAscent(f) - TTF_FontAscent(run.font),
                     layout.height);
            x0 += s->w;
            SDL_FreeSurface(s);
        }
    }
    return pic;
}

void Font::PaintRun(Picture& pic, SDL_Surface* s, int x0, int top, int height) {
    SDL_Surface* argb =
        s->format->format == SDL_PIXELFORMAT_ARGB8888 ? s : SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!argb) return;
    SDL_LockSurface(argb);
    for (int y = 0; y < argb->h; ++y) {
        const auto* row =
            reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) + y * argb->pitch);
        int py = height - 1 - (top + y);
        if (py < 0) break;
        if (py >= height) continue;
        for (int x = 0; x < argb->w; ++x) {
            uint8_t a = static_cast<uint8_t>(row[x] >> 24);
            if (a) pic.SetPixel(x0 + x, py, engine::Pixel{255, 255, 255, a});
        }
    }
    SDL_UnlockSurface(argb);
    if (argb != s) SDL_FreeSurface(argb);
}

}  // namespace engine
