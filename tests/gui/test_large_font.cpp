// A larger desktop font: the status bar, the title panels, the navigate box and the About
// box grow to their text, and the panes make room; at the default font nothing moves.
#include <gtkmm/button.h>
#include <gtkmm/entry.h>
#include <gtkmm/settings.h>

#include <functional>
#include <optional>
#include <string>

#include "about/frm_about.h"
#include "mainwindow/frm_main.h"
#include "platform/window_frame.h"
#include "support/gui_test.h"
#include "support/panes.h"
#include "support/shown_main_window.h"

using namespace zlv;
using zlv_test::WaitUntil;

namespace {

// Its whole box, border and padding included, as it is drawn.
int Pixels(float twips) { return int(twips / 15 + 0.5f); }

int Natural(Gtk::Widget& widget, Gtk::Orientation orientation, int forSize = -1) {
  int minimum = 0, natural = 0, b1 = 0, b2 = 0;
  widget.measure(orientation, forSize, minimum, natural, b1, b2);
  return natural;
}

// The desktop's font for one test, and the default again afterwards.
struct DesktopFont {
  explicit DesktopFont(const std::string& font) : before(Gtk::Settings::get_default()->property_gtk_font_name()) {
    if (!font.empty()) Gtk::Settings::get_default()->property_gtk_font_name() = font;
  }
  ~DesktopFont() { Gtk::Settings::get_default()->property_gtk_font_name() = before; }
  Glib::ustring before;
};

// Everything along the bottom of the window holds its text, and the bottom pane ends
// where the status bar begins.
void ExpectStatusBarFits(frmMain& f) {
  Gtk::Widget& bar = f.StatusBar.widget();
  for (int i = 1; i <= StatusBar::kPanelCount; ++i) {
    SCOPED_TRACE("panel " + std::to_string(i));
    Gtk::Widget& panel = f.StatusBar.Panels(i)->label;
    const TwipsRect r = *f.StatusBar.widget().Rect(panel);
    EXPECT_GE(Pixels(r.height), Natural(panel, Gtk::Orientation::VERTICAL));
    EXPECT_EQ(f.StatusBar.Panels(i)->Width, r.width);
  }
  // Below its top line (its border), the bar holds a panel of the font.
  EXPECT_GE(bar.get_height(), Natural(f.StatusBar.Panels(1)->label, Gtk::Orientation::VERTICAL));
  EXPECT_FLOAT_EQ(f.client.Rect(bar)->height, f.StatusBar.Height());
  // The bottom pane's height leaves the bar its real height.
  const TwipsRect page = *f.client.Rect(f.WB2.widget()), sep = *f.client.Rect(f.picSeperator);
  EXPECT_FLOAT_EQ(page.height, f.ClientHeight() - (f.StatusBar.Height() + (sep.top + sep.height)));
  // Each progress bar inside its panel.
  for (auto [bar2, panel] : {std::pair{&f.PBTop, 2}, std::pair{&f.PBBottom, 4}}) {
    const TwipsRect r = *f.StatusBar.widget().Rect(bar2->widget());
    const auto* p = f.StatusBar.Panels(panel);
    EXPECT_GE(r.left, p->Left);
    EXPECT_LE(r.left + r.width, p->Left + p->Width);
    EXPECT_LE(r.top + r.height, f.StatusBar.Height());
  }
}

void ExpectNavigateBoxFits(frmMain& f, Pane p) {
  PaneControls& c = f.Controls(p);
  TwipsContainer& box = *c.picNavigateBox;
  Gtk::Button& go = *c.cmdGo;
  Gtk::Widget& close = f.cmdCloseNav[p == Pane::Top ? 0 : 1];
  const TwipsRect goRect = *box.Rect(go), closeRect = *box.Rect(close), entry = *box.Rect(*c.txtNavigate);
  EXPECT_GE(Pixels(entry.height), Natural(*c.txtNavigate, Gtk::Orientation::VERTICAL));
  EXPECT_GE(Pixels(goRect.height), Natural(go, Gtk::Orientation::VERTICAL));
  // GO! keeps some of its face on both sides of its caption, and touches no neighbour.
  EXPECT_GE(Pixels(goRect.width), Natural(*go.get_child(), Gtk::Orientation::HORIZONTAL) + 6);
  EXPECT_LT(goRect.left + goRect.width, closeRect.left);
  EXPECT_LE(goRect.left, entry.left + entry.width);
  EXPECT_GE(Pixels(closeRect.height), Natural(close, Gtk::Orientation::VERTICAL));
  // The box holds its row, on the separator's edge.
  const TwipsRect outer = *f.client.Rect(box);
  EXPECT_GE(outer.width, closeRect.left + closeRect.width);
  EXPECT_GE(outer.height, entry.height);
  const TwipsRect sep = *f.client.Rect(f.picSeperator);
  EXPECT_FLOAT_EQ(p == Pane::Top ? outer.top + outer.height : outer.top,
                  p == Pane::Top ? sep.top : sep.top + sep.height);
}

}  // namespace

