// What a navigate box makes of typed text, and the search address built from words.
#include "search/typed_words.h"

#include <gtest/gtest.h>

#include <glib.h>

#include <optional>
#include <string>
#include <utility>

#include "options/engine_options.h"

namespace zlv {
namespace {

TEST(TypedWords, AddressOrWords) {
  const std::string long_word(10000, 'a');
  std::string long_words;
  while (long_words.size() < 10000) long_words += "word ";
  struct Case {
    std::string typed;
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
      {"http://x y", TypedKind::Address, "http://x%20y"},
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
    SCOPED_TRACE(c.typed.substr(0, 60));
    const Typed t = ClassifyTyped(c.typed);
    EXPECT_EQ(t.kind, c.kind);
    const std::string want = c.text.empty() ? c.typed : c.text;
    if (c.kind != TypedKind::Address || !c.text.empty()) {
      EXPECT_EQ(t.text, want.substr(want.find_first_not_of(' ')));
    }
  }
}

// What the box makes of a typed text, through the functions it uses: the address it
// opens, the words it searches for, or the name it looks up first.
TEST(TypedWords, WhatTheBoxOpensSearchesOrLooksUp) {
  auto none = [](const std::string&) { return false; };
  auto homeOf = [](const std::string& user) -> std::optional<std::string> {
    if (user == "ada") return std::string("/home/ada");
    return std::nullopt;
  };
  const std::string home = g_get_home_dir();
  const std::pair<std::string, std::string> cases[] = {
      // Credentials without a scheme: an address, never words for an engine.
      {"user:pass@example.com/a.html", "open https://user:pass@example.com/a.html"},
      {"user:pass@dummy-host", "open https://user:pass@dummy-host"},
      {"user:pass@localhost:8000/x", "open http://user:pass@localhost:8000/x"},
      {"user:pass@192.168.0.2", "open http://user:pass@192.168.0.2"},
      {"user:p@ss@example.com", "open https://user:p@ss@example.com"},
      {"user@example.com", "open https://user@example.com"},
      {"user@dummy-host", "look up dummy-host, else search user@dummy-host"},
      {"mailto:someone@example.com", "open mailto:someone@example.com"},
      {"javascript:alert('a@b')", "search javascript:alert('a@b')"},
      // A scheme and ":" make an address, blanks and all.
      {"http://foo/bar baz", "open http://foo/bar%20baz"},
      {"http://space user:pass@foo", "open http://space%20user:pass@foo"},
      {"HTTPS://example.com/a b", "open HTTPS://example.com/a%20b"},
      {"file:///tmp/My Page.html", "open file:///tmp/My%20Page.html"},
      {"  https://example.com/  ", "open https://example.com/"},
      {"note: buy milk", "search note: buy milk"},
      {"javascript:alert(1) x", "search javascript:alert(1) x"},
      {"example.com/a b", "search example.com/a b"},
      // A number and a slash, without a dot, is a sum unless a name server knows it.
      {"5/2", "look up 5, else search 5/2"},
      {"6008/32768", "look up 6008, else search 6008/32768"},
      {"123", "look up 123, else search 123"},
      {"3.14", "search 3.14"},
      {"1.2.3.4/x", "open https://1.2.3.4/x"},
      {"127.0.0.1:8000/5/2", "open http://127.0.0.1:8000/5/2"},
      {"router/admin", "open https://router/admin"},
      {"intranet", "look up intranet, else search intranet"},
      // "~" alone is the user's own home, "~name" that user's where there is one.
      {"~ada", "open file:///home/ada"},
      {"~ada/notes.html", "open file:///home/ada/notes.html"},
      {"~nobody/notes.html", "search ~nobody/notes.html"},
      {"~/page.html", "open file://" + home + "/page.html"},
      {"~", "open file://" + home},
      {"/tmp/x.html", "open file:///tmp/x.html"},
  };
  for (const auto& [typed, want] : cases) {
    SCOPED_TRACE(typed);
    const Typed t = ClassifyTyped(typed, homeOf);
    std::string got;
    switch (t.kind) {
      case TypedKind::Address: got = "open " + CompleteAddress(t.text, none, homeOf); break;
      case TypedKind::Words: got = "search " + t.text; break;
      case TypedKind::MaybeHost: got = "look up " + t.host + ", else search " + t.text; break;
    }
    EXPECT_EQ(got, want);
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
