// Blanks trimmed and UTF-8 cut between characters, as every part of the program does it.
#include "platform/text.h"

#include <gtest/gtest.h>

#include <string>

namespace zlv {
namespace {

TEST(Text, TrimTakesTheSixBlanksOffBothEndsAndNothingElse) {
  using namespace std::string_literals;
  const struct {
    const char* what;
    std::string text, trimmed;
  } cases[] = {
      {"empty", "", ""},
      {"blanks only", " \t\n\v\f\r", ""},
      {"no blanks", "a b", "a b"},
      {"each blank, at both ends", "\t\n\v\f\r a b \r\f\v\n\t", "a b"},
      {"a no-break space is a character", "\xC2\xA0x\xC2\xA0", "\xC2\xA0x\xC2\xA0"},
      {"a NUL is no blank", " \0a\0 "s, "\0a\0"s},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Trim(c.text), c.trimmed);
  }
  // Whatever the locale says: no byte of a UTF-8 character, nor any other byte, is blank.
  for (int b = 0; b < 256; ++b) {
    const char c = static_cast<char>(b);
    EXPECT_EQ(IsBlank(c), c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r') << b;
  }
}

TEST(Text, Utf8CutsFallBetweenCharacters) {
  const std::string e = "\xC3\xA9";               // two bytes
  const std::string turtle = "\xF0\x9F\x90\xA2";  // four bytes
  const struct {
    const char* what;
    std::string text;
    size_t bytes;
    std::string cut;
  } cases[] = {
      {"shorter than the cut", "abc", 10, "abc"},
      {"exactly the cut", "abc", 3, "abc"},
      {"ASCII", "abcdef", 4, "abcd"},
      {"nothing", "abc", 0, ""},
      {"after a whole character", "a" + e + "b", 3, "a" + e},
      {"inside a two-byte character", "a" + e + "b", 2, "a"},
      {"one byte into a four-byte one", "ab" + turtle, 3, "ab"},
      {"three bytes into a four-byte one", "ab" + turtle, 5, "ab"},
      {"before a four-byte one", "ab" + turtle + "c", 6, "ab" + turtle},
      {"only stray continuation bytes", "\x80\x80\x80\x80", 2, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Utf8Cut(c.text, c.bytes), c.cut);
  }
}

TEST(Text, Utf8CharStartFindsTheLeadByte) {
  const std::string text = "a\xC3\xA9\xF0\x9F\x90\xA2";  // a, é, turtle
  const size_t starts[] = {0, 1, 1, 3, 3, 3, 3};
  for (size_t at = 0; at < text.size(); ++at) EXPECT_EQ(Utf8CharStart(text, at), starts[at]) << at;
  EXPECT_EQ(Utf8CharStart(text, text.size()), text.size()) << "the end is a start";
  EXPECT_EQ(Utf8CharStart("", 0), 0u);
}

}  // namespace
}  // namespace zlv
