// Every text of every language table, and every name in the language window, drawn
// through the game's two fonts: each character must have a glyph of its own, never the
// missing-glyph box.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/Font.h"
#include "game/localisation/LanguageTables.h"
#include "support/ScreenWords.h"

namespace floemark {
namespace {

std::string Hex(char32_t cp) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(cp));
    return buf;
}

bool AnyInk(const engine::Picture& p) {
    for (int y = 0; y < p.height(); ++y)
        for (int x = 0; x < p.width(); ++x)
            if (p.GetPixel(x, y).a > 0) return true;
    return false;
}

struct NamedFont {
    const char* name;
    const std::shared_ptr<engine::Font>& font;
};

TEST(FontCoverage, TheGlyphQueryTellsAGlyphFromTheMissingBox) {
    const auto& sans = engine::Font::Sans();
    const auto& pixel = engine::Font::Pixel();
    ASSERT_TRUE(sans->available() && pixel->available()) << "fonts-dejavu-core and fonts-unifont are installed";
    EXPECT_TRUE(sans->HasGlyph(U'\u0416'));        // Ж
    EXPECT_FALSE(sans->HasGlyph(U'\u65E5'));       // 日: DejaVu Sans has no CJK
    EXPECT_TRUE(pixel->HasGlyph(U'\u65E5'));       // Unifont has
    EXPECT_FALSE(pixel->HasGlyph(U'\U0001F680'));  // beyond Unifont's plane
}

TEST(FontCoverage, EveryTextOfEveryTableHasItsGlyphsInBothFonts) {
    const NamedFont fonts[] = {{"Unifont", engine::Font::Pixel()}, {"DejaVu Sans", engine::Font::Sans()}};
    for (const NamedFont& f : fonts) {
        ASSERT_TRUE(f.font->available()) << f.name;
        for (const std::string_view code : LanguageTables::Codes()) {
            std::vector<std::string_view> texts{LanguageTables::DisplayName(code)};
            for (const LanguageEntry& e : LanguageTables::Table(code)) texts.push_back(e.text);
            std::set<std::string> missing;
            for (const std::string_view text : texts) {
                for (const char32_t cp : screen_test::CodePointsOf(text))
                    if (cp != U'\n' && !f.font->HasGlyph(cp))
                        missing.insert(Hex(cp) + " in \"" + std::string(text) + '"');
                // Drawn once as a screen would: laid out in a width and painted.
                const engine::TextLayout layout = f.font->Layout(std::string(text), 16, 400);
                const engine::Picture picture = f.font->Render(layout, 16, 0.5f);
                EXPECT_TRUE(AnyInk(picture)) << f.name << " " << code << ": \"" << text << '"';
            }
            for (const std::string& m : missing) ADD_FAILURE() << f.name << " " << code << ": no glyph for " << m;
        }
    }
}

}  // namespace
}  // namespace floemark
