// What a screen reader gets of the main window, read through AT-SPI as one reads it: the
// role and name of every control, the title panels following the pages, and the keys
// that reach the title panels and open a pane's menu.
#include <algorithm>
#include <string>
#include <vector>

#include <gtkmm/popovermenu.h>

#include "mainwindow/frm_main.h"
#include "support/atspi.h"
#include "support/gui_test.h"
#include "support/panes.h"
#include "support/shown_main_window.h"

using namespace zlv;
using zlv_test::Below;
using zlv_test::Count;
using zlv_test::Dump;
using zlv_test::Node;
using zlv_test::ReadTree;
using zlv_test::WaitUntil;
using zlv_test::Xdo;

namespace {

// A page in each pane, both loaded and their titles shown.
bool LoadBoth(frmMain& f, const std::string& top, const std::string& topTitle, const std::string& bottom,
              const std::string& bottomTitle) {
  if (!zlv_test::Load(f, Pane::Top, top, topTitle) || !zlv_test::Load(f, Pane::Bottom, bottom, bottomTitle))
    return false;
  zlv_test::Pump(0.3);
  return true;
}

}  // namespace

// Every control says what it is and what it is for; nothing is a bare filler named after
// its type, and the title panels read the title without the marker the click goes by.
TEST(ScreenReader, EveryControlHasItsRoleAndName) {
  zlv_test::ShownMainWindow w;
  frmMain& f = w.f;
  f.mnuShowButtons_Click();
  for (Pane p : kPanes) f.View(p).OpenNavigateBox();
  ASSERT_TRUE(LoadBoth(f, "a.html", "Page A", "b.html", "Page B?"));

  const std::vector<Node> tree = ReadTree();
  SCOPED_TRACE(Dump(tree));
  ASSERT_FALSE(tree.empty());
  EXPECT_EQ(Count(tree, "frame", "Orbanti Zelvane"), 1u);
  EXPECT_EQ(Count(tree, "menu bar", "Main menu"), 1u);
  EXPECT_EQ(Count(tree, "separator", "Separator between the panes"), 1u);
  EXPECT_EQ(Count(tree, "status bar", "Status bar"), 1u);
  EXPECT_EQ(Count(tree, "push button", "Top Browser: Page A"), 1u);
  EXPECT_EQ(Count(tree, "push button", "Bottom Browser: Page B?"), 1u);
  for (Pane p : kPanes) {
    const std::string name = p == Pane::Top ? "Top Browser" : "Bottom Browser";
    SCOPED_TRACE(name);
    const std::vector<Node> strip = Below(tree, "tool bar", name + " buttons");
    std::vector<std::string> buttons;
    for (const Node& n : strip)
      if (n.role == "push button") buttons.push_back(n.name);
    EXPECT_EQ(buttons, (std::vector<std::string>{"Back", "Forward", "Stop", "Refresh", "Home", "Navigate Box"}));
    const std::vector<Node> box = Below(tree, "panel", name + " navigate box");
    auto has = [&](const std::string& role, const std::string& n) {
      return std::any_of(box.begin(), box.end(), [&](const Node& b) { return b.role == role && b.name == n; });
    };
    EXPECT_TRUE(has("text", name + " address"));
    EXPECT_TRUE(has("push button", "GO!"));
    EXPECT_TRUE(has("push button", "Close Navigate Box"));
    // A finished load: the bar is full, and says so in per cent; the toolkit's own value
    // is there too, for the tools that read it from the toolkit.
    auto bar = std::find_if(tree.begin(), tree.end(),
                            [&](const Node& n) { return n.role == "progress bar" && n.name == name + " progress"; });
    ASSERT_NE(bar, tree.end());
    EXPECT_EQ(bar->description, "100%");
    Gtk::Widget& block = f.Controls(p).PB->widget();
    EXPECT_EQ(gtk_test_accessible_check_property(GTK_ACCESSIBLE(block.gobj()), GTK_ACCESSIBLE_PROPERTY_VALUE_NOW, 100.0),
              nullptr);
    EXPECT_EQ(gtk_test_accessible_check_property(GTK_ACCESSIBLE(block.gobj()), GTK_ACCESSIBLE_PROPERTY_VALUE_MAX, 100.0),
              nullptr);
  }
  for (const Node& n : tree) {
    EXPECT_EQ(n.name.find("gtkmm__"), std::string::npos) << n.role << ": " << n.name;
    EXPECT_EQ(n.name.find("Zlv"), std::string::npos) << n.role << ": " << n.name;
    EXPECT_EQ(n.name.find('\xC2'), std::string::npos) << "a marker in " << n.name;  // the bottom pane's, U+00BF
    EXPECT_EQ(n.name.find("  "), std::string::npos) << "the title's gap in " << n.name;
  }
}

// A new title in one pane is what its panel reads next; the other pane's stays.
TEST(ScreenReader, TitlePanelFollowsThePage) {
  zlv_test::ShownMainWindow w;
  frmMain& f = w.f;
  ASSERT_TRUE(LoadBoth(f, "a.html", "Page A", "a.html", "Page A"));
  ASSERT_EQ(Count(ReadTree(), "push button", "Top Browser: Page A"), 1u);
  ASSERT_TRUE(LoadBoth(f, "untitled.html", "", "b.html", "Page B?"));
  const std::vector<Node> tree = ReadTree();
  SCOPED_TRACE(Dump(tree));
  EXPECT_EQ(Count(tree, "push button", "Top Browser: "), 1u);
  EXPECT_EQ(Count(tree, "push button", "Bottom Browser: Page B?"), 1u);
  EXPECT_EQ(Count(tree, "push button", "Top Browser: Page A"), 0u);
}

