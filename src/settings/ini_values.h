#pragma once
// Text forms of the numbers and booleans kept in config.ini, independent of the locale.
#include <optional>
#include <string>
#include <string_view>

namespace zlv {

// Decimal text of a single-precision value: optional "-", digits, and a "." with a
// fraction only when the value is not whole; at most 7 significant digits.
std::string FormatSingle(float value);
std::optional<float> ParseSingle(std::string_view text);
std::optional<double> ParseDouble(std::string_view text);

// "True" / "False". Reading accepts either word in any letter case, or a number
// (0 is false, any other number true); anything else fails.
std::string FormatBool(bool value);
std::optional<bool> ParseBool(std::string_view text);

}  // namespace zlv
