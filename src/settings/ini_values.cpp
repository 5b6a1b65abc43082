/*
 * Converts floats, doubles and booleans to and from settings text, keeping no state between calls.
 * Reading a number trims the blanks, checks the shape and only then converts, and a failed step
 * gives an empty optional. Booleans try the two words first and fall back on that same number
 * path. Writing a float rounds once, in scientific form, and then only rearranges the digits.
 */
#include "settings/ini_values.h"

#include <charconv>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <system_error>

#include "platform/text.h"

namespace zlv {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Only a is folded, so b must be given in lower case or it never matches.
bool SameWordNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char c = a[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != b[i]) return false;
  }
  return true;
}

// Only plain decimal text: [sign] digits [. digits] [e [sign] digits], with at least
// one digit before the exponent. from_chars alone would also take "inf", "nan",
// hexadecimal forms and a number followed by junk.
bool IsPlainDecimal(std::string_view t) {
  size_t i = 0;
  const size_t n = t.size();
  if (i < n && (t[i] == '+' || t[i] == '-')) ++i;
  size_t digits = 0;
  while (i < n && IsDigit(t[i])) ++i, ++digits;
  if (i < n && t[i] == '.') {
    ++i;
    while (i < n && IsDigit(t[i])) ++i, ++digits;
  }
  // Digits on both sides of the point count together: "5." and ".5" pass, "." and "-" do not.
  if (digits == 0) return false;
  if (i < n && (t[i] == 'e' || t[i] == 'E')) {
    ++i;
    if (i < n && (t[i] == '+' || t[i] == '-')) ++i;
    size_t expDigits = 0;
    while (i < n && IsDigit(t[i])) ++i, ++expDigits;
    if (expDigits == 0) return false;
  }
  return i == n;
}

template <class T>
std::optional<T> ParseDecimal(std::string_view text) {
  std::string_view t = Trim(text);
  if (!IsPlainDecimal(t)) return std::nullopt;
  // The shape check has already refused empty text, so front() is valid, and "+-5", so no second
  // sign can surface here.
  if (t.front() == '+') t.remove_prefix(1);  // from_chars takes no "+"
  T value{};
  const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value, std::chars_format::general);
  // Too large, or so small it would read as zero: out of range, not a value.
  if (ec != std::errc() || end != t.data() + t.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

}  // namespace

std::string FormatSingle(float value) {
  // NaN has no form the parser would accept, and negative zero loses its sign here.
  if (std::isnan(value) || value == 0.0f) return "0";
  if (std::isinf(value)) value = std::copysign(FLT_MAX, value);  // stays readable

  // Seven significant digits, correctly rounded: "-d.dddddde+XX".
  char buf[32];
  const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, 6);
  const std::string_view sci(buf, static_cast<size_t>(res.ptr - buf));

  const bool negative = sci.front() == '-';
  const size_t ePos = sci.find('e');
  std::string digits;
  for (const char c : sci.substr(0, ePos))
    if (IsDigit(c)) digits.push_back(c);
  const int exponent = std::atoi(std::string(sci.substr(ePos + 1)).c_str());
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

  std::string out = negative ? "-" : "";
  // The exponent is the one after rounding: 12345678 gives digits 1234568 and exponent 7, so
  // "1.234568E+07".
  if (exponent >= 7 || exponent < -4) {
    out += digits[0];
    if (digits.size() > 1) out += "." + digits.substr(1);
    const int absExp = std::abs(exponent);
    out += exponent < 0 ? "E-" : "E+";
    if (absExp < 10) out += '0';
    out += std::to_string(absExp);
  } else if (exponent >= 0) {
    // Trailing zeros were stripped, so whole numbers get theirs back: 1500 has digits "15" and
    // whole 4. For 12.5, "125" splits after 2.
    const size_t whole = static_cast<size_t>(exponent) + 1;
    if (digits.size() <= whole) {
      out += digits + std::string(whole - digits.size(), '0');
    } else {
      out += digits.substr(0, whole) + "." + digits.substr(whole);
    }
  } else {
    // 0.00025 has exponent -4, so three zeros precede "25".
    out += "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
  }
  return out;
}

std::optional<float> ParseSingle(std::string_view text) { return ParseDecimal<float>(text); }

std::optional<double> ParseDouble(std::string_view text) { return ParseDecimal<double>(text); }

std::string FormatBool(bool value) { return value ? "True" : "False"; }

std::optional<bool> ParseBool(std::string_view text) {
  const std::string_view t = Trim(text);
  if (SameWordNoCase(t, "true")) return true;
  if (SameWordNoCase(t, "false")) return false;
  // "-1" and "0.5" are true, "-0" is false, and an out-of-range number such as "1e999" fails.
  if (const auto number = ParseDouble(t)) return *number != 0.0;
  return std::nullopt;
}

}  // namespace zlv
