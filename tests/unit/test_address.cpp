#include "engine/address.h"

#include <gtest/gtest.h>

#include <string>

namespace zlv {
namespace {

TEST(Address, TypedTextIsCompletedWithTheSchemeItsHostCanTake) {
  auto none = [](const std::string&) { return false; };
  const std::pair<const char*, const char*> cases[] = {
      {"https://example.org/x", "https://example.org/x"},
      {"about:blank", "about:blank"},
      {"file:///tmp/x.html", "file:///tmp/x.html"},
      {"/tmp/x.html", "file:///tmp/x.html"},
      {"   ", "about:blank"},
      // Hosts anywhere else get a secure connection first.
      {"example.org", "https://example.org"},
      {"  example.org/path?q=1  ", "https://example.org/path?q=1"},
      {"example.org:8443", "https://example.org:8443"},
      {"8.8.8.8", "https://8.8.8.8"},
      {"172.32.0.1", "https://172.32.0.1"},
      {"localhost.example.org", "https://localhost.example.org"},
      // This machine and the private network: no certificate can vouch for them.
      {"localhost:8000", "http://localhost:8000"},
      // A name that ends in a dot is the same name.
      {"localhost.:8000", "http://localhost.:8000"},
      {"app.localhost./x", "http://app.localhost./x"},
      {"printer.local.", "http://printer.local."},
      {"example.org.", "https://example.org."},
      {"LOCALHOST", "http://LOCALHOST"},
      {"app.localhost/x", "http://app.localhost/x"},
      {"printer.local", "http://printer.local"},
      {"127.0.0.1:8782/b.html", "http://127.0.0.1:8782/b.html"},
      {"127.5.6.7", "http://127.5.6.7"},
      {"10.1.2.3/admin", "http://10.1.2.3/admin"},
      {"172.16.0.1", "http://172.16.0.1"},
      {"172.31.255.255", "http://172.31.255.255"},
      {"192.168.1.1", "http://192.168.1.1"},
      {"169.254.0.5", "http://169.254.0.5"},
      {"[::1]:8080/", "http://[::1]:8080/"},
      {"[fd12::1]", "http://[fd12::1]"},
      {"[fe80::1]", "http://[fe80::1]"},
      {"[2001:db8::1]", "https://[2001:db8::1]"},
      {"user@192.168.0.2", "http://user@192.168.0.2"},
      {"192.168.1.300", "https://192.168.1.300"},  // not an address: a name
  };
  for (const auto& [typed, uri] : cases) EXPECT_EQ(CompleteAddress(typed, none), uri) << "[" << typed << "]";
}

TEST(Address, OnlyHttpsHasAPlainForm) {
  EXPECT_EQ(PlainHttpForm("https://example.org/a?b"), "http://example.org/a?b");
  EXPECT_EQ(PlainHttpForm("HTTPS://example.org"), "http://example.org");
  EXPECT_EQ(PlainHttpForm("http://example.org"), std::nullopt);
  EXPECT_EQ(PlainHttpForm("file:///https://x"), std::nullopt);
}

TEST(Address, PasswordsAreTakenOutForShowing) {
  const std::pair<const char*, const char*> cases[] = {
      {"http://user:secret@host/x", "http://user@host/x"},
      {"http://user:se:cr@et@host:81/?a=b:c@d", "http://user@host:81/?a=b:c@d"},
      {"http://:secret@host/", "http://@host/"},
      {"http://user@host/", "http://user@host/"},
      {"http://host:8080/a@b:c", "http://host:8080/a@b:c"},
      {"https://host/", "https://host/"},
      {"about:blank", "about:blank"},
  };
  for (const auto& [uri, shown] : cases) EXPECT_EQ(WithoutPassword(uri), shown) << uri;
}

TEST(Address, SplitNamesUserHostAndWhetherAPasswordIsThere) {
  auto parts = SplitAddress("HTTP://j%20doe:pw@Example.org:81/x");
  ASSERT_TRUE(parts);
  EXPECT_EQ(parts->scheme, "http");
  EXPECT_EQ(parts->user, "j doe");
  EXPECT_EQ(parts->host, "Example.org");
  EXPECT_TRUE(parts->hasPassword);
  parts = SplitAddress("https://example.org/");
  ASSERT_TRUE(parts);
  EXPECT_EQ(parts->user, "");
  EXPECT_FALSE(parts->hasPassword);
  EXPECT_FALSE(SplitAddress("not a uri"));
}

}  // namespace
}  // namespace zlv
