// Our windows and pages in the light and the dark theme: every text stands out from what
// lies behind it by at least 4.5:1, measured on the drawn pixels.
#include <gtkmm/box.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "about/frm_about.h"
#include "favorites/frm_organize_favorites.h"
#include "mainwindow/frm_main.h"
#include "platform/theme.h"
#include "reading/find_bar.h"
#include "support/browser_window.h"
#include "support/gui_test.h"
#include "support/panes.h"
#include "support/shown_main_window.h"

using namespace zlv;
using zlv_test::WaitUntil;

namespace {

// The rows lie packed with no padding, so the pixel at (x, y) starts at byte (y * width + x) * 4.
// Width 0 with an empty buffer means that nothing was drawn; the tests assert width > 0 before
// they measure.
struct Pixels {
  int width = 0, height = 0;
  std::vector<guint8> bgra;  // as the toolkit downloads a texture: B, G, R, A, premultiplied
};

// Copies the pixels out and leaves the texture's reference with the caller, who releases it
// afterwards. A null texture gives an empty result.
Pixels Download(GdkTexture* texture) {
  Pixels p;
  if (!texture) return p;
  p.width = gdk_texture_get_width(texture);
  p.height = gdk_texture_get_height(texture);
  p.bgra.resize(size_t(p.width) * p.height * 4);
  gdk_texture_download(texture, p.bgra.data(), size_t(p.width) * 4);
  return p;
}

// The window as drawn, background and all.
Pixels DrawnWindow(Gtk::Window& window) {
  GdkPaintable* paintable = gtk_widget_paintable_new(GTK_WIDGET(window.gobj()));
  GtkSnapshot* snapshot = gtk_snapshot_new();
  const int w = window.get_width(), h = window.get_height();
  gdk_paintable_snapshot(paintable, snapshot, w, h);
  // This call uses up the snapshot, so only the node is released below. The node is null when the
  // window drew nothing, and the result then stays empty.
  GskRenderNode* node = gtk_snapshot_free_to_node(snapshot);
  Pixels p;
  if (node) {
    // The picture starts at the window's own origin at one pixel per unit, so a rectangle from
    // gtk_widget_compute_bounds relative to the window can index it directly.
    const graphene_rect_t bounds = GRAPHENE_RECT_INIT(0, 0, float(w), float(h));
    // The renderer belongs to the window's surface and exists only once the window is realized, so
    // the tests wait for the window to be mapped before they draw it.
    GdkTexture* texture = gsk_renderer_render_texture(gtk_native_get_renderer(GTK_NATIVE(window.gobj())), node, &bounds);
    p = Download(texture);
    g_object_unref(texture);
    gsk_render_node_unref(node);
  }
  g_object_unref(paintable);
  return p;
}

// Makes the engine's asynchronous snapshot a plain call by waiting until the callback has run.
// Only the visible region is taken, so getBoundingClientRect positions match the picture. The
// default options leave out selection highlighting; a caller that measures it has to ask for it.
Pixels DrawnPage(WebKitWebView* view, WebKitSnapshotOptions options = WEBKIT_SNAPSHOT_OPTIONS_NONE) {
  struct Call {
    GdkTexture* texture = nullptr;
    // Kept apart from the texture because a failed snapshot also finishes, with a null texture,
    // and the wait has to end then too.
    bool done = false;
  } call;
  webkit_web_view_get_snapshot(
      view, WEBKIT_SNAPSHOT_REGION_VISIBLE, options, nullptr,
      [](GObject* source, GAsyncResult* result, gpointer data) {
        auto* c = static_cast<Call*>(data);
        c->texture = webkit_web_view_get_snapshot_finish(WEBKIT_WEB_VIEW(source), result, nullptr);
        c->done = true;
      },
      &call);
  WaitUntil([&] { return call.done; });
  Pixels p = Download(call.texture);
  // The finish call handed over a reference of its own, released here once the pixels are copied.
  if (call.texture) g_object_unref(call.texture);
  return p;
}

// Drops alpha and packs the colour as 0xRRGGBB, the form FromCss gives too: the bytes 10 20 30 ff
// become 0x302010. Nothing checks the range here; Commonest and Contrast clip their rectangles to
// the picture first.
guint32 Pixel(const Pixels& p, int x, int y) {
  const guint8* px = &p.bgra[(size_t(y) * p.width + x) * 4];
  return guint32(px[2]) << 16 | guint32(px[1]) << 8 | px[0];
}

// The commonest colour within the rectangle.
guint32 Commonest(const Pixels& p, int x0, int y0, int w, int h) {
  std::map<guint32, int> counts;
  for (int y = std::max(0, y0); y < std::min(p.height, y0 + h); ++y)
    for (int x = std::max(0, x0); x < std::min(p.width, x0 + w); ++x) counts[Pixel(p, x, y)]++;
  // A rectangle wholly outside the picture counts no pixels and gives 0, which is also the value
  // of black.
  if (counts.empty()) return 0;
  return std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) { return a.second < b.second; })->first;
}

