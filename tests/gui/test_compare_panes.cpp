// Compare Panes on two versions of one manual: the marks where the versions differ,
// Next and Previous bringing both panes to each difference, scrolling by content, and
// the pages as they were once it is off; with real keys in the real main window.
#include <webkit/webkit.h>


#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "mainwindow/frm_main.h"
#include "support/gui_test.h"
#include "support/panes.h"
#include "support/shown_main_window.h"

using namespace zlv;
using zlv_test::Key;
using zlv_test::Pump;
using zlv_test::RunScript;
using zlv_test::WaitUntil;

namespace {

const std::string kFox = "The quick brown fox jumps over the lazy dog while the program saves your work.";
const std::string kFoxAgain = "The quick brown fox jumps over the sleepy dog while the program saves your work.";
const std::string kOldVersions = "Old versions left a folder of settings behind that you may delete by hand.";

struct Compared : zlv_test::ShownMainWindow {
  Compared() {
    EXPECT_TRUE(OpenFixture(Pane::Top, "compare-v1.html"));
    EXPECT_TRUE(OpenFixture(Pane::Bottom, "compare-v2.html"));
  }
  std::string Bar() {
    CompareBar* bar = f.CompareBarShown();
    return bar ? bar->Said() : "";
  }
  bool CompareWithKeys() {
    // What the pages' own loading changed is not the comparison's.
    for (Pane p : kPanes) RunScript(WB(p).view(), "window.mutations = 0");
    if (!FocusByClick(Pane::Top) || !Key("ctrl+shift+d")) return false;
    return WaitUntil([&] { return Bar() == "3 differences"; }, 30) &&
           WaitUntil([&] { return Marked(Pane::Top, "zelvane-words") == "lazy"; }, 10);
  }
  // The texts a mark covers, read back in the program's own world.
  std::string Marked(Pane p, const std::string& mark) {
    // A mark has a face for dark text and one for light; what it covers is what counts.
    return RunScript(WB(p).view(),
                     "(() => { const h = [CSS.highlights.get('" + mark + "'), CSS.highlights.get('" + mark +
                         "-dark')].filter(Boolean); return h.length ? h.flatMap((x) => [...x]).sort((a, b) => "
                         "a.compareBoundaryPoints(Range.START_TO_START, b)).map((r) => r.toString().trim())"
                         ".join('|') : 'none'; })()",
                     "zelvane");
  }
  double Number(Pane p, const std::string& script) {
    const std::string out = RunScript(WB(p).view(), "String(" + script + ")");
    return out.empty() ? NAN : std::stod(out);
  }
  // Where the block starting with that text stands in the view, in CSS pixels from its top.
  double InView(Pane p, const std::string& text) {
    return Number(p, "[...document.querySelectorAll('h2,p')].find((e) => e.textContent.startsWith(" +
                         Quoted(text) + ")).getBoundingClientRect().top");
  }
  static std::string Quoted(const std::string& s) { return "'" + s + "'"; }
  double Top(Pane p) { return Number(p, "window.scrollY"); }
  void Settle() {
    double a = -1, b = -1;
    for (int i = 0; i < 40; ++i) {
      Pump(0.15);
      const double na = Top(Pane::Top), nb = Top(Pane::Bottom);
      if (na == a && nb == b) return;
      a = na;
      b = nb;
    }
  }
  // An area of a pane's page, in its CSS pixels, as the screen shows it.
  std::vector<uint32_t> PagePixels(Pane p, int x, int y, int width, int height) {
    Pump(0.3);
    graphene_point_t in = GRAPHENE_POINT_INIT(static_cast<float>(x), static_cast<float>(y)), out;
    if (!gtk_widget_compute_point(WB(p).widget().gobj(), GTK_WIDGET(f.gobj()), &in, &out)) return {};
    double dx = 0, dy = 0;
    gtk_native_get_surface_transform(GTK_NATIVE(f.gobj()), &dx, &dy);
    return zlv_test::WindowPixels(zlv_test::XWindowOf(f), static_cast<int>(out.x + dx),
                                  static_cast<int>(out.y + dy), width, height);
  }
  // Both panes' pages as the screen shows them.
  std::vector<uint32_t> Pixels() {
    Pump(0.3);
    std::vector<uint32_t> all;
    for (Pane p : kPanes) {
      Gtk::Widget& page = WB(p).widget();
      graphene_point_t in = GRAPHENE_POINT_INIT(0, 0), out;
      if (!gtk_widget_compute_point(page.gobj(), GTK_WIDGET(f.gobj()), &in, &out)) return {};
      double dx = 0, dy = 0;
      gtk_native_get_surface_transform(GTK_NATIVE(f.gobj()), &dx, &dy);
      const std::vector<uint32_t> some =
          zlv_test::WindowPixels(zlv_test::XWindowOf(f), static_cast<int>(out.x + dx), static_cast<int>(out.y + dy),
                                 page.get_width(), page.get_height());
      all.insert(all.end(), some.begin(), some.end());
    }
    return all;
  }
};

double Luminance(uint32_t rgb) {
  auto channel = [](int v) {
    const double c = v / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(rgb >> 16 & 0xff) + 0.7152 * channel(rgb >> 8 & 0xff) + 0.0722 * channel(rgb & 0xff);
}

// The commonest colour of the area (a mark's face), and the contrast of the colour
// farthest from it (a glyph's core) against it.
std::pair<uint32_t, double> FaceAndContrast(const std::vector<uint32_t>& pixels) {
  std::map<uint32_t, int> counts;
  for (uint32_t p : pixels) counts[p]++;
  if (counts.empty()) return {0, 0};
  const uint32_t face =
      std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) { return a.second < b.second; })->first;
  double best = 1;
  for (auto& [colour, n] : counts) {
    if (n < 3) continue;
    const double a = Luminance(colour), b = Luminance(face);
    best = std::max(best, (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05));
  }
  return {face, best};
}

}  // namespace

