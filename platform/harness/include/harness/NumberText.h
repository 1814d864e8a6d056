#pragma once

#include <optional>
#include <string>

namespace harness {

// The one way numbers are read from the command line: an optional '-', decimal digits, for a
// real number an optional fraction and exponent. No spaces, no '+', no hexadecimal, no inf or nan.
std::optional<long long> parseDecimalInteger(const std::string& text);
std::optional<double> parseDecimalNumber(const std::string& text);

// Every time of a run (its length, a screenshot, a script event) lies within a day: frame counts
// stay far inside 32 bits and float sums of frame steps stay exact enough.
constexpr double kMaxRunSeconds = 86400;

}  // namespace harness
