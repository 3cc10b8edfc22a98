#include "game/profile/NumberFormat.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace floemark {

std::string Decimal(long long n) {
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, n);
    return ec == std::errc() ? std::string(buf, end) : std::string();
}

std::string FormatNumber(double number) {
    // Something that is no number (a score damaged on its way) shows as nothing counted;
    // an infinite one as the largest number there is.
    if (std::isnan(number)) number = 0;
    number = std::clamp(number, -std::numeric_limits<double>::max(), std::numeric_limits<double>::max());
    // The shortest digits that give the number back: whole numbers up to 2^53 exactly,
    // larger ones as their leading digits followed by zeros, never wrapped.
    char buf[400];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, std::round(number), std::chars_format::fixed);
    std::string digits = ec == std::errc() ? std::string(buf, end) : std::string("0");
    if (digits == "-0") digits = "0";
    if (digits.size() < 4) return digits;
    // Insert a blank before every group of three counted from the right, never first.
    std::string out;
    size_t lead = digits.size() % 3;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i != 0 && (i - lead) % 3 == 0 && i >= lead) out += ' ';
        out += digits[i];
    }
    return out;
}

std::string ShortestDecimal(float v) {
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return ec == std::errc() ? std::string(buf, end) : std::string();
}

}  // namespace floemark
