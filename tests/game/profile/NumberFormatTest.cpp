/*
 * Checks how numbers turn into text: FormatNumber makes grouped whole numbers for the screen,
 * ShortestDecimal makes plain decimals. Table cases cover rounding and grouping, and the long
 * values probe the ends of double.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "game/profile/NumberFormat.h"

namespace floemark {
namespace {

TEST(FormatNumber, GroupsThreeDigitsWithBlanksAndRoundsHalvesAway) {
    const std::pair<double, const char*> cases[] = {
        {0, "0"},
        {999, "999"},
        {999.5, "1 000"},
        {1000, "1 000"},
        {12345.4, "12 345"},
        {1000000, "1 000 000"},
        {1234567, "1 234 567"},
        {100000, "100 000"},
        {0.5, "1"},
        {26252, "26 252"},
    };
    for (auto [n, text] : cases) EXPECT_EQ(FormatNumber(n), text) << n;
}

TEST(FormatNumber, AHugeScoreShowsAsAHugeNumberAndNoNumberAsZero) {
    // 9.3e18 already lies past the int64 maximum of about 9.22e18, so the formatter cannot go
    // through a 64-bit integer.
    const std::pair<double, std::string> cases[] = {
        {9.3e18, "9 300 000 000 000 000 000"},
        {1e19, "10 000 000 000 000 000 000"},
        {2147483647.0, "2 147 483 647"},
        {std::nan(""), "0"},
    };
    for (const auto& [n, text] : cases) EXPECT_EQ(FormatNumber(n), text) << n;
    std::string thousands = "1";
    for (int i = 0; i < 100; ++i) thousands += " 000";
    // The double nearest 1e300 is not an exact power of ten, yet zeros are expected after the 1.
    EXPECT_EQ(FormatNumber(1e300), thousands);
    const std::string inf = FormatNumber(std::numeric_limits<double>::infinity());
    EXPECT_EQ(inf.substr(0, 8), "179 769 ");
    // Infinity is shown as the largest finite double: 309 digits make 103 groups, with 102 blanks
    // between them.
    EXPECT_EQ(inf.size(), 309u + 102u);
}

TEST(FormatNumber, ShortestDecimalWritesNoNeedlessDigits) {
    EXPECT_EQ(ShortestDecimal(1350.0f), "1350");
    EXPECT_EQ(ShortestDecimal(0.5f), "0.5");
    EXPECT_EQ(ShortestDecimal(0.0f), "0");
}

}  // namespace
}  // namespace floemark
