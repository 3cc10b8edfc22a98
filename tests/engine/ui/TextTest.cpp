// Texts in the game's scripts drawn with the pixel font and the long-text font, and the
// question whether a text fits its box. A 540 x 960 screen: two pixels per canvas unit,
// so a font size of 8 draws Unifont at its own 16 pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

#include "engine/render/DrawTestWorld.h"
#include "engine/ui/Ui.h"

namespace {

using namespace engine;
using testing_support::DrawTestWorld;

// Draws texts on a canvas and reads the pixels back. Canvas sizes double on the screen, whose
// centre is the pixel (270, 480).
class Texts : public ::testing::Test {
protected:
    Texts() : w(540, 960) {
        w.AddCamera();
        canvas = &Ui::CreateCanvas(w.scene, "Canvas", 0);
    }
    // The screen pixels inside the text's box that are not the background.
    std::vector<std::pair<int, int>> Ink(const std::string& s, std::shared_ptr<Font> font = Font::Pixel()) {
        // The box of 260 x 20 units is 520 x 40 pixels around the screen's centre, which gives the
        // bounds of the loops below.
        Text& t = Ui::CreateText(canvas->transform(), "Text", s, 8, {260, 20});
        t.SetFont(std::move(font));
        Picture shot = w.Shot();
        // The text is removed once the picture is taken; otherwise the next call would draw its
        // text over this one and the two could not be compared.
        w.scene.Destroy(&t.gameObject());
        w.Step();
        // Pixels are gathered row by row from the bottom, so two equal drawings give equal lists
        // and the tests can compare them directly. A red value of 128 or less is not ink, which
        // leaves out faint edges.
        std::vector<std::pair<int, int>> ink;
        for (int y = 480 - 20; y < 480 + 20; ++y)
            for (int x = 270 - 260; x < 270 + 260; ++x)
                if (shot.GetPixel(x, y).r > 128) ink.emplace_back(x, y);
        return ink;
    }
    DrawTestWorld w;
    Canvas* canvas;
};

TEST_F(Texts, PolishAndRussianLettersAreDrawn) {
    // Stops here when a font is absent, so that the message names the package instead of the ink
    // counts failing one by one.
    ASSERT_TRUE(Font::Pixel()->available()) << "fonts-unifont is missing: " << Font::Pixel()->path();
    ASSERT_TRUE(Font::Sans()->available()) << "fonts-dejavu-core is missing: " << Font::Sans()->path();
    auto polish = Ink("Zażółć gęślą jaźń");
    // The same words without their marks. The base letters match, so the difference in ink comes
    // from the accents.
    auto plain = Ink("Zazolc gesla jazn");
    auto russian = Ink("Съешь же ещё этих мягких французских булок");
    auto sans = Ink("Zażółć gęślą jaźń", Font::Sans());
    EXPECT_GT(polish.size(), 200u);
    EXPECT_GT(russian.size(), 400u);
    EXPECT_GT(sans.size(), 100u);
    EXPECT_NE(polish, plain) << "the accents are drawn, not dropped";
    EXPECT_GT(polish.size(), plain.size());
    EXPECT_NE(polish, russian);
    EXPECT_NE(polish, sans);
}

TEST_F(Texts, ColourAndAlignmentPlaceTheGlyphs) {
    Text& t = Ui::CreateText(canvas->transform(), "Text", "I", 8, {200, 40}, TextAnchor::UpperLeft);
    t.SetColor(Color(0, 1, 0));
    // Finds the outermost inked pixels on the whole screen. If nothing is drawn it returns {9999,
    // -1, 9999, -1}, which fails the upper bound on the left edge and the lower bound on the right
    // edge, so an empty picture cannot pass.
    auto inkSpan = [&] {
        Picture shot = w.Shot();
        int minX = 9999, maxX = -1, minY = 9999, maxY = -1;
        for (int y = 0; y < 960; ++y)
            for (int x = 0; x < 540; ++x)
                if (shot.GetPixel(x, y).g > 128) {
                    // The text is pure green, so a pixel with strong green and noticeable red
                    // would be a glyph drawn in another colour.
                    EXPECT_LT(shot.GetPixel(x, y).r, 60) << "glyphs take the text's colour";
                    minX = std::min(minX, x), maxX = std::max(maxX, x), minY = std::min(minY, y),
                    maxY = std::max(maxY, y);
                }
        return std::array<int, 4>{minX, maxX, minY, maxY};
    };
    auto upperLeft = inkSpan();
    // The box spans x 70..470 and y 440..520 on the screen.
    EXPECT_GE(upperLeft[0], 70);
    EXPECT_LT(upperLeft[0], 90);
    // y grows upwards in the picture: the upper line has to come near the box's top edge at 520,
    // and the lower one near its bottom edge at 440.
    EXPECT_GT(upperLeft[3], 500);
    // The same text object is moved by its alignment alone and drawn again.
    t.SetAlignment(TextAnchor::LowerRight);
    auto lowerRight = inkSpan();
    EXPECT_GT(lowerRight[1], 450);
    EXPECT_LT(lowerRight[2], 460);
}

struct FitCase {
    const char* name;
    const char* text;
    // In canvas units, like the font size.
    Vector2 box;
    bool wrap;
    bool fits;
};

// Printed by its name in test listings.
std::ostream& operator<<(std::ostream& os, const FitCase& c) { return os << c.name; }

class TextFits : public Texts, public ::testing::WithParamInterface<FitCase> {};

// With four units a letter, "Play" needs 16 units: a box 16 wide holds it and one 15 wide does
// not. At 40 units a line takes ten letters, so "one two three four" wraps to "one two" and "three
// four", two lines or 16 units high. That fits a height of 40 but not 10. "Unbelievably" needs 48
// units and has no place to break. "Начать" is six letters in twelve bytes, so 24 units suffice
// when letters are counted.
TEST_P(TextFits, SaysWhetherTheWholeTextFitsItsBox) {
    const FitCase& c = GetParam();
    Text& t = Ui::CreateText(canvas->transform(), "Text", c.text, 8, c.box);
    t.SetWrap(c.wrap);
    // Asked right after the text is set up, without drawing a frame first.
    EXPECT_EQ(t.Fits(), c.fits);
}

// Unifont at 16 pixels: 8 pixels (4 units) per letter, 16 pixels (8 units) per line.
INSTANTIATE_TEST_SUITE_P(Cases, TextFits,
                         ::testing::Values(FitCase{"ShortWord", "Play", {40, 10}, true, true},
                                           FitCase{"ExactlyWide", "Play", {16, 8}, true, true},
                                           FitCase{"OneUnitTooNarrow", "Play", {15, 8}, false, false},
                                           FitCase{"WrapsIntoTheHeight", "one two three four", {40, 40}, true, true},
                                           FitCase{"WrapsPastTheHeight", "one two three four", {40, 10}, true, false},
                                           FitCase{"AWordWiderThanTheBox", "Unbelievably", {30, 100}, true, false},
                                           FitCase{"UnwrappedTooWide", "one two three four", {40, 100}, false, false},
                                           FitCase{"LineBreaksCount", "one\ntwo\nthree", {40, 20}, true, false},
                                           FitCase{"LineBreaksInTheHeight", "one\ntwo\nthree", {40, 24}, true, true},
                                           FitCase{"CyrillicCountsLetters", "Начать", {24, 8}, true, true},
                                           FitCase{"EmptyFits", "", {1, 1}, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A font whose own file lacks a script draws it from a file of more glyphs added after it:
// DejaVu Sans has no Chinese, Unifont has; the text lays out and paints as one.
TEST_F(Texts, AFileOfMoreGlyphsDrawsWhatTheFontsOwnLacks) {
    auto sans = std::make_shared<Font>(Font::Sans()->path());
    const auto alone = Ink("Ab", sans);
    ASSERT_FALSE(sans->HasGlyph(U'漢'));
    const TextLayout boxes = sans->Layout("Ab漢字", 16, 0);
    sans->AddFace(Font::Pixel()->path());
    EXPECT_EQ(sans->faceCount(), 2u);
    EXPECT_TRUE(sans->HasGlyph(U'漢'));
    const TextLayout both = sans->Layout("Ab漢字", 16, 0);
    // Unifont draws a Chinese character 16 pixels wide at 16 pixels.
    EXPECT_EQ(both.width, sans->Layout("Ab", 16, 0).width + 32);
    EXPECT_NE(both.width, boxes.width);
    const auto mixed = Ink("Ab漢字", sans);
    EXPECT_GT(mixed.size(), alone.size() + 100) << "the two characters are drawn";
}

// Where glyphs come later (the page's glyph pages): a text that needs one is not drawn
// until its file is there, then it is, with its own glyphs; a character that no file will
// bring is drawn at once, as the font's box.
TEST_F(Texts, ATextWaitingForItsGlyphsIsNotDrawnUntilTheyCome) {
    struct Pages : GlyphSource {
        std::vector<char32_t> asked;
        bool coming = true;
        bool Request(char32_t cp) override {
            if (std::find(asked.begin(), asked.end(), cp) == asked.end()) asked.push_back(cp);
            return coming && cp != U'\U0010FFFD';
        }
    } pages;
    auto sans = std::make_shared<Font>(Font::Sans()->path());
    sans->SetGlyphSource(&pages);
    EXPECT_FALSE(sans->Waiting("Ab ąę Жж")) << "the font's own characters wait for nothing";
    EXPECT_TRUE(pages.asked.empty());
    EXPECT_TRUE(sans->Waiting("Pilot 名前"));

    Text& t = Ui::CreateText(canvas->transform(), "Text", "Pilot 名前", 8, {260, 20});
    t.SetFont(sans);
    auto ink = [&] {
        Picture shot = w.Shot();
        size_t n = 0;
        for (int y = 480 - 20; y < 480 + 20; ++y)
            for (int x = 10; x < 530; ++x) n += shot.GetPixel(x, y).r > 128;
        return n;
    };
    EXPECT_EQ(ink(), 0u) << "no name in boxes while its glyphs are on their way";
    EXPECT_EQ(pages.asked, (std::vector<char32_t>{U'名', U'前'}));
    const uint64_t before = Font::generation();
    sans->AddFace(Font::Pixel()->path());
    EXPECT_NE(Font::generation(), before);
    const size_t drawn = ink();
    EXPECT_GT(drawn, 150u);

    t.SetText("Pilot \U0010FFFD");
    EXPECT_GT(ink(), 50u) << "nothing to wait for: drawn as it is";
}

TEST_F(Texts, TruncatedTextsDropTheLinesBelowTheBox) {
    // The box is 20 pixels high, y 470..490. One line of 16 pixels fits, two need 32, so the
    // second line runs out through the bottom.
    Text& t = Ui::CreateText(canvas->transform(), "Text", "top\nbottom", 8, {100, 10}, TextAnchor::UpperCenter);
    // Counts inked pixels in the rows from 0 up to, but not including, y0.
    auto inkBelow = [&](int y0) {
        Picture shot = w.Shot();
        int n = 0;
        for (int y = 0; y < y0; ++y)
            for (int x = 0; x < 540; ++x) n += shot.GetPixel(x, y).r > 128;
        return n;
    };
    // Measured before truncation is on, to prove that the second line does leave ink below the
    // box. Without this, a count of 0 later would say nothing.
    int overflowing = inkBelow(470);
    t.SetTruncate(true);
    EXPECT_GT(overflowing, 0);
    EXPECT_EQ(inkBelow(470), 0);
}

}  // namespace

namespace {

// The pixel font draws what a player may type into a name: an emoji from Unifont's upper
// planes, in the same pixel look; a character no font has as one clear mark (U+FFFD); the
// marks that are never drawn (a variation selector, a joiner) take no room.
TEST(FontFallback, NamesWithEmojiAreDrawnAndWhatNoFontHasShowsAsOneMark) {
    const auto& pixel = Font::Pixel();
    ASSERT_TRUE(pixel->available() && Font::PixelUpper()->available())
        << "fonts-unifont is missing: " << Font::PixelUpper()->path();
    struct Case {
        const char* text;
        const char* drawn;  // what the font lays out and draws
        int width;          // pixels at Unifont's own 16
    };
    const Case cases[] = {
        {"Ana", "Ana", 24},
        {"\U0001F680 Ana", "\U0001F680 Ana", 16 + 8 + 24},           // the rocket is wide
        {"\u2764\uFE0F", "\u2764", 16},                              // the selector takes no room
        {"\U0001F469\u200D\U0001F680", "\U0001F469\U0001F680", 32},  // nor does the joiner
        {"a\uE000b", "a\uFFFDb", 24},                                // private use: no font has it
        {"\U0010FFFD", "\uFFFD", 8},
        {"Zo\u00EB d'Arc", "Zo\u00EB d'Arc", 72},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(pixel->Drawable(c.text), c.drawn);
        const TextLayout layout = pixel->Layout(c.text, 16, 0);
        EXPECT_EQ(layout.width, c.width);
    }
    // The rocket drawn is Unifont's upper rocket, not the missing-glyph box.
    const Picture rocket = pixel->Render(pixel->Layout("\U0001F680", 16, 0), 16, 0);
    const Picture box = Font::PixelUpper()->Render(Font::PixelUpper()->Layout("\U0001F680", 16, 0), 16, 0);
    const Picture missing = pixel->Render(pixel->Layout("\uFFFD", 16, 0), 16, 0);
    ASSERT_EQ(rocket.width(), 16);
    EXPECT_EQ(rocket.pixels(), box.pixels());
    EXPECT_NE(rocket.width(), missing.width());
    EXPECT_FALSE(pixel->HasGlyph(U'\U0001F680')) << "not its own glyph";
    EXPECT_TRUE(pixel->Draws(U'\U0001F680'));
    EXPECT_TRUE(Font::Sans()->Draws(U'\U0001F680')) << "through the pixel font";
}

// The chain and the files of more glyphs together, as the page has them: the long-text
// font falls back on a pixel font whose rocket and CJK are still to come. The text waits
// for what a source of the chain brings, and once the file is there each glyph is drawn
// with the very file that has it, as that file alone draws it; what nobody brings shows as
// one mark, and a variation selector asks for nothing.
TEST(FontFallback, AFallbackWithFilesStillToComeDrawsEachGlyphFromItsOwnFile) {
    struct Pages : GlyphSource {
        std::vector<char32_t> asked;
        bool Request(char32_t cp) override {
            if (std::find(asked.begin(), asked.end(), cp) == asked.end()) asked.push_back(cp);
            return cp != U'\uE000';
        }
    } pages;
    auto pixel = std::make_shared<Font>(Font::Pixel()->path(), true);
    pixel->SetGlyphSource(&pages);
    auto sans = std::make_shared<Font>(Font::Sans()->path());
    sans->SetFallback(pixel);
    ASSERT_TRUE(sans->available() && pixel->available());

    EXPECT_FALSE(sans->Waiting("Ana \u2764\uFE0F")) << "the heart is the pixel font's own; the selector is never drawn";
    EXPECT_TRUE(pages.asked.empty());
    EXPECT_TRUE(sans->Waiting("Ana \U0001F680"));
    EXPECT_EQ(pages.asked, (std::vector<char32_t>{U'\U0001F680'}));
    EXPECT_FALSE(sans->Draws(U'\U0001F680'));

    const uint64_t before = Font::generation();
    pixel->AddFace(Font::PixelUpper()->path());
    EXPECT_NE(Font::generation(), before);
    EXPECT_FALSE(sans->Waiting("Ana \U0001F680"));
    EXPECT_TRUE(pixel->HasGlyph(U'\U0001F680')) << "a file added to the font is its own";
    EXPECT_FALSE(sans->HasGlyph(U'\U0001F680'));
    EXPECT_TRUE(sans->Draws(U'\U0001F680'));

    // Each glyph as its own file draws it alone: the rocket from the added file, the CJK
    // from the pixel font's own, the Latin from DejaVu's, side by side on one line.
    const auto& upper = Font::PixelUpper();
    const Picture rocket = pixel->Render(pixel->Layout("\U0001F680", 16, 0), 16, 0);
    EXPECT_EQ(rocket.pixels(), upper->Render(upper->Layout("\U0001F680", 16, 0), 16, 0).pixels());
    const Font unifont(Font::Pixel()->path(), true);
    const Picture han = pixel->Render(pixel->Layout("\u6F22", 16, 0), 16, 0);
    EXPECT_EQ(han.pixels(), unifont.Render(unifont.Layout("\u6F22", 16, 0), 16, 0).pixels());
    const Font dejavu(Font::Sans()->path());
    EXPECT_EQ(sans->Layout("Ab\u6F22\U0001F680", 16, 0).width, dejavu.Layout("Ab", 16, 0).width + 16 + 16);
    // Through the long-text font the rocket is the same glyph, on DejaVu's line.
    const Picture through = sans->Render(sans->Layout("\U0001F680", 16, 0), 16, 0);
    auto ink = [](const Picture& p) {
        return std::count_if(p.pixels().begin(), p.pixels().end(), [](const engine::Pixel& q) { return q.a > 0; });
    };
    EXPECT_EQ(through.width(), 16);
    EXPECT_EQ(ink(through), ink(rocket));

    // What no source brings: one mark, and no waiting.
    EXPECT_FALSE(sans->Waiting("a\uE000"));
    EXPECT_EQ(sans->Drawable("a\uE000\u200D"), "a\uFFFD");
}

}  // namespace
