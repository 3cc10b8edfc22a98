#include <gtest/gtest.h>

#include "game/profile/NumberFormat.h"

namespace floemark {
namespace {

TEST(FormatNumber, GroupsThreeDigitsWithBlanksAndRoundsHalvesAway) {
    const std::pair<double, const char*> cases[] = {
        {0, "0"},           {999, "999"},       {999.5, "1 000"}, {1000, "1 000"},
        {12345.4, "12 345"}, {1000000, "1 000 000"}, {1234567, "1 234 567"}, {100000, "100 000"},
        {0.5, "1"},         {26252, "26 252"},
    };
    for (auto [n, text] : cases) EXPECT_EQ(FormatNumber(n), text) << n;
}

TEST(FormatNumber, ShortestDecimalWritesNoNeedlessDigits) {
    EXPECT_EQ(ShortestDecimal(1350.0f), "1350");
    EXPECT_EQ(ShortestDecimal(0.5f), "0.5");
    EXPECT_EQ(ShortestDecimal(0.0f), "0");
}

}  // namespace
}  // namespace floemark
