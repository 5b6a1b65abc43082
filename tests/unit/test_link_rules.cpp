/*
 * Tables which links OpensElsewhere accepts, given the link and the address of the page it is on.
 * Web links pass in either letter case, file links only from a file page, and script, data, mail,
 * empty and malformed links are refused.
 */
#include "engine/link_rules.h"

#include <gtest/gtest.h>

namespace zlv {
namespace {

TEST(OpensElsewhere, WebAddressesAndLocalFilesFromLocalPagesOnly) {
  struct Case {
    const char* link;
    const char* from;
    bool opens;
  };
  const Case cases[] = {
      {"https://example.org/a", "https://example.com/", true},
      {"HTTP://example.org/a", "file:///docs/index.html", true},
      {"file:///docs/b.html", "file:///docs/index.html", true},
      {"file:///etc/passwd", "https://example.com/", false},  // the engine refuses that too
      {"file:///docs/b.html", "", false},
      {"javascript:alert(document.cookie)", "https://example.com/", false},
      {"JavaScript:alert(1)", "file:///docs/index.html", false},
      {"data:text/html,<script>alert(1)</script>", "https://example.com/", false},
      {"mailto:someone@example.org", "https://example.com/", false},
      {"", "https://example.com/", false},
      {"not a link", "https://example.com/", false},
  };
  // The message prints both addresses, since one link can appear twice with different answers
  // depending on its page.
  for (const Case& c : cases) EXPECT_EQ(OpensElsewhere(c.link, c.from), c.opens) << c.link << " from " << c.from;
}

}  // namespace
}  // namespace zlv