// The largest difference in a single channel, not the sum: 0x102030 and 0x152025 differ by 5, 0
// and 11, so the result is 11. The channels become int before the subtraction, as unsigned values
// would wrap below zero.
int Distance(guint32 a, guint32 b) {
  int most = 0;
  for (int shift : {0, 8, 16}) most = std::max(most, std::abs(int(a >> shift & 0xff) - int(b >> shift & 0xff)));
  return most;
}

// Rounds each channel to the nearest byte, so 0.5 (127.5) becomes 128, and ignores alpha.
guint32 FromCss(const std::string& css) {
  Gdk::RGBA c;
  c.set(css);
  auto byte = [](double v) { return guint32(std::lround(v * 255)); };
  return byte(c.get_red()) << 16 | byte(c.get_green()) << 8 | byte(c.get_blue());
}

// Relative luminance, from 0 for black to 1 for white. Each channel is made linear before it is
// weighted, and the weights add up to 1.
double Luminance(guint32 rgb) {
  auto channel = [](int v) {
    const double c = v / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(rgb >> 16 & 0xff) + 0.7152 * channel(rgb >> 8 & 0xff) + 0.0722 * channel(rgb & 0xff);
}

// Within the rectangle: the background is the commonest colour, the text the colour
// farthest from it in luminance (the core of a glyph, not its smoothed edge).
double Contrast(const Pixels& p, int x0, int y0, int w, int h) {
  std::map<guint32, int> counts;
  for (int y = std::max(0, y0); y < std::min(p.height, y0 + h); ++y)
    for (int x = std::max(0, x0); x < std::min(p.width, x0 + w); ++x) counts[Pixel(p, x, y)]++;
  // 0 lies below every limit the tests set, so a rectangle that misses the picture fails instead
  // of passing unmeasured.
  if (counts.empty()) return 0;
  const guint32 background =
      std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) { return a.second < b.second; })->first;
  const double lb = Luminance(background);
  // 1 is the ratio of a colour to itself, and so the result when nothing but the background is
  // found.
  double best = 1;
  for (auto& [colour, n] : counts) {
    if (n < 3) continue;  // a stray pixel is no text
    const double l = Luminance(colour);
    // The lighter goes over the darker, so light text on dark counts the same as dark on light.
    // Black on white gives 1.05 / 0.05 = 21; 0x777777 on white gives about 4.48, just short of
    // 4.5.
    best = std::max(best, (std::max(l, lb) + 0.05) / (std::min(l, lb) + 0.05));
  }
  return best;
}

const bool kThemes[] = {false, true};

}  // namespace

TEST(DarkTheme, AboutBoxTextReadsInBothThemes) {
  for (bool dark : kThemes) {
    SCOPED_TRACE(dark ? "dark" : "light");
    zlv_test::Theme theme(dark);
    frmAbout box;
    box.present();
    // Until the label has a width, its rectangle would be empty and there would be nothing to
    // measure.
    ASSERT_TRUE(WaitUntil([&] { return box.get_mapped() && box.lblInfo.get_width() > 0; }));
    zlv_test::Pump(0.3);
    EXPECT_EQ(box.has_css_class("zlv-dark"), dark);
    const Pixels drawn = DrawnWindow(box);
    ASSERT_GT(drawn.width, 0);
    for (Gtk::Widget* w : std::vector<Gtk::Widget*>{&box.lblCopyright, &box.lblVersion, &box.lblInfo, &box.cmdClose}) {
      graphene_rect_t r;
      ASSERT_TRUE(gtk_widget_compute_bounds(w->gobj(), GTK_WIDGET(box.gobj()), &r));
      SCOPED_TRACE(G_OBJECT_TYPE_NAME(w->gobj()));
      EXPECT_GE(Contrast(drawn, int(r.origin.x), int(r.origin.y), int(r.size.width), int(r.size.height)), 4.5);
    }
    // The banner has no white strip in the dark theme: its corner is the box's face.
    graphene_rect_t banner;
    ASSERT_TRUE(gtk_widget_compute_bounds(GTK_WIDGET(box.Image1.gobj()), GTK_WIDGET(box.gobj()), &banner));
    // Two pixels in from the banner's top left corner. In a window 400 wide with the banner at 0,
    // 0 this is byte (2 * 400 + 2) * 4 = 3208. Near white is expected in the light theme and
    // refused in the dark one.
    const guint8* corner = &drawn.bgra[(size_t(banner.origin.y + 2) * drawn.width + size_t(banner.origin.x + 2)) * 4];
    EXPECT_EQ(corner[0] > 0xf0 && corner[1] > 0xf0 && corner[2] > 0xf0, !dark);
    box.hide();
  }
}