// The title panels are stops of the keyboard: Ctrl+Tab leaves a page (Tab belongs to the
// page), Tab goes on from one panel to the other, and Enter or Space on one opens its
// pane's menu, as a click does.
TEST(ScreenReader, TitlePanelsAreReachedAndOpenedByKeys) {
  zlv_test::ShownMainWindow w;
  frmMain& f = w.f;
  ASSERT_TRUE(LoadBoth(f, "a.html", "Page A", "a.html", "Page A"));
  ASSERT_TRUE(Xdo({"windowfocus", "--sync", std::to_string(zlv_test::XWindowOf(f))}));
  Gtk::Widget& top = f.StatusBar.Panels(1)->label;
  Gtk::Widget& bottom = f.StatusBar.Panels(3)->label;
  // Out of a page to that pane's own panel, whichever pane it is.
  f.WB2.SetFocus();
  ASSERT_TRUE(WaitUntil([&] { return zlv_test::FocusWithin(f, f.WB2.widget()); }, 3));
  ASSERT_TRUE(Xdo({"key", "--clearmodifiers", "ctrl+Tab"}));
  ASSERT_TRUE(WaitUntil([&] { return bottom.has_focus(); }, 3));
  f.WB1.SetFocus();
  ASSERT_TRUE(WaitUntil([&] { return zlv_test::FocusWithin(f, f.WB1.widget()); }, 3));
  ASSERT_TRUE(Xdo({"key", "--clearmodifiers", "ctrl+Tab"}));
  ASSERT_TRUE(WaitUntil([&] { return top.has_focus(); }, 3));
  ASSERT_TRUE(Xdo({"key", "--clearmodifiers", "Tab"}));
  EXPECT_TRUE(WaitUntil([&] { return bottom.has_focus(); }, 3));

  struct Case {
    Gtk::Widget& panel;
    const char* key;
    const char* menu;
  };
  for (const Case& c : {Case{top, "Return", "mnuTopMenu"}, Case{bottom, "space", "mnuBottomMenu"},
                        Case{top, "KP_Enter", "mnuTopMenu"}}) {
    SCOPED_TRACE(c.key);
    ASSERT_TRUE(c.panel.grab_focus());
    zlv_test::Pump(0.1);
    auto open = [&] { return f.menus.OpenPopup() && f.menus.OpenPopup()->get_visible(); };
    ASSERT_FALSE(open());
    ASSERT_TRUE(Xdo({"key", "--clearmodifiers", c.key}));
    ASSERT_TRUE(WaitUntil(open, 3));
    EXPECT_EQ(f.menus.LastPopup()->menu, c.menu);
    ASSERT_TRUE(Xdo({"key", "--clearmodifiers", "Escape"}));
    ASSERT_TRUE(WaitUntil([&] { return !open(); }, 3));
  }
  // The progress panels are read-outs, not stops on the way.
  EXPECT_FALSE(f.StatusBar.Panels(2)->label.get_focusable());
  EXPECT_FALSE(f.StatusBar.Panels(4)->label.get_focusable());
}

// The separator is a control: a stop of the keyboard whose place is told, lying across
// the window between the panes above and below, and standing upright between them side
// by side; a move by the keyboard is told at once.
TEST(ScreenReader, SeparatorTellsItsOrientationAndPlace) {
  zlv_test::ShownMainWindow w;
  frmMain& f = w.f;
  ASSERT_TRUE(LoadBoth(f, "a.html", "Page A", "b.html", "Page B?"));
  auto separator = [](const std::vector<Node>& tree) {
    std::vector<Node> found;
    for (const Node& n : tree)
      if (n.role == "separator" && n.name == "Separator between the panes") found.push_back(n);
    return found;
  };
  auto share = [](const std::string& text) {
    const size_t at = text.find(' ', text.find("pane"));
    return at == std::string::npos ? -1 : std::atoi(text.c_str() + at + 1);
  };
  std::vector<Node> found = separator(ReadTree());
  ASSERT_EQ(found.size(), 1u);
  EXPECT_TRUE(found[0].Has("horizontal")) << found[0].states;
  EXPECT_FALSE(found[0].Has("vertical")) << found[0].states;
  EXPECT_TRUE(found[0].Has("focusable")) << found[0].states;
  ASSERT_EQ(found[0].description.rfind("Top pane ", 0), 0u) << found[0].description;
  const int before = share(found[0].description);
  EXPECT_GT(before, 0);
  EXPECT_LT(before, 100);

  ASSERT_TRUE(Xdo({"windowfocus", "--sync", std::to_string(zlv_test::XWindowOf(f))}));
  ASSERT_TRUE(f.picSeperator.grab_focus());
  ASSERT_TRUE(Xdo({"key", "--clearmodifiers", "Page_Down"}));
  ASSERT_TRUE(WaitUntil([&] { return f.client.Rect(f.picSeperator)->top > 3240; }, 5));
  zlv_test::Pump(0.2);
  found = separator(ReadTree());
  ASSERT_EQ(found.size(), 1u);
  EXPECT_GT(share(found[0].description), before) << found[0].description;

  f.SideBySide_Click();
  ASSERT_TRUE(WaitUntil([&] { return f.picSideSeparator.get_mapped(); }, 5));
  zlv_test::Pump(0.3);
  found = separator(ReadTree());
  SCOPED_TRACE(Dump(found));
  ASSERT_EQ(found.size(), 1u) << "the separator across the window is out of sight";
  EXPECT_TRUE(found[0].Has("vertical")) << found[0].states;
  EXPECT_FALSE(found[0].Has("horizontal")) << found[0].states;
  EXPECT_EQ(found[0].description.rfind("Left pane ", 0), 0u) << found[0].description;
  f.SideBySide_Click();
}

ZLV_GUI_TEST_MAIN()
