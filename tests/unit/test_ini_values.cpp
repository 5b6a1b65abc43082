// Number and boolean texts of config.ini.
#include "settings/ini_values.h"

#include <clocale>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

using zlv::FormatBool;
using zlv::FormatSingle;
using zlv::ParseBool;
using zlv::ParseDouble;
using zlv::ParseSingle;

namespace {

TEST(FormatSingle, Forms) {
  const struct {
    float value;
    const char* text;
  } cases[] = {
      {10560.0f, "10560"},
      {-165.0f, "-165"},
      {2632.5f, "2632.5"},
      {1.0f / 3, "0.3333333"},
      {2.0f / 3, "0.6666667"},
      {0.1f, "0.1"},  // not the binary neighbour 0.1000000015
      {-2.5f, "-2.5"},
      {0.0f, "0"},
      {-0.0f, "0"},
      {100.0f, "100"},
      {1234567.0f, "1234567"},
      {12345678.0f, "1.234568E+07"},
      {9999999.5f, "1E+07"},  // rounding carries into the next power of ten
      {1e10f, "1E+10"},
      {-1.5e20f, "-1.5E+20"},
      {0.0001f, "0.0001"},
      {0.00012345f, "0.00012345"},
      {0.00001f, "1E-05"},
      {1.5e-10f, "1.5E-10"},
      {FLT_MAX, "3.402823E+38"},
      {std::numeric_limits<float>::infinity(), "3.402823E+38"},
      {-std::numeric_limits<float>::infinity(), "-3.402823E+38"},
      {std::numeric_limits<float>::quiet_NaN(), "0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(FormatSingle(c.value), c.text);
  }
}

// Whatever FormatSingle writes, ParseSingle reads back, to the same seven digits.
TEST(FormatSingle, EveryFormReadsBack) {
  std::vector<float> values = {FLT_MAX, -FLT_MAX, FLT_MIN, std::numeric_limits<float>::denorm_min(),
                               -std::numeric_limits<float>::denorm_min(), 9999999.5f, 0.99999995f};
  // The fixed seed gives the same values on every run, so a failure can be repeated.
  std::mt19937 rng(20240601);
  for (int i = 0; i < 200000; ++i) {
    // Taking all 32 bits as a float also yields subnormals, infinities and NaNs. About one pattern
    // in 256 is not finite, so some 780 of the 200000.
    const uint32_t bits = rng();
    float f;
    std::memcpy(&f, &bits, sizeof f);
    values.push_back(f);
  }
  for (int i = -100000; i <= 100000; i += 7) values.push_back(i / 2.0f);
  for (const float v : values) {
    const std::string text = FormatSingle(v);
    const auto back = ParseSingle(text);
    ASSERT_TRUE(back.has_value()) << text;
    // Texts are compared, not floats, because seven digits don't identify a float uniquely and NaN
    // comes back as 0.
    ASSERT_EQ(FormatSingle(*back), text);
    // The longest plain form is just as long: "-0.0001234567" also has 13 characters.
    ASSERT_LE(text.size(), 13u) << text;  // "-d.ddddddE+XX" at the most
    // A relative error means nothing for zero, NaN or infinity, and subnormals have too few bits
    // to keep it small.
    if (std::isfinite(v) && v != 0 && std::fabs(v) >= FLT_MIN) {
      // Rounding to seven digits shifts a value by up to 5e-7 of itself, and reading it into a
      // float adds up to 6e-8, which stays under 6e-7.
      ASSERT_LE(std::fabs(*back - v), std::fabs(v) * 6e-7f) << text;
    }
  }
}

TEST(ParseSingle, AcceptsPlainDecimalText) {
  const struct {
    const char* text;
    float value;
  } cases[] = {
      {"10560", 10560.0f}, {"  -165 ", -165.0f}, {"+2632.5", 2632.5f}, {"\t0.5\t", 0.5f},
      {".5", 0.5f},        {"5.", 5.0f},         {"1e3", 1000.0f},     {"1.5E-2", 0.015f},
      {"1E+10", 1e10f},    {"-0", 0.0f},         {"3.402823E+38", 3.402823e38f},
      {"0000012", 12.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const auto v = ParseSingle(c.text);
    ASSERT_TRUE(v.has_value());
    EXPECT_EQ(*v, c.value);
  }
}

// The whole text has to be a number, so a valid start as in "12abc" isn't enough. Out of range is
// refused at both ends: 1e39 doesn't become infinity, and 1e-50 doesn't become 0.
TEST(ParseSingle, RejectsOtherText) {
  for (const char* text : {"", "   ", "abc", "12abc", "1,5", "1 2", "1e", "1e+", "e5", ".", "-", "+",
                           "--1", "+-1", "1..2", "nan", "NaN", "inf", "-inf", "Infinity", "0x10", "1e39",
                           "-1e39", "1e-50", "3.5e38", "True"}) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(ParseSingle(text).has_value());
  }
}

TEST(ParseDouble, WiderRangeSameRules) {
  EXPECT_EQ(ParseDouble("8220"), 8220.0);
  EXPECT_EQ(ParseDouble(" 1e39 "), 1e39);
  // Fails if the value passes through a float on the way, which would give about 0.1000000015.
  EXPECT_EQ(ParseDouble("0.1"), 0.1);
  for (const char* text : {"", "1e309", "1e-400", "12abc", "nan", "inf", "0x1p3"}) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(ParseDouble(text).has_value());
  }
}

// The decimal point stays "." whatever the user's locale says.
TEST(IniValues, IndependentOfTheLocale) {
  const char* previous = std::setlocale(LC_NUMERIC, nullptr);
  // Copied because a later setlocale call may overwrite the string that the pointer refers to.
  const std::string saved = previous ? previous : "C";
  const char* comma = nullptr;
  for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "fr_FR.UTF-8", "fr_FR.utf8", "nl_NL.UTF-8"}) {
    // A name that isn't installed returns null and leaves the locale unchanged; the first one that
    // works is already active when the loop ends.
    if (std::setlocale(LC_NUMERIC, name)) {
      comma = name;
      break;
    }
  }
  if (!comma)
    GTEST_SKIP() << "no locale with a decimal comma is installed (one can be made without installing: "
                    "localedef -i de_DE -f UTF-8 DIR/de_DE.UTF-8, then run with LOCPATH=DIR)";
  // Without a real comma locale the checks below would pass without proving anything.
  EXPECT_STREQ(std::localeconv()->decimal_point, ",");
  EXPECT_EQ(FormatSingle(2632.5f), "2632.5");
  EXPECT_EQ(FormatSingle(1.5e-10f), "1.5E-10");
  EXPECT_EQ(ParseSingle("2632.5"), 2632.5f);
  EXPECT_EQ(ParseDouble("0.25"), 0.25);
  EXPECT_FALSE(ParseSingle("2632,5").has_value());
  EXPECT_EQ(ParseBool("0,0"), std::nullopt);
  // The locale belongs to the whole process, so later tests would inherit it. The checks above use
  // EXPECT rather than ASSERT, so a failure there still reaches this line.
  std::setlocale(LC_NUMERIC, saved.c_str());
}

// Words are matched whole and in any case; other text counts as a number, true unless it is zero,
// so "0.0" and "-0" are false. Text that is neither gives nullopt, which callers can tell apart
// from false.
TEST(Bool, FormsAndReading) {
  EXPECT_EQ(FormatBool(true), "True");
  EXPECT_EQ(FormatBool(false), "False");
  const struct {
    const char* text;
    std::optional<bool> value;
  } cases[] = {
      {"True", true},   {"False", false}, {"true", true},  {"FALSE", false}, {" tRuE ", true},
      {"1", true},      {"-1", true},     {"2.5", true},   {"0", false},     {"0.0", false},
      {"-0", false},    {"1e3", true},    {" 0 ", false},  {"", std::nullopt}, {"yes", std::nullopt},
      {"no", std::nullopt}, {"truex", std::nullopt}, {"t", std::nullopt}, {"12abc", std::nullopt},
      {"nan", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ParseBool(c.text), c.value);
  }
  EXPECT_EQ(ParseBool(FormatBool(true)), true);
  EXPECT_EQ(ParseBool(FormatBool(false)), false);
}

}  // namespace