// Our start page and an error page follow the desktop's scheme, and each text on them
// reads against what is behind it.
TEST(DarkTheme, OurPagesFollowTheSchemeAndRead) {
  // The file is never created, so going to it brings up the error page.
  const std::string missing = zlv_test::MakeTempFolder("dark") + "/missing.html";
  for (bool dark : kThemes) {
    for (bool start : {true, false}) {
      SCOPED_TRACE(std::string(dark ? "dark " : "light ") + (start ? "start page" : "error page"));
      zlv_test::Theme theme(dark);
      zlv_test::BrowserWindow b;
      b.window.set_default_size(700, 500);
      start ? b.wb.GoHome() : b.wb.Navigate(missing);
      ASSERT_TRUE(WaitUntil([&] { return b.Idle() && !b.wb.LocationName().empty(); }));
      zlv_test::Pump(0.3);
      // A page that stayed light in both themes could still pass the contrast checks, so the
      // scheme the page itself sees is checked as well.
      EXPECT_EQ(b.Eval("matchMedia('(prefers-color-scheme: dark)').matches ? 'dark' : 'light'"),
                dark ? "dark" : "light");
      // Where each element with text of its own is drawn.
      const std::string rects = b.Eval(
          "Array.from(document.querySelectorAll('h1,h2,p,li,b,kbd,a')).filter(e => e.innerText.trim())"
          ".map(e => { const r = e.getBoundingClientRect(); return [e.tagName, Math.round(r.x), Math.round(r.y),"
          " Math.round(r.width), Math.round(r.height)].join(' '); }).join(';')");
      // An empty list would let the loop below run zero times and the test pass with nothing
      // measured.
      ASSERT_FALSE(rects.empty());
      const Pixels drawn = DrawnPage(b.wb.view());
      ASSERT_GT(drawn.width, 0);
      std::stringstream all(rects);
      std::string one;
      while (std::getline(all, one, ';')) {
        std::stringstream fields(one);
        std::string tag;
        int x, y, w, h;
        fields >> tag >> x >> y >> w >> h;
        // The picture ends at the visible region, and Contrast would give 0 below it. In a picture
        // 500 high, an element at y 520 is skipped, while one at 490 with height 30 is measured on
        // its top 10 rows.
        if (w <= 0 || h <= 0 || y >= drawn.height) continue;
        SCOPED_TRACE(tag);
        EXPECT_GE(Contrast(drawn, x, y, w, h), 4.5);
      }
    }
  }
}

