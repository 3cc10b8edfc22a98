/*
 * Turns integers, doubles and UTC stamps into text and back, with no state kept between calls. The
 * number parsers accept a text only when the conversion stops exactly at its end. Stamps are
 * written field by field through Two and read by Digits and Expect, which move one shared position
 * from left to right. FileStamp cuts its parts out of NowStamp by column, so it depends on the
 * fixed layout FormatStamp writes.
 */
#include "Invariant.h"

#include <charconv>
#include <cmath>

namespace engine {

std::string Invariant::FormatInt(int64_t value) {
    char buf[24];
    // The longest value, -9223372036854775808, takes 20 characters, so the buffer cannot run out
    // and the error code goes unread.
    auto r = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, r.ptr);
}

std::string Invariant::FormatDouble(double value) {
    if (!std::isfinite(value)) return "0.0";
    char buf[40];
    auto r = std::to_chars(buf, buf + sizeof buf, value);  // shortest round trip, no locale
    std::string text(buf, r.ptr);
    // A whole number comes out without a point: 125 becomes 125.0, while 1e+20 has its exponent at
    // index 1 and gets the insertion there, giving 1.0e+20.
    auto exponent = text.find('e');
    std::string_view mantissa = std::string_view(text).substr(0, exponent);
    if (mantissa.find('.') == std::string_view::npos) {
        text.insert(exponent == std::string::npos ? text.size() : exponent, ".0");
    }
    return text;
}

std::optional<int64_t> Invariant::ParseInt(std::string_view text) {
    int64_t value = 0;
    auto r = std::from_chars(text.data(), text.data() + text.size(), value);
    // 12x stops before the x, and a number beyond 64 bits sets an error code; both give nothing.
    if (text.empty() || r.ec != std::errc() || r.ptr != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<double> Invariant::ParseDouble(std::string_view text) {
    double value = 0;
    auto r = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || r.ec != std::errc() || r.ptr != text.data() + text.size()) return std::nullopt;
    return value;
}

namespace {

void Two(std::string& out, unsigned v) {
    out.push_back(static_cast<char>('0' + v / 10 % 10));
    out.push_back(static_cast<char>('0' + v % 10));
}

// Reads 1..maxDigits decimal digits at `pos`.
std::optional<unsigned> Digits(std::string_view s, size_t& pos, size_t minDigits, size_t maxDigits) {
    size_t start = pos;
    unsigned v = 0;
    // Stopping at maxDigits leaves a third digit in place, so 123/ read with a limit of two fails
    // at the following Expect.
    while (pos < s.size() && pos - start < maxDigits && s[pos] >= '0' && s[pos] <= '9') {
        v = v * 10 + static_cast<unsigned>(s[pos] - '0');
        ++pos;
    }
    if (pos - start < minDigits) return std::nullopt;
    return v;
}

bool Expect(std::string_view s, size_t& pos, char c) {
    if (pos >= s.size() || s[pos] != c) return false;
    ++pos;
    return true;
}

}  // namespace

std::string Invariant::FormatStamp(std::chrono::system_clock::time_point t) {
    using namespace std::chrono;
    // Flooring, unlike a truncating cast, keeps the time of day from going negative for moments
    // before 1970.
    auto secs = floor<seconds>(t);
    auto day = floor<days>(secs);
    year_month_day ymd{day};
    hh_mm_ss<seconds> time{secs - day};
    std::string out;
    out.reserve(19);
    Two(out, static_cast<unsigned>(ymd.month()));
    out.push_back('/');
    Two(out, static_cast<unsigned>(ymd.day()));
    out.push_back('/');
    int y = static_cast<int>(ymd.year());
    // The clamp holds the year to four columns.
    if (y < 0 || y > 9999) y = y < 0 ? 0 : 9999;
    Two(out, static_cast<unsigned>(y / 100));
    Two(out, static_cast<unsigned>(y % 100));
    out.push_back(' ');
    Two(out, static_cast<unsigned>(time.hours().count()));
    out.push_back(':');
    Two(out, static_cast<unsigned>(time.minutes().count()));
    out.push_back(':');
    Two(out, static_cast<unsigned>(time.seconds().count()));
    return out;
}

std::string Invariant::FileStamp() {
    std::string s = NowStamp();  // MM/DD/YYYY HH:MM:SS
    return s.substr(6, 4) + s.substr(0, 2) + s.substr(3, 2) + "-" + s.substr(11, 2) + s.substr(14, 2) + s.substr(17, 2);
}

std::string Invariant::NowStamp() { return FormatStamp(std::chrono::system_clock::now()); }

std::optional<Invariant::Seconds> Invariant::ParseStamp(std::string_view s) {
    using namespace std::chrono;
    size_t pos = 0;
    auto mo = Digits(s, pos, 1, 2);
    if (!mo || !Expect(s, pos, '/')) return std::nullopt;
    auto d = Digits(s, pos, 1, 2);
    if (!d || !Expect(s, pos, '/')) return std::nullopt;
    auto y = Digits(s, pos, 4, 4);
    if (!y || !Expect(s, pos, ' ')) return std::nullopt;
    auto h = Digits(s, pos, 1, 2);
    if (!h || !Expect(s, pos, ':')) return std::nullopt;
    auto mi = Digits(s, pos, 1, 2);
    if (!mi || !Expect(s, pos, ':')) return std::nullopt;
    auto se = Digits(s, pos, 1, 2);
    if (!se || pos != s.size()) return std::nullopt;
    year_month_day ymd{year(static_cast<int>(*y)), month(*mo), day(*d)};
    // Hours, minutes and seconds need their own limits: added as durations, 25 hours would roll
    // into the next day.
    if (!ymd.ok() || *h > 23 || *mi > 59 || *se > 59) return std::nullopt;
    return sys_days(ymd) + hours(*h) + minutes(*mi) + seconds(*se);
}

}  // namespace engine
