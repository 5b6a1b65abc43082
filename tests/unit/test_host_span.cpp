// The host part of an address, which the navigate box stresses.
#include "search/host_span.h"

#include <gtest/gtest.h>

#include <string>

namespace zlv {
namespace {

TEST(HostSpan, TheHostAloneOfEachAddress) {
  struct Case {
    const char* uri;
    const char* host;  // "" for none
  } cases[] = {
      {"https://www.example.com/a/b?c#d", "www.example.com"},
      {"http://user@example.org:8080/x", "example.org"},
      {"http://a@b@c.example/", "c.example"},
      {"http://[::1]:8000/", "[::1]"},
      {"https://b\xc3\xbc" "cher.example", "b\xc3\xbc" "cher.example"},
      {"file:///tmp/a.html", ""},
      {"about:blank", ""},
      {"", ""},
      {"https://", ""},
      {"https://x.example?q=a://b", "x.example"},
      {"no scheme/a://b", ""},
  };
  for (const Case& c : cases) {
    const auto [from, to] = HostSpan(c.uri);
    // The first offset may not pass the end of the address even without a host, since substr would
    // throw.
    EXPECT_EQ(std::string(c.uri).substr(from, to - from), c.host) << c.uri;
  }
}

}  // namespace
}  // namespace zlv