// The find's current match stands in the theme's selection colours, on a page that
// follows the scheme and on one that styles its own selection; the other matches do
// not, and once the bar is closed the page's selection is the engine's again.
TEST(DarkTheme, FindMarksTheCurrentMatchInTheSelectionColours) {
  const std::string folder = zlv_test::MakeTempFolder("find-colours");
  const std::string page = "<!DOCTYPE html><meta name=color-scheme content='light dark'><title>Fruit</title>"
                           "<style>body { font: 40px sans-serif; margin: 20px; }</style><style>%s</style>"
                           "<p>one <span id=first>kiwi</span> and <span id=second>kiwi</span> more";
  struct Case {
    const char* name;
    const char* own_style;
  };
  const Case cases[] = {{"plain", ""}, {"own selection", "::selection { background: #eee; color: #ccc; }"}};
  for (bool dark : kThemes) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(dark ? "dark " : "light ") + c.name);
      zlv_test::Theme theme(dark);
      // The case's index, 0 or 1, goes into the name, so each theme and case loads a file of its
      // own.
      const std::string path = folder + "/" + (dark ? "dark-" : "light-") + std::to_string(&c - cases) + ".html";
      std::string text = page;
      text.replace(text.find("%s"), 2, c.own_style);
      zlv_test::WriteFile(path, text);
      Gtk::Window window;
      window.set_default_size(700, 400);
      zlv::WebBrowser wb;
      zlv::FindBar bar(wb.view());
      Gtk::Box column(Gtk::Orientation::VERTICAL);
      wb.widget().set_vexpand(true);
      column.append(bar);
      column.append(wb.widget());
      window.set_child(column);
      window.present();
      ASSERT_TRUE(WaitUntil([&] { return window.get_mapped(); }));
      ASSERT_TRUE(zlv_test::Open(wb, "file://" + path));
      bar.Open();
      bar.Entry().set_text("kiwi");
      // The count shows that the search has finished and that the first word is the current match,
      // which the colours below rely on.
      ASSERT_TRUE(WaitUntil([&] { return bar.CountText() == "1 of 2"; })) << bar.CountText();
      zlv_test::Pump(0.3);
      // Gives x, y, width and height in whole page pixels; if the script returns nothing, they
      // stay 0.
      auto rect = [&](const std::string& id) {
        std::stringstream r(zlv_test::RunScript(
            wb.view(), "(r => [r.x, r.y, r.width, r.height].map(Math.round).join(' '))(document.getElementById('" + id +
                           "').getBoundingClientRect())"));
        int x = 0, y = 0, w = 0, h = 0;
        r >> x >> y >> w >> h;
        return std::array<int, 4>{x, y, w, h};
      };
      const auto first = rect("first"), second = rect("second");
      ASSERT_GT(first[2], 0);
      const SelectionColours colours = ThemeSelection(bar);
      const guint32 face = FromCss(colours.face);
      Pixels drawn = DrawnPage(wb.view(), WEBKIT_SNAPSHOT_OPTIONS_INCLUDE_SELECTION_HIGHLIGHTING);
      ASSERT_GT(drawn.width, 0);
      // The commonest colour in a word's rectangle is taken as what lies behind its letters. A
      // difference of 3 per channel is let through for rounding; an unmarked word must be more
      // than 40 away in at least one channel.
      EXPECT_LE(Distance(Commonest(drawn, first[0], first[1], first[2], first[3]), face), 3);
      // The theme's own pair: Adwaita's white on blue is 3.8:1.
      EXPECT_GE(Contrast(drawn, first[0], first[1], first[2], first[3]), 3.0);
      EXPECT_GT(Distance(Commonest(drawn, second[0], second[1], second[2], second[3]), face), 40);

      // The mark moves with the next match.
      bar.FindNext();
      ASSERT_TRUE(WaitUntil([&] { return bar.CountText() == "2 of 2"; })) << bar.CountText();
      zlv_test::Pump(0.3);
      drawn = DrawnPage(wb.view(), WEBKIT_SNAPSHOT_OPTIONS_INCLUDE_SELECTION_HIGHLIGHTING);
      EXPECT_LE(Distance(Commonest(drawn, second[0], second[1], second[2], second[3]), face), 3);
      EXPECT_GT(Distance(Commonest(drawn, first[0], first[1], first[2], first[3]), face), 40);
      bar.Close();
      zlv_test::Pump(0.3);
      drawn = DrawnPage(wb.view(), WEBKIT_SNAPSHOT_OPTIONS_INCLUDE_SELECTION_HIGHLIGHTING);
      // The second word was the current match when the bar closed, so it is the one that must lose
      // the mark.
      EXPECT_GT(Distance(Commonest(drawn, second[0], second[1], second[2], second[3]), face), 40);
      // The column, bar and browser are destroyed before the window, being declared after it, so
      // the window lets go of the column while all of them still exist.
      window.unset_child();
    }
  }
}

// The chosen favorite's address reads on its row in both themes, and a theme changed
// while the window is open reaches it at once (the window turns dark with the desktop).
TEST(DarkTheme, ChosenFavoritesAddressReadsAndFollowsAThemeChangedWhileOpen) {
  zlv_test::ShownMainWindow w;
  frmMain& f = w.f;
  // Filled before the window is opened, so that the first row has an address to show.
  f.Favorites[0] = {"https://example.org/a/long/address", std::string("Example"), true};
  f.mnuOrganizeFavorites_Click();
  frmOrganizeFavorites& organize = *f.organizeFavoritesWindow;
  ASSERT_TRUE(WaitUntil([&] { return organize.get_mapped(); }));
  // The chosen row is the case under test: its address is measured against the selected row's
  // background.
  organize.lstSlots.select_row(*organize.lstSlots.get_row_at_index(0));
  Gtk::Widget* address = zlv_test::FindInTree(*organize.lstSlots.get_row_at_index(0), [](Gtk::Widget& widget) {
    return widget.has_css_class("zlv-address");
  });
  ASSERT_NE(address, nullptr);
  for (bool dark : kThemes) {
    SCOPED_TRACE(dark ? "dark" : "light");
    zlv_test::Theme theme(dark);  // changed with the window open
    // The class shows that the window has taken the theme, but not that it has been drawn again,
    // so a frame is awaited before the pixels are read.
    EXPECT_TRUE(WaitUntil([&] { return organize.has_css_class("zlv-dark") == dark; }, 5));
    zlv_test::WaitForFrame(organize);
    const Pixels drawn = DrawnWindow(organize);
    ASSERT_GT(drawn.width, 0);
    graphene_rect_t r;
    ASSERT_TRUE(gtk_widget_compute_bounds(address->gobj(), GTK_WIDGET(organize.gobj()), &r));
    EXPECT_GE(Contrast(drawn, int(r.origin.x), int(r.origin.y), int(r.size.width), int(r.size.height)), 4.5);
  }
  organize.hide();
}

ZLV_GUI_TEST_MAIN()