// At the default font the designed sizes hold; at 16 pt everything grows to its text.
TEST(LargeFont, StatusBarAndNavigateBoxesHoldTheirText) {
  struct Case {
    const char* font;
    bool designed;  // the designed sizes, exactly
  };
  for (const Case& c : {Case{"", true}, Case{"DejaVu Sans 16", false}}) {
    SCOPED_TRACE(c.font);
    DesktopFont font(c.font);
    zlv_test::ShownMainWindow w;
    frmMain& f = w.f;
    f.WB1.Navigate(zlv_test::FixtureURI("a.html"));
    ASSERT_TRUE(WaitUntil([&] { return f.StatusBar.Panels(1)->Text().rfind("Page A", 0) == 0; }));
    for (Pane p : kPanes) f.View(p).OpenNavigateBox();
    zlv_test::WaitForFrame(f);
    ExpectStatusBarFits(f);
    for (Pane p : kPanes) {
      SCOPED_TRACE(p == Pane::Top ? "top" : "bottom");
      ExpectNavigateBoxFits(f, p);
    }
    if (c.designed) {
      EXPECT_FLOAT_EQ(f.StatusBar.Height(), 330);
      EXPECT_FLOAT_EQ(f.StatusBar.Panels(3)->Left, 3600);
      // All but the address field, which is wider where the address needs it.
      const float field = f.picTNavigateBox.Rect(f.txtTNavigate)->width;
      EXPECT_GE(field, 4275);
      EXPECT_FLOAT_EQ(f.client.Rect(f.picTNavigateBox)->width - field, 5295 - 4275);
      EXPECT_FLOAT_EQ(f.client.Rect(f.picTNavigateBox)->height, 375);
      EXPECT_FLOAT_EQ(f.picTNavigateBox.Rect(f.cmdGoT)->width, 615);
    } else {
      EXPECT_GT(f.StatusBar.Height(), 330);
      EXPECT_GT(f.StatusBar.Panels(1)->Width, 2000);
      EXPECT_GT(f.client.Rect(f.picTNavigateBox)->height, 375);
    }
  }
}

// The address field holds as much of an address at a larger font as at the default one:
// it grows wider with the text, not only taller.
TEST(LargeFont, TheAddressFieldGrowsWiderWithTheFont) {
  float field[2] = {0, 0}, line[2] = {0, 0};
  const char* fonts[] = {"", "DejaVu Sans 16"};
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(fonts[i]);
    DesktopFont font(fonts[i]);
    zlv_test::ShownMainWindow w;
    frmMain& f = w.f;
    // A short address: the field keeps its designed width for the font.
    ASSERT_TRUE(zlv_test::Open(f.WB1, "about:blank"));
    f.View(Pane::Top).OpenNavigateBox();
    zlv_test::WaitForFrame(f);
    field[i] = f.picTNavigateBox.Rect(f.txtTNavigate)->width;
    int width = 0, height = 0;
    f.txtTNavigate.create_pango_layout("x")->get_pixel_size(width, height);
    line[i] = float(height);
    f.View(Pane::Top).CloseNavigateBox();
  }
  ASSERT_GT(line[1], line[0]);
  EXPECT_GT(field[1], field[0]);
  // In step with the font, near enough.
  EXPECT_GE(field[1] / field[0], 0.8f * line[1] / line[0]) << field[0] << " and " << field[1] << " twips";
}

// A font changed while the window is up: the bar grows at once and the panes follow.
TEST(LargeFont, ChangingTheFontLaysTheWindowOutAgain) {
  zlv_test::ShownMainWindow w;
  frmMain& f = w.f;
  ASSERT_FLOAT_EQ(f.StatusBar.Height(), 330);
  {
    DesktopFont font("DejaVu Sans 16");
    ASSERT_TRUE(WaitUntil([&] { return f.StatusBar.Height() > 330; }, 5));
    zlv_test::WaitForFrame(f);
    ExpectStatusBarFits(f);
  }
  ASSERT_TRUE(WaitUntil([&] { return f.StatusBar.Height() == 330; }, 5));
  zlv_test::WaitForFrame(f);
  ExpectStatusBarFits(f);
}