TEST(ComparePanes, MarksTheDifferencesInBothPagesAndThePagesScriptsSeeNothing) {
  Compared w;
  ASSERT_TRUE(w.CompareWithKeys());
  const struct {
    Pane pane;
    const char* mark;
    std::string texts;
  } marks[] = {
      {Pane::Top, "zelvane-changed", kFox},
      {Pane::Bottom, "zelvane-changed", kFoxAgain},
      {Pane::Top, "zelvane-words", "lazy"},
      {Pane::Bottom, "zelvane-words", "sleepy"},
      {Pane::Top, "zelvane-only", kOldVersions},
      {Pane::Bottom, "zelvane-only",
       "Upgrading|Install the new version over the old one; nothing else needs to be done.|"
       "Your settings are kept across the upgrade, and so are your recent files.|"
       "Read the release notes for what changed since the version you had."},
      // Where the other version has blocks this one lacks.
      {Pane::Top, "zelvane-gap", "Removing it"},
      {Pane::Bottom, "zelvane-gap", "Getting help"},
      {Pane::Top, "zelvane-moved", ""},
  };
  for (const auto& m : marks) {
    SCOPED_TRACE(std::string(zlv_test::Name(m.pane)) + " " + m.mark);
    EXPECT_EQ(w.Marked(m.pane, m.mark), m.texts);
  }
  for (Pane p : kPanes) {
    SCOPED_TRACE(zlv_test::Name(p));
    EXPECT_EQ(RunScript(w.WB(p).view(), "String(window.mutations)"), "0") << "the page's markup was touched";
    EXPECT_EQ(RunScript(w.WB(p).view(), "typeof window.__zelvaneCompare"), "undefined");
  }
}

TEST(ComparePanes, NextAndPreviousBringBothPanesToEachDifference) {
  Compared w;
  ASSERT_TRUE(w.CompareWithKeys());
  const struct {
    const char* key;
    const char* bar;
    std::string top, bottom;  // the blocks each pane brings into view
  } steps[] = {
      {"F8", "1 of 3 differences", kFox, kFoxAgain},
      {"F8", "2 of 3 differences", "Removing it", "Upgrading"},
      {"F8", "3 of 3 differences", kOldVersions, "Getting help"},
      {"F8", "1 of 3 differences", kFox, kFoxAgain},
      {"shift+F8", "3 of 3 differences", kOldVersions, "Getting help"},
      {"shift+F8", "2 of 3 differences", "Removing it", "Upgrading"},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(std::string(s.key) + " to " + s.bar);
    ASSERT_TRUE(Key(s.key));
    ASSERT_TRUE(WaitUntil([&] { return w.Bar() == s.bar; }, 5)) << w.Bar();
    w.Settle();
    for (Pane p : kPanes) {
      const double at = w.InView(p, p == Pane::Top ? s.top : s.bottom);
      const double view = w.Number(p, "window.innerHeight");
      EXPECT_GE(at, -1) << zlv_test::Name(p);
      EXPECT_LE(at, view / 2) << zlv_test::Name(p);
    }
  }
}

TEST(ComparePanes, WithLinkScrollingMatchingBlocksStayAtOneHeightAndTheOtherPaneWaitsOverAnInsertion) {
  Compared w;
  ASSERT_TRUE(w.FocusByClick(Pane::Top));
  ASSERT_TRUE(Key("ctrl+shift+k"));
  ASSERT_TRUE(WaitUntil([&] { return w.f.mnuLinkScrolling->Checked(); }, 5));
  ASSERT_TRUE(w.CompareWithKeys());
  Pump(0.5);

  // A heading after the section only the second version has, put at places in the view
  // of either pane: the other pane shows it at the same height.
  for (Pane leader : kPanes) {
    for (const char* heading : {"Removing it", "Getting help"}) {
      for (double place : {20.0, 60.0}) {
        SCOPED_TRACE(std::string(zlv_test::Name(leader)) + " leads, " + heading);
        const Pane other = frmMain::Other(leader);
        const double y = w.Top(leader) + w.InView(leader, heading) - place;
        RunScript(w.WB(leader).view(), "window.scrollTo(0, " + std::to_string(y) + ")");
        ASSERT_TRUE(WaitUntil([&] { return std::abs(w.InView(leader, heading) - place) < 1; }, 5));
        w.Settle();
        EXPECT_NEAR(w.InView(other, heading), w.InView(leader, heading), 3);
      }
    }
  }

  // The second version scrolled within its Upgrading section: the first waits.
  const double inside = w.Top(Pane::Bottom) + w.InView(Pane::Bottom, "Your settings") - 80;
  RunScript(w.WB(Pane::Bottom).view(), "window.scrollTo(0, " + std::to_string(inside) + ")");
  w.Settle();
  const double waiting = w.Top(Pane::Top);
  RunScript(w.WB(Pane::Bottom).view(), "window.scrollBy(0, 60)");
  ASSERT_TRUE(WaitUntil([&] { return std::abs(w.Top(Pane::Bottom) - inside - 60) < 1; }, 5));
  w.Settle();
  EXPECT_NEAR(w.Top(Pane::Top), waiting, 1);
}

