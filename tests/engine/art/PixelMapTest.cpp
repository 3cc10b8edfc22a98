// Pictures kept as text: the rows read as the picture looks, and faults name their line
// and column.
#include <gtest/gtest.h>

#include "engine/art/PixelMap.h"
#include "engine/core/Console.h"

using namespace engine;

namespace {

// Parses small texts into pictures and compares single pixels, then feeds in broken texts and
// compares the reported position and message. Parse hands back an empty result and fills the error
// when given one, while Load always yields a picture. Letters are looked up in the text's own
// palette first and then in an optional shared one, and a dot is clear without any entry.
constexpr Pixel kClear{0, 0, 0, 0};
constexpr Pixel kWhite{255, 255, 255, 255};
// Six hex digits give an opaque colour; the last two of eight are the alpha, here 0x80.
constexpr Pixel kBlue{0x33, 0x66, 0xcc, 0x80};

TEST(PixelMap, RowsReadAsThePictureLooksWithTheLastRowAtTheBottom) {
    // The indentation and the note after a colour are not part of the picture, so the widest row
    // gives a width of 4.
    auto p = PixelMap::Parse(R"(
        # a chip of ice
        palette
          W = #ffffff   white
          b = #3366cc80
        pixels
          .WW.
          WbbW
          bb..
    )");
    ASSERT_TRUE(p);
    ASSERT_EQ(p->width(), 4);
    ASSERT_EQ(p->height(), 3);
    // Bottom row (y = 0) is the text's last row.
    EXPECT_EQ(p->GetPixel(0, 0), kBlue);
    EXPECT_EQ(p->GetPixel(1, 0), kBlue);
    EXPECT_EQ(p->GetPixel(2, 0), kClear);
    EXPECT_EQ(p->GetPixel(0, 1), kWhite);
    EXPECT_EQ(p->GetPixel(1, 1), kBlue);
    EXPECT_EQ(p->GetPixel(0, 2), kClear);
    EXPECT_EQ(p->GetPixel(1, 2), kWhite);
    EXPECT_EQ(p->GetPixel(3, 2), kClear);
}

TEST(PixelMap, SharedPaletteWithLocalEntriesWinning) {
    // A '#' followed by '=' defines that letter, while the last line, without one, is a comment.
    auto shared = Palette::Parse("W = #ffffff\nb = #000000\n# = #ff0000\n# a comment line\n");
    ASSERT_TRUE(shared);
    // The local b hides the shared black, while W and # still come from the shared palette.
    auto p = PixelMap::Parse("palette\nb = #3366cc80\npixels\nWb#\n", nullptr, &*shared);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->GetPixel(0, 0), kWhite);
    EXPECT_EQ(p->GetPixel(1, 0), kBlue);
    EXPECT_EQ(p->GetPixel(2, 0), (Pixel{255, 0, 0, 255}));
    // No palette block at all is fine when the shared one has every letter.
    EXPECT_TRUE(PixelMap::Parse("pixels\nW.W\n", nullptr, &*shared));
}

TEST(PixelMap, FaultsNameLineAndColumn) {
    // Lines and columns count from 1, with indentation included: in "  WxW" the x is at column 4.
    // A short row is faulted just past its end and a long one at its first extra pixel, so both
    // width cases give column 3. Something missing altogether is reported on the line after the
    // text.
    struct Case {
        const char* text;
        int line, column;
        const char* what;
    } cases[] = {
        {"palette\nW = #ffffff\npixels\n  W.W\n  WxW\n", 5, 4, "'x' is not in the palette"},
        {"palette\nW = #ffffff\npixels\nWWW\nWW\n", 5, 3, "this row is 2 pixels wide, the first row 3"},
        {"palette\nW = #ffffff\npixels\nWW\nWWW\n", 5, 3, "this row is 3 pixels wide"},
        {"palette\nW = #ffffff\npixels\nW W\n", 4, 2, "a blank inside a row"},
        {"palette\n  W = #fffff\npixels\nW\n", 2, 7, "expected a colour #RRGGBB or #RRGGBBAA"},
        {"palette\nW #ffffff\npixels\nW\n", 2, 3, "expected '='"},
        {"palette\n. = #ffffff\npixels\n.\n", 2, 1, "'.' is always clear"},
        {"palette\nW = #ffffff\n", 3, 1, "no 'pixels' line"},
        {"palette\nW = #ffffff\npixels\n\n", 5, 1, "the picture has no rows"},
        {"hello\npixels\n.\n", 1, 1, "expected 'palette' or 'pixels'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        ArtError e;
        EXPECT_FALSE(PixelMap::Parse(c.text, &e));
        EXPECT_EQ(e.line, c.line);
        EXPECT_EQ(e.column, c.column);
        // Only a part of the message is compared, so it may say more than the table does.
        EXPECT_NE(e.what.find(c.what), std::string::npos) << e.what;
    }
}

TEST(PixelMap, LoadGivesAVisibleStandInForAFaultyText) {
    // The quiet setting outlives this test, so it is switched back right after the load.
    Console::SetQuiet(true);
    Picture p = PixelMap::Load("pixels\nQ\n", nullptr, "broken");
    Console::SetQuiet(false);
    EXPECT_EQ(p.width(), 2);
    EXPECT_EQ(p.GetPixel(0, 0), (Pixel{255, 0, 255, 255}));
}

}  // namespace