// The About box is larger with its text: every line and the Close button's caption fit.
TEST(LargeFont, AboutBoxGrowsWithTheFont) {
  DesktopFont font("DejaVu Sans 16");
  frmAbout box;
  box.present();
  ASSERT_TRUE(WaitUntil([&] { return box.get_mapped() && box.lblInfo.get_width() > 0; }));
  zlv_test::WaitForFrame(box);
  EXPECT_GT(box.get_width(), 6060 / 15);
  for (Gtk::Label* label : {&box.lblCopyright, &box.lblVersion, &box.lblInfo}) {
    SCOPED_TRACE(label->get_text());
    EXPECT_GE(label->get_height(), Natural(*label, Gtk::Orientation::VERTICAL, label->get_width()));
    if (!label->get_wrap()) EXPECT_GE(label->get_width(), Natural(*label, Gtk::Orientation::HORIZONTAL));
  }
  const TwipsRect close = *box.Frame1.Rect(box.cmdClose);
  EXPECT_GE(Pixels(close.height), Natural(box.cmdClose, Gtk::Orientation::VERTICAL));
  EXPECT_GE(Pixels(close.width), Natural(box.cmdClose, Gtk::Orientation::HORIZONTAL));
  // The text itself is larger than at the default font.
  EXPECT_GT(Natural(box.lblCopyright, Gtk::Orientation::VERTICAL), 240 / 15);
  box.hide();
}

namespace {

// Each shown label under the widget that is not meant to be cut short (no ellipsis):
// the labels whose allocation does not hold their natural size, one line each.
std::string CutLabels(Gtk::Widget& root) {
  std::string cut;
  std::function<void(Gtk::Widget&)> walk = [&](Gtk::Widget& w) {
    if (!w.get_mapped()) return;
    if (auto* l = dynamic_cast<Gtk::Label*>(&w); l && !l->get_text().empty() &&
                                                   l->get_ellipsize() == Pango::EllipsizeMode::NONE) {
      // The text as laid out for the label's allocation, against that allocation.
      int textWidth = 0, textHeight = 0;
      l->get_layout()->get_pixel_size(textWidth, textHeight);
      if (textWidth > l->get_width() || textHeight > l->get_height())
        cut += "'" + std::string(l->get_text()) + "' " + std::to_string(textWidth) + "x" + std::to_string(textHeight) +
               " in " + std::to_string(l->get_width()) + "x" + std::to_string(l->get_height()) + "\n";
    }
    for (Gtk::Widget* c = w.get_first_child(); c; c = c->get_next_sibling()) walk(*c);
  };
  walk(root);
  return cut;
}

}  // namespace

// At 20 pt on a 1600 x 1200 screen every window of ours fits the work area, scrolling
// inside where it must, and no label in it is cut.
TEST(LargeFont, EveryWindowFitsTheScreenAtTwentyPoints) {
  DesktopFont font("DejaVu Sans 20");
  zlv_test::ShownMainWindow w;
  frmMain& f = w.f;
  ASSERT_TRUE(zlv_test::Load(f, Pane::Top, "a.html", "Page A"));
  zlv_test::OpenSecondaryWindows(f);
  frmAbout about;
  about.present();
  f.ShowKeyboardShortcuts();
  const char* names[] = {"frmHistory", "Downloads", "frmOrganizeFavorites", "frmOptions", "frmSource", "frmAbout",
                         "KeyboardShortcuts"};
  for (const char* name : names) {
    SCOPED_TRACE(name);
    Gtk::Window* window = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (window = zlv_test::ShownWindowNamed(name)) && window->get_mapped(); }));
    zlv_test::WaitForFrame(*window);
    zlv_test::Pump(0.2);
    const std::optional<TwipsRect> area = WorkAreaAt(*window, std::nullopt);
    ASSERT_TRUE(area.has_value());
    EXPECT_LE(window->get_width(), Pixels(area->width));
    EXPECT_LE(window->get_height(), Pixels(area->height));
    EXPECT_EQ(CutLabels(*window), "");
  }
  // Organize Favorites grows with the font: its fields hold a long address.
  Gtk::Window* organize = zlv_test::ShownWindowNamed("frmOrganizeFavorites");
  ASSERT_NE(organize, nullptr);
  EXPECT_GT(organize->get_width(), 9000 / 15);
  about.hide();
}

ZLV_GUI_TEST_MAIN()
