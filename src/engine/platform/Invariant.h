// Numbers and dates in the game's one culture-neutral form, whatever the process locale:
// a dot as decimal separator, no group separators, and save stamps written month/day/year
// in UTC ("03/15/2024 14:05:09"). Nothing here reads the C or C++ locale.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Invariant {
public:
    static std::string FormatInt(int64_t value);
    // Shortest text that reads back as the same double, always with a fractional part:
    // 0.0, 125.0, 1.5, 1.0e+20. NaN and infinities, which JSON cannot carry, write as 0.0.
    static std::string FormatDouble(double value);

    // The whole text must be the number; blanks and a leading '+' are refused.
    static std::optional<int64_t> ParseInt(std::string_view text);
    static std::optional<double> ParseDouble(std::string_view text);

    using Seconds = std::chrono::sys_seconds;
    // "MM/DD/YYYY HH:MM:SS" in UTC, two digits for every field but the year.
    static std::string FormatStamp(std::chrono::system_clock::time_point t);
    static std::string NowStamp();
    // Reads a stamp back; one or two digits per field are taken, the year needs four.
    // Refuses anything else, impossible dates included.
    static std::optional<Seconds> ParseStamp(std::string_view text);

    // "20240315-140509": the current UTC time for file names (files moved aside).
    static std::string FileStamp();
};

}  // namespace engine
