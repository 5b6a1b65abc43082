/*
 * Checks the zoom steps, the key a page's zoom is kept under, and the memory that joins the two.
 * ZoomMemory finds a level by site, so pages on one host share it, as do local files. Levels that
 * are not finite must neither come out of a step nor replace a remembered level.
 */
#include "reading/zoom_levels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace zlv {
namespace {

TEST(ZoomSteps, InAndOutWalkTheStepsAndStopAtTheEnds) {
  struct Case {
    double from, in, out;
  };
  // A level outside the range comes back to the nearest end in both directions: from 0.1 even
  // ZoomOut gives 0.3, and from 9.0 even ZoomIn gives 5.0.
  const Case cases[] = {
      {1.0, 1.1, 0.9},
      {1.1, 1.25, 1.0},
      {0.3, 0.5, 0.3},   // the smallest step stays
      {5.0, 5.0, 4.0},   // the largest step stays
      {1.17, 1.25, 1.1}, // between steps: the nearer step in that direction
      {1.0000001, 1.1, 0.9},  // read back with noise: still the step it was
      {0.1, 0.3, 0.3},
      {9.0, 5.0, 5.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.from);
    EXPECT_DOUBLE_EQ(ZoomIn(c.from), c.in);
    EXPECT_DOUBLE_EQ(ZoomOut(c.from), c.out);
  }
  EXPECT_DOUBLE_EQ(ZoomIn(std::numeric_limits<double>::quiet_NaN()), kZoomDefault);
  EXPECT_DOUBLE_EQ(ZoomOut(std::numeric_limits<double>::infinity()), kZoomDefault);

  // Up from the default and down again comes back to it.
  double level = kZoomDefault;
  // Four steps must stay short of the 5.0 end; a step lost there would make the way down finish
  // below the default.
  for (int i = 0; i < 4; ++i) level = ZoomIn(level);
  for (int i = 0; i < 4; ++i) level = ZoomOut(level);
  EXPECT_DOUBLE_EQ(level, kZoomDefault);
}

TEST(ZoomSite, HostLowerCasedOrSchemeForPagesWithoutHost) {
  // Scheme and port drop out when there is a host, so http on port 8080 shares its key with https.
  const std::pair<const char*, const char*> cases[] = {
      {"https://Docs.Example.org/a/b?q=1#x", "docs.example.org"},
      {"http://docs.example.org:8080/", "docs.example.org"},
      {"file:///home/u/a.html", "file:"},
      {"FILE:///other.html", "file:"},
      {"zelvane://start/", "start"},
      {"about:blank", "about:"},
      {"", ""},
      {"not an address", ""},
  };
  for (auto [uri, site] : cases) EXPECT_EQ(ZoomSite(uri), site) << uri;
}

TEST(ZoomMemory, RemembersPerSiteAndForgetsTheDefault) {
  ZoomMemory m;
  EXPECT_DOUBLE_EQ(m.LevelFor("https://a.example/"), kZoomDefault);
  m.Remember("https://a.example/one", 1.5);
  m.Remember("https://b.example/", 0.8);
  EXPECT_DOUBLE_EQ(m.LevelFor("https://A.example/two?x"), 1.5);  // the whole site
  EXPECT_DOUBLE_EQ(m.LevelFor("https://b.example/other"), 0.8);
  EXPECT_DOUBLE_EQ(m.LevelFor("https://c.example/"), kZoomDefault);

  m.Remember("file:///a.html", 2.0);
  EXPECT_DOUBLE_EQ(m.LevelFor("file:///elsewhere/b.html"), 2.0);

  m.Remember("https://a.example/", kZoomDefault);
  EXPECT_DOUBLE_EQ(m.LevelFor("https://a.example/"), kZoomDefault);

  // Odd input changes nothing.
  m.Remember("", 3.0);
  // The 0.8 stored earlier must survive this, and the empty site above must not hold 3.0.
  m.Remember("https://b.example/", std::numeric_limits<double>::quiet_NaN());
  EXPECT_DOUBLE_EQ(m.LevelFor(""), kZoomDefault);
  EXPECT_DOUBLE_EQ(m.LevelFor("https://b.example/"), 0.8);
}

}  // namespace
}  // namespace zlv
