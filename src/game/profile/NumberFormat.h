// The game's display forms of numbers, the same on every device whatever its regional
// settings.
#pragma once

#include <string>

namespace floemark {

// A count, coin sum, level or distance: rounded to a whole number (halves away from
// zero), a blank between groups of three digits: 1 234 567.
std::string FormatNumber(double number);

// A whole number in plain decimal digits, as `std::to_string` would write it but never
// touched by the locale.
std::string Decimal(long long n);

// The shortest plain decimal form of a float: no grouping, decimals only when present
// (1350, 0.5, 12.25).
std::string ShortestDecimal(float v);

}  // namespace floemark
