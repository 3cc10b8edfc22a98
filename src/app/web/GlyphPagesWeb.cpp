// Unifont's other scripts in the page: the first download carries the glyphs of what the
// game writes alone (src/app/web/make_fonts.py), and the rest of Unifont, its upper
// planes (emoji and the like) with it, comes as pages of 256 code points
// (glyphs/unifont-XXXX.otf beside the page, listed in glyphs/pages.txt), each fetched the
// first time a text needs one of its characters. Until it is there, the text waits unseen
// (Font::Waiting); once it is, the page joins the pixel font's files and the texts are
// painted anew. A page that cannot be had (offline, never fetched before) leaves its
// characters to the replacement mark, U+FFFD.
#include "app/web/GlyphPages.h"

#include <emscripten.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace floemark {

namespace {

GlyphPages* current = nullptr;

// The page's own script, laid out as JavaScript.
// clang-format off
EM_JS(void, FetchGlyphPage, (int page), {
    const name = "unifont-" + page.toString(16).padStart(4, "0") + ".otf";
    fetch("glyphs/" + name)
        .then((r) => (r.ok ? r.arrayBuffer() : Promise.reject(new Error("HTTP " + r.status))))
        .then((data) => {
            FS.mkdirTree("/glyphs");
            FS.writeFile("/glyphs/" + name, new Uint8Array(data));
            _floemark_glyph_page(page, 1);
        })
        .catch((e) => {
            console.warn("glyphs: cannot fetch " + name + ": " + e);
            _floemark_glyph_page(page, 0);
        });
});
// clang-format on

}  // namespace

GlyphPages::GlyphPages(engine::Font& font, const std::string& list) : font_(font) {
    std::ifstream in(list);
    std::string line;
    while (std::getline(in, line))
        if (!line.empty()) states_[static_cast<int>(std::stoul(line, nullptr, 16))] = State::Listed;
    current = this;
}

GlyphPages::~GlyphPages() {
    if (current == this) current = nullptr;
}

bool GlyphPages::Request(char32_t codePoint) {
    const auto it = states_.find(static_cast<int>(codePoint / kPageSize));
    if (it == states_.end()) return false;
    switch (it->second) {
        case State::Listed:
            it->second = State::Coming;
            FetchGlyphPage(it->first);
            return true;
        case State::Coming: return true;
        case State::Here:
        case State::Failed: return false;
    }
    return false;
}

void GlyphPages::Arrived(int page, bool ok) {
    const auto it = states_.find(page);
    if (it == states_.end()) return;
    it->second = ok ? State::Here : State::Failed;
    char name[64];
    std::snprintf(name, sizeof name, "/glyphs/unifont-%04x.otf", static_cast<unsigned>(page));
    // A page that failed brings no glyphs: its texts are painted now all the same, with the
    // replacement mark for what it would have drawn.
    if (ok) font_.AddFace(name);
    else engine::Font::Repaint();
}

}  // namespace floemark

extern "C" EMSCRIPTEN_KEEPALIVE void floemark_glyph_page(int page, int ok) {
    if (floemark::current) floemark::current->Arrived(page, ok != 0);
}
