#include "game/profile/NumberFormat.h"

#include <charconv>
#include <cmath>

namespace floemark {

std::string Decimal(long long n) {
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, n);
    return ec == std::errc() ? std::string(buf, end) : std::string();
}

std::string FormatNumber(double number) {
    std::string digits = Decimal(static_cast<long long>(std::round(number)));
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
