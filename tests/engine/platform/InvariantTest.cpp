// Culture-neutral numbers and save stamps.
#include <gtest/gtest.h>

#include "GermanLocale.h"
#include "engine/platform/Invariant.h"

using engine::Invariant;
using namespace std::chrono;

namespace {

TEST(Invariant, DoublesAlwaysCarryAFractionalPartAndReadBackExactly) {
    // A whole number gains ".0", even before an exponent, as in "1.0e+20". The text is also the
    // shortest that reads back to the same double, so 0.1 stays "0.1".
    struct Case {
        double value;
        const char* text;
    } cases[] = {
        {0.0, "0.0"},
        {-0.0, "-0.0"},
        {125.0, "125.0"},
        {1.5, "1.5"},
        {0.1, "0.1"},
        {-42.0, "-42.0"},
        {1e20, "1.0e+20"},
        {1.25e-7, "1.25e-07"},
        {123456789012.0, "123456789012.0"},
        {2.0 / 3.0, "0.6666666666666666"},
    };
    // While this is alive, formatting that followed the locale would write "1,5", or dots between
    // the thousands of 123456789012.
    platform_test::GermanLocale german;
    for (const Case& c : cases) {
        EXPECT_EQ(Invariant::FormatDouble(c.value), c.text);
        auto back = Invariant::ParseDouble(c.text);
        ASSERT_TRUE(back) << c.text;
        // -0.0 compares equal to 0.0, so its sign is checked by the text comparison above and not
        // here.
        EXPECT_EQ(*back, c.value) << c.text;
    }
    // Infinity and NaN have no plain decimal form and are written as zero, so these two do not
    // read back.
    EXPECT_EQ(Invariant::FormatDouble(std::numeric_limits<double>::infinity()), "0.0");
    EXPECT_EQ(Invariant::FormatDouble(std::numeric_limits<double>::quiet_NaN()), "0.0");
    // The whole text must be a number: spaces, a leading plus and trailing letters are refused,
    // and so is the comma, even under the German locale.
    for (const char* bad : {"", "1,5", " 1.5", "1.5 ", "+1", "abc", "1.5x"})
        EXPECT_FALSE(Invariant::ParseDouble(bad)) << bad;
    EXPECT_EQ(Invariant::ParseInt("-2147483648"), -2147483648LL);
    EXPECT_FALSE(Invariant::ParseInt("12.0"));
    EXPECT_FALSE(Invariant::ParseInt("1 000"));
}

TEST(Invariant, StampsAreMonthDayYearInUtcAndReadBack) {
    platform_test::GermanLocale german;
    // Day and month differ, so swapping them would give 05/03 and fail.
    sys_seconds t = sys_days(year(2024) / March / 5) + hours(4) + minutes(5) + seconds(9);
    EXPECT_EQ(Invariant::FormatStamp(t), "03/05/2024 04:05:09");
    // Fractions of a second are cut off, not rounded: 999 ms later is still second 09.
    EXPECT_EQ(Invariant::FormatStamp(t + milliseconds(999)), "03/05/2024 04:05:09");
    EXPECT_EQ(Invariant::ParseStamp("03/05/2024 04:05:09"), t);
    // Month, day and hour may be read with one digit, although FormatStamp pads them to two.
    EXPECT_EQ(Invariant::ParseStamp("3/5/2024 4:05:09"), t);
    // The last second of a day is 23*3600 + 59*60 + 59 = 86399.
    EXPECT_EQ(Invariant::ParseStamp("12/31/1999 23:59:59"), sys_days(year(1999) / December / 31) + seconds(86399));
    // 2024 is a leap year, so this day exists, while February 30 below is refused.
    EXPECT_EQ(Invariant::ParseStamp("02/29/2024 00:00:00"), sys_days(year(2024) / February / 29));
    for (const char* bad : {"", "2024-03-05 04:05:09", "05.03.2024 04:05:09", "02/30/2024 00:00:00",
                            "13/01/2024 00:00:00", "03/05/2024 24:00:00", "03/05/24 04:05:09", "03/05/2024 04:05:09 ",
                            "03/05/2024 04:05", "03/05/2024T04:05:09"})
        EXPECT_FALSE(Invariant::ParseStamp(bad)) << bad;
    auto now = Invariant::ParseStamp(Invariant::NowStamp());
    ASSERT_TRUE(now);
    // The clock moves on between the two readings and the stamp holds whole seconds, hence the
    // small allowance.
    EXPECT_LE(abs(*now - floor<seconds>(system_clock::now())), seconds(2));
    EXPECT_EQ(Invariant::FileStamp().size(), 15u);
}

}  // namespace
