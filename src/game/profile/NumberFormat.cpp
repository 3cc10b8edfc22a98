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

namespace {
// A whole number's decimal digits: exact up to 2^53, beyond it the shortest digits that
// give the number back followed by zeros, so a huge score reads as the huge number it is.
std::string WholeDigits(double whole) {
    if (std::fabs(whole) < 9007199254740992.0) return Decimal(static_cast<long long>(whole));
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, whole, std::chars_format::scientific);
    if (ec != std::errc()) return "0";
    const std::string_view sci(buf, static_cast<size_t>(end - buf));  // -d.ddde+XX
    const size_t e = sci.find('e');
    std::string out;
    for (char c : sci.substr(0, e))
        if (c != '.') out += c;
    int exponent = 0;
    std::from_chars(sci.data() + e + 1 + (sci[e + 1] == '+'), sci.data() + sci.size(), exponent);
    const size_t shown = out.size() - (out.front() == '-');  // digits after the sign
    if (static_cast<size_t>(exponent + 1) > shown) out.append(static_cast<size_t>(exponent + 1) - shown, '0');
    return out;
}
}  // namespace

std::string FormatNumber(double number) {
    // Something that is no number (a score damaged on its way) shows as nothing counted;
    // an infinite one as the largest number there is.
    if (std::isnan(number)) number = 0;
    number = std::clamp(number, -std::numeric_limits<double>::max(), std::numeric_limits<double>::max());
    std::string digits = WholeDigits(std::round(number));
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
