// What a navigate box makes of typed text, and the search address built from words.
#include "search/typed_words.h"

#include <gtest/gtest.h>

#include <string>

#include "options/engine_options.h"

namespace zlv {
namespace {

TEST(TypedWords, AddressOrWords) {
  const std::string long_word(10000, 'a');
  // Five-byte pieces bring this to exactly 10000 bytes with a blank at the end, so its row expects
  // 9999 back. The unbroken long_word must come out as Words too, although a short bare word such
  // as router gives MaybeHost.
  std::string long_words;
  while (long_words.size() < 10000) long_words += "word ";
  struct Case {
    std::string typed;
    // A port or path settles a bare word: router is MaybeHost, but router:8080 and router/admin
    // are Addresses. A blank turns foo.bar/a b into Words, while the local path /tmp/My Page.html
    // stays an Address.
    TypedKind kind;
    std::string text;  // "" for the typed text with the blanks around it gone
  } cases[] = {
      {"a b", TypedKind::Words, ""},
      {"python format strings", TypedKind::Words, ""},
      {"  c++ tutorial ", TypedKind::Words, "c++ tutorial"},
      {"c++", TypedKind::Words, ""},
      {"why?", TypedKind::MaybeHost, "why?"},
      {"?", TypedKind::Words, "?"},
      {"? example.com", TypedKind::Words, "example.com"},
      {"http://x y", TypedKind::Words, ""},
      {"note: buy milk", TypedKind::Words, ""},
      {"javascript:alert(1)", TypedKind::Words, ""},
      {"3.14", TypedKind::Words, ""},
      {"...", TypedKind::Words, ""},
      {long_word, TypedKind::Words, ""},
      {long_words, TypedKind::Words, long_words.substr(0, long_words.size() - 1)},
      {"localhost:8000", TypedKind::Address, ""},
      {"localhost", TypedKind::Address, ""},
      {"router", TypedKind::MaybeHost, ""},
      {"intranet", TypedKind::MaybeHost, ""},
      {"m\xc3\xbcnchen", TypedKind::MaybeHost, ""},
      {"router:8080", TypedKind::Address, ""},
      {"router/admin", TypedKind::Address, ""},
      {"1.2.3.4", TypedKind::Address, ""},
      {"[::1]:8000/x", TypedKind::Address, ""},
      {"foo.bar", TypedKind::Address, ""},
      {"foo.bar/a b", TypedKind::Words, ""},
      {"b\xc3\xbc" "cher.example", TypedKind::Address, ""},
      {"user@host.example:81/p?q#f", TypedKind::Address, ""},
      {"https://example.com/", TypedKind::Address, ""},
      {"HTTP://example.com/", TypedKind::Address, ""},
      {"about:blank", TypedKind::Address, ""},
      {"file:///tmp/x.html", TypedKind::Address, ""},
      {"/tmp/My Page.html", TypedKind::Address, ""},
      {"~/page.html", TypedKind::Address, ""},
  };
  for (const Case& c : cases) {
    // Cut short so that a failure in a 10000-byte row stays readable.
    SCOPED_TRACE(c.typed.substr(0, 60));
    const Typed t = ClassifyTyped(c.typed);
    EXPECT_EQ(t.kind, c.kind);
    const std::string want = c.text.empty() ? c.typed : c.text;
    // Address rows leave text empty, so just their kind is checked. For the other rows the
    // fallback strips leading blanks alone; a row with trailing blanks must spell out its text.
    if (c.kind != TypedKind::Address || !c.text.empty()) {
      EXPECT_EQ(t.text, want.substr(want.find_first_not_of(' ')));
    }
  }
}

// Text put in for %s is not scanned again: a %s among the words becomes %25s. An address with two
// %s gets both filled, and the lone % in n=100% passes through.
TEST(TypedWords, SearchAddressEncodesTheWords) {
  struct Case {
    const char* address;
    // A std::string because the last row holds a zero byte, kept by its explicit length of 4 and
    // encoded as %00.
    std::string words;
    const char* uri;
  } cases[] = {
      {"https://duckduckgo.com/?q=%s", "c++ tutorial", "https://duckduckgo.com/?q=c%2B%2B%20tutorial"},
      {"https://s.example/?q=%s", "a&b=c#d%s", "https://s.example/?q=a%26b%3Dc%23d%25s"},
      {"https://s.example/?q=%s", "m\xc3\xbcnchen", "https://s.example/?q=m%C3%BCnchen"},
      {"https://s.example/%s/x?again=%s", "a/b", "https://s.example/a%2Fb/x?again=a%2Fb"},
      {"https://s.example/?q=%s&n=100%", "-._~", "https://s.example/?q=-._~&n=100%"},
      {"https://s.example/?q=%s", std::string("a\0b\n", 4), "https://s.example/?q=a%00b%0A"},
  };
  for (const Case& c : cases) EXPECT_EQ(SearchURI(c.address, c.words), c.uri) << c.address;
}

// With no scheme typed, localhost gets http and search.example gets https. A newline at the end is
// trimmed, but a control byte inside refuses the address.
TEST(TypedWords, OwnSearchAddressIsChecked) {
  struct Case {
    const char* typed;
    const char* kept;  // nullptr: refused
  } cases[] = {
      {"https://search.example/?q=%s", "https://search.example/?q=%s"},
      {" localhost:8000/find?w=%s ", "http://localhost:8000/find?w=%s"},
      {"search.example/%s", "https://search.example/%s"},
      {"https://search.example/?q=", nullptr},
      {"", nullptr},
      {"javascript:%s", nullptr},
      {"file:///tmp/%s", nullptr},
      {"https://exa mple/?q=%s", nullptr},
      {"https://search.example/?q=%s\n", "https://search.example/?q=%s"},
      {"https://search.example/\x01?q=%s", nullptr},
  };
  for (const Case& c : cases) {
    const Checked checked = CheckSearchAddress(c.typed);
    if (c.kept) {
      EXPECT_TRUE(checked.ok()) << c.typed << ": " << checked.error;
      EXPECT_EQ(checked.value, c.kept);
    } else {
      EXPECT_FALSE(checked.ok()) << c.typed;
    }
  }
  EngineOptions o;
  EXPECT_EQ(SearchTemplate(o), "https://duckduckgo.com/?q=%s");
  o.search = SearchEngine::Own;
  o.searchAddress = "https://search.example/?q=%s";
  // The template keeps its %s, which SearchURI fills later.
  EXPECT_EQ(SearchTemplate(o), o.searchAddress);
}

}  // namespace
}  // namespace zlv