TEST(ComparePanes, OffLeavesBothPagesAsTheyWereDrawnBefore) {
  Compared w;
  w.Settle();
  const std::vector<uint32_t> before = w.Pixels();
  ASSERT_FALSE(before.empty());
  ASSERT_TRUE(w.CompareWithKeys());
  Pump(0.5);
  EXPECT_NE(w.Pixels(), before) << "the marks are drawn";
  ASSERT_TRUE(Key("ctrl+shift+d"));
  ASSERT_TRUE(WaitUntil([&] { return !w.f.mnuComparePanes->Checked() && w.f.CompareBarShown() == nullptr; }, 5));
  ASSERT_TRUE(WaitUntil([&] { return w.Marked(Pane::Top, "zelvane-words") == "none"; }, 5));
  EXPECT_EQ(w.Pixels(), before);
}

TEST(ComparePanes, APageWithNoTextHasNothingToCompareAndANewPageIsComparedAgain) {
  Compared w;
  ASSERT_TRUE(w.CompareWithKeys());
  ASSERT_TRUE(w.OpenFixture(Pane::Bottom, "no-text.html"));
  EXPECT_TRUE(WaitUntil([&] { return w.Bar() == "Nothing to compare"; }, 10)) << w.Bar();
  EXPECT_EQ(w.Marked(Pane::Top, "zelvane-words"), "none");
  ASSERT_TRUE(w.OpenFixture(Pane::Bottom, "compare-v1.html"));
  EXPECT_TRUE(WaitUntil([&] { return w.Bar() == "No differences"; }, 10)) << w.Bar();
  ASSERT_TRUE(w.OpenFixture(Pane::Bottom, "compare-v2.html"));
  EXPECT_TRUE(WaitUntil([&] { return w.Bar() == "3 differences"; }, 10)) << w.Bar();
}

// Side by side, in either theme, on a light page and on a dark one: the changed word's
// text reads at 4.5:1 or more on its mark, and Next brings both panes to a difference.
TEST(ComparePanes, SideBySideInBothThemesTheMarksReadAndNextWorks) {
  for (bool dark : {false, true}) {
    SCOPED_TRACE(dark ? "dark theme and page" : "light theme and page");
    zlv_test::Theme theme(dark);
    Compared w;
    // The engine draws a marked text in the page's own colour: a dark page needs dark marks.
    if (dark)
      for (Pane p : kPanes) RunScript(w.WB(p).view(), "document.body.style.cssText = 'background: #111; color: #eee'");
    ASSERT_TRUE(w.FocusByClick(Pane::Top));
    ASSERT_TRUE(Key("ctrl+shift+o"));
    ASSERT_TRUE(WaitUntil([&] { return w.f.SideBySide(); }, 5));
    ASSERT_TRUE(w.CompareWithKeys());
    ASSERT_TRUE(Key("F8"));
    ASSERT_TRUE(WaitUntil([&] { return w.Bar() == "1 of 3 differences"; }, 5));
    w.Settle();
    for (Pane p : kPanes) {
      SCOPED_TRACE(zlv_test::Name(p));
      std::istringstream rect(RunScript(w.WB(p).view(),
                                        "(() => { const r = [...CSS.highlights.get('zelvane-words'), "
                                        "...CSS.highlights.get('zelvane-words-dark')][0]"
                                        ".getBoundingClientRect(); return [r.left, r.top, r.width, r.height]"
                                        ".map(Math.round).join(' '); })()",
                                        "zelvane"));
      int x = 0, y = 0, width = 0, height = 0;
      ASSERT_TRUE(rect >> x >> y >> width >> height);
      EXPECT_GE(y, 0);
      EXPECT_LE(y + height, w.WB(p).widget().get_height()) << "the difference is in view";
      const auto px = w.PagePixels(p, x, y, width, height);
      const auto [face, contrast] = FaceAndContrast(px);
      EXPECT_EQ(face, dark ? 0x7a4a00u : 0xffc266u);
      EXPECT_GE(contrast, 4.5);
    }
  }
}

ZLV_GUI_TEST_MAIN()
