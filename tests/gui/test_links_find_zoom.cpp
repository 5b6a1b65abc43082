// What a reader of two panes uses beside navigation, in the real main window and with
// real input: a link opened in the other pane, find in page, zoom, where a link leads,
// and the pages' own new windows.
#include <gtkmm/label.h>

#include <functional>

#include <string>
#include <vector>

#include "mainwindow/frm_main.h"
#include "support/gui_test.h"

using namespace zlv;
using zlv_test::FixtureURI;
using zlv_test::Pump;
using zlv_test::WaitUntil;

namespace {

const char* Name(Pane p) { return p == Pane::Top ? "top" : "bottom"; }
Pane OtherOf(Pane p) { return p == Pane::Top ? Pane::Bottom : Pane::Top; }

// The main window shown with no settings steps.
struct Shown {
  frmMain f{frmMain::Steps{}};
  Shown() {
    f.present();
    EXPECT_TRUE(WaitUntil([&] { return f.get_mapped() && f.ClientHeight() > 0; }));
    Pump(0.1);
  }
  ~Shown() { f.close(); }
  WebBrowser& WB(Pane p) { return *f.Controls(p).WB; }
  PaneReading& Reading(Pane p) { return f.Reading(p); }
  bool Load(Pane p, const std::string& page, const std::string& title) {
    WebBrowser& wb = WB(p);
    wb.Navigate(FixtureURI(page));
    return WaitUntil([&] {
      return wb.LocationURL() == FixtureURI(page) && wb.LocationName() == title && !webkit_web_view_is_loading(wb.view());
    });
  }
  unsigned History(Pane p) { return webkit_back_forward_list_get_length(webkit_web_view_get_back_forward_list(WB(p).view())); }
};

// Where the pointer goes on a widget, in the window's X coordinates.
std::vector<std::string> PointerTo(Gtk::Window& window, Gtk::Widget& widget, double x, double y) {
  Pump(0.1);  // a widget just moved is placed at the next layout
  graphene_point_t in = GRAPHENE_POINT_INIT(static_cast<float>(x), static_cast<float>(y)), out{};
  gtk_widget_compute_point(widget.gobj(), GTK_WIDGET(window.gobj()), &in, &out);
  return {"mousemove", "--window", std::to_string(zlv_test::XWindowOf(window)), std::to_string(static_cast<int>(out.x)),
          std::to_string(static_cast<int>(out.y))};
}

bool Xdo(std::vector<std::string> first, const std::vector<std::string>& then) {
  first.insert(first.end(), then.begin(), then.end());
  return zlv_test::Xdo(first);
}

// The block link to page B on links.html, and a bare spot beside it.
constexpr double kLinkX = 100, kLinkY = 50;
constexpr double kBareX = 500, kBareY = 60;

// A shown widget below the root that passes the test, depth first.
Gtk::Widget* FindWidget(Gtk::Widget& root, const std::function<bool(Gtk::Widget&)>& test) {
  for (Gtk::Widget* w = root.get_first_child(); w; w = w->get_next_sibling()) {
    if (!w->get_visible()) continue;
    if (test(*w)) return w;
    if (Gtk::Widget* found = FindWidget(*w, test)) return found;
  }
  return nullptr;
}

// Opens the page's context menu on the point with a right click and clicks the entry.
bool ChooseFromContextMenu(Gtk::Window& window, WebBrowser& wb, double x, double y, const std::string& entry) {
  if (!Xdo(PointerTo(window, wb.widget(), x, y), {"click", "3"})) return false;
  Gtk::Widget* item = nullptr;
  Gtk::Widget* popover = nullptr;
  WaitUntil([&] {
    popover = FindWidget(wb.widget(), [](Gtk::Widget& w) { return GTK_IS_POPOVER(w.gobj()) && w.get_mapped(); });
    item = popover ? FindWidget(*popover, [&](Gtk::Widget& w) {
      auto* label = dynamic_cast<Gtk::Label*>(&w);
      return label && label->get_text().raw() == entry;
    }) : nullptr;
    return item != nullptr;
  }, 5);
  if (!item) return false;
  Pump(0.2);
  // The entry's middle, in the menu's own surface.
  double sx = 0, sy = 0;
  gtk_native_get_surface_transform(GTK_NATIVE(popover->gobj()), &sx, &sy);
  graphene_point_t in = GRAPHENE_POINT_INIT(item->get_width() / 2.0f, item->get_height() / 2.0f), out{};
  if (!gtk_widget_compute_point(item->gobj(), popover->gobj(), &in, &out)) return false;
  GdkSurface* surface = gtk_native_get_surface(GTK_NATIVE(popover->gobj()));
  return zlv_test::Xdo({"mousemove", "--window", std::to_string(zlv_test::XWindowOf(surface)),
                        std::to_string(static_cast<int>(out.x + sx)), std::to_string(static_cast<int>(out.y + sy)),
                        "click", "1"});
}

}  // namespace

TEST(OpenLinkInOtherPane, MiddleClickCtrlClickAndMenuEntryOpenTheLinkThereAndLeaveThisPaneAlone) {
  struct Case {
    Pane from;
    std::vector<std::string> click;  // empty: the context menu's entry
  };
  const Case cases[] = {
      {Pane::Top, {"click", "2"}},
      {Pane::Bottom, {"click", "2"}},
      {Pane::Top, {"keydown", "ctrl", "click", "1", "keyup", "ctrl"}},
      {Pane::Top, {}},
      {Pane::Bottom, {}},
  };
  Shown s;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(Name(c.from)) + " " + (c.click.empty() ? "menu" : c.click[1]));
    const Pane to = OtherOf(c.from);
    ASSERT_TRUE(s.Load(c.from, "links.html", "Links"));
    ASSERT_TRUE(s.Load(to, "a.html", "Page A"));
    const unsigned fromHistory = s.History(c.from), toHistory = s.History(to);
    if (c.click.empty())
      ASSERT_TRUE(ChooseFromContextMenu(s.f, s.WB(c.from), kLinkX, kLinkY, "Open Link in Other Pane"));
    else
      ASSERT_TRUE(Xdo(PointerTo(s.f, s.WB(c.from).widget(), kLinkX, kLinkY), c.click));
    EXPECT_TRUE(WaitUntil([&] { return s.WB(to).LocationName() == "Page B?"; }));
    EXPECT_EQ(s.WB(to).LocationURL(), FixtureURI("b.html"));
    EXPECT_EQ(s.History(to), toHistory + 1);  // the other pane's own history goes on
    Pump(0.3);
    EXPECT_EQ(s.WB(c.from).LocationURL(), FixtureURI("links.html"));
    EXPECT_EQ(s.History(c.from), fromHistory);
  }
}

ZLV_GUI_TEST_MAIN()
