// Prints what std::to_chars and std::from_chars make of a table of numbers, one line each.
// Built for the desktop and for the browser, the two outputs must be the same: the
// browser's library has these forms from src/app/web/compat/charconv.
#include <charconv>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>

namespace {

template <class T>
void Write(T v) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    // std::to_chars adds no terminator, so the text is cut at r.ptr; the temporary string lives
    // until printf returns.
    std::printf("to_chars %s\n", r.ec == std::errc() ? std::string(buf, r.ptr).c_str() : "error");
}

// The scientific form, as a huge score is spelt out from it.
void WriteScientific(double v) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
    std::printf("to_chars scientific %s\n", r.ec == std::errc() ? std::string(buf, r.ptr).c_str() : "error");
}

// T appears only in the body, so callers must name it. It also sets the range: "1e40" fits a
// double but not a float.
template <class T>
void Read(const char* text) {
    // A failed std::from_chars leaves v as it was, so -7 in the output shows that nothing was
    // stored, as for "x".
    T v = T(-7);
    auto r = std::from_chars(text, text + std::strlen(text), v);
    // Seventeen digits tell any two doubles apart, and widening a float is exact. The count shows
    // where parsing stopped: "1.5x" gives 1.5 with 3 read.
    std::printf("from_chars '%s' -> %.17g, %s, %d read\n", text, static_cast<double>(v),
                r.ec == std::errc()                   ? "ok"
                : r.ec == std::errc::invalid_argument ? "invalid"
                                                      : "out of range",
                static_cast<int>(r.ptr - text));
}

}  // namespace

int main() {
    const double doubles[] = {0.0,
                              -0.0,
                              1.0,
                              -1.5,
                              0.1,
                              0.3,
                              1.0 / 3,
                              2.0 / 3,
                              100.0,
                              1234.5,
                              1e21,
                              1e22,
                              1e23,
                              123456789012345680.0,
                              0.001,
                              0.0001,
                              1e-7,
                              5e-324,
                              1.7976931348623157e308,
                              2.2250738585072014e-308,
                              30.0,
                              26252.0,
                              99.99,
                              0.02,
                              16.666666666666668,
                              std::numeric_limits<double>::infinity(),
                              -std::numeric_limits<double>::infinity()};
    for (double d : doubles) Write(d);
    for (double d : {9007199254740993.0, 1e300, -2.5e20, 123456789e15, 1.0}) WriteScientific(d);
    const float floats[] = {0.0f,  1.0f,          0.1f,   0.3f,  1.0f / 3,   100.0f, 1234.5f,
                            1e10f, 3.4028235e38f, 1e-45f, 0.02f, 16.666666f, 99.99f};
    for (float f : floats) Write(f);
    // std::from_chars takes neither leading spaces nor a plus sign, so "  1" and "+1" are invalid,
    // and "0x10" stops after the 0.
    const char* texts[] = {"0",          "1",      "-1.5",   "0.1",    "1e3",  "1E-3", "  1",   "+1",
                           "1.5x",       "x",      "",       "-",      ".5",   "5.",   "1e400", "-1e400",
                           "1e-400",     "5e-324", "1e-310", "0e-400", "0x10", "inf",  "-inf",  "12345678901234567890",
                           "3.14159e+00"};
    for (const char* t : texts) Read<double>(t);
    for (const char* t : {"0.1", "1e40", "3.4028235e38", "1.5", "1e-50", "1e-40"}) Read<float>(t);
    return 0;
}
