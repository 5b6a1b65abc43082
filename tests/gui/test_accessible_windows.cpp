// Every window of ours as a screen reader reads it, through AT-SPI on a bus of its own:
// each control has a real role and a name that says what it does, never the toolkit's
// class name, an empty name or a mnemonic's text said twice.
#include <glibmm/main.h>
#include <gtkmm/button.h>

#include <string>
#include <vector>

#include "about/frm_about.h"
#include "mainwindow/frm_main.h"
#include "platform/dialogs.h"
#include "reading/frm_source.h"
#include "support/atspi.h"
#include "support/browser_window.h"
#include "support/gui_test.h"
#include "support/panes.h"
#include "support/shown_main_window.h"

using namespace zlv;
using zlv_test::Count;
using zlv_test::Dump;
using zlv_test::FixtureURI;
using zlv_test::Node;
using zlv_test::ReadTree;
using zlv_test::WaitUntil;

namespace {

// Every fault of a name in the tree, one line each.
std::string NameFaults(const std::vector<Node>& tree) {
  std::string faults;
  for (const Node& n : tree)
    if (std::string why = zlv_test::NameFault(n); !why.empty()) faults += n.role + " '" + n.name + "': " + why + "\n";
  return faults;
}

size_t CountRole(const std::vector<Node>& tree, const std::string& role) {
  return std::count_if(tree.begin(), tree.end(), [&](const Node& n) { return n.role == role; });
}

}  // namespace

// The main window with its find bar and navigate box open, and every secondary window
// open at once beside it: all read in one walk of the tree.
TEST(AccessibleWindows, EveryWindowNamesEachControlByWhatItDoes) {
  zlv_test::ShownMainWindow w;
  frmMain& f = w.f;
  ASSERT_TRUE(zlv_test::Load(f, Pane::Top, "a.html", "Page A"));
  ASSERT_TRUE(zlv_test::Load(f, Pane::Bottom, "b.html", "Page B?"));
  f.mnuShowButtons_Click();
  f.View(Pane::Top).OpenNavigateBox();
  f.View(Pane::Bottom).Actions()->activate_action("find");
  zlv_test::OpenSecondaryWindows(f);
  frmAbout about;
  about.present();
  f.ShowKeyboardShortcuts();
  ASSERT_TRUE(WaitUntil([&] { return f.sourceWindow && f.sourceWindow->get_mapped() && about.get_mapped(); }));
  zlv_test::Pump(0.5);

  const std::vector<Node> tree = ReadTree();
  SCOPED_TRACE(Dump(tree));
  ASSERT_FALSE(tree.empty());
  EXPECT_EQ(NameFaults(tree), "");
  for (const char* title :
       {"History", "Downloads", "Organize Favorites", "View Source Code", "About Orbanti Zelvane", "Keyboard Shortcuts"})
    EXPECT_GE(Count(tree, "frame", title) + Count(tree, "dialog", title), 1u) << title;
  // The pages say which pane they are and what they show.
  EXPECT_EQ(Count(tree, "document frame", "Top page: Page A") + Count(tree, "filler", "Top page: Page A") +
                Count(tree, "panel", "Top page: Page A"),
            1u);
  EXPECT_EQ(Count(tree, "document frame", "Bottom page: Page B?") + Count(tree, "filler", "Bottom page: Page B?") +
                Count(tree, "panel", "Bottom page: Page B?"),
            1u);
  // Internet Options: its tabs by their names, its choices of one as radio buttons.
  for (const char* tab : {"General", "Privacy", "Connections", "Search and History"})
    EXPECT_EQ(Count(tree, "page tab", tab), 1u) << tab;
  EXPECT_GE(CountRole(tree, "radio button"), 3u);
  // Each entry is labelled by its prompt.
  EXPECT_EQ(Count(tree, "text", "Description:") + Count(tree, "text", "Description"), 1u);
  EXPECT_EQ(Count(tree, "text", "Address:") + Count(tree, "text", "Address"), 1u);
  // View Source's text and its Close button.
  EXPECT_GE(Count(tree, "push button", "Close"), 5u)
      << "Organize Favorites, Internet Options, View Source, About, Keyboard Shortcuts";
  about.hide();
}

// The prompts of the program: the description asked for a new favorite, and a page's
// question. Each is read while it waits for its answer.
TEST(AccessibleWindows, PromptsNameTheirEntryAndButtons) {
  zlv_test::ShownMainWindow w;
  std::vector<Node> tree;
  bool read = false;
  auto reader = Glib::signal_timeout().connect(
      [&] {
        Gtk::Window* box = zlv_test::ShownWindowNamed("InputBox");
        if (!box || !box->get_mapped() || read) return true;
        read = true;
        tree = ReadTree();
        box->close();
        return false;
      },
      200);
  InputBox(&w.f, "Site Description", "Add to Favorites", "Page A");
  reader.disconnect();
  ASSERT_TRUE(read);
  SCOPED_TRACE(Dump(tree));
  EXPECT_EQ(NameFaults(tree), "");
  EXPECT_EQ(Count(tree, "text", "Site Description"), 1u) << "the entry is labelled by its prompt";
  EXPECT_EQ(Count(tree, "push button", "OK"), 1u);
  EXPECT_EQ(Count(tree, "push button", "Cancel"), 1u);
}

// The bar over a page that has stopped answering is an alert that says so.
TEST(AccessibleWindows, NotRespondingBarIsAnAlertWithItsText) {
  zlv_test::ShownMainWindow w;
  WebBrowser& wb = w.f.WB1;
  wb.Navigate(FixtureURI("endless-loop.html"));
  ASSERT_TRUE(WaitUntil([&] { return !wb.LocationName().empty() && !webkit_web_view_is_loading(wb.view()); }));
  zlv_test::Pump(0.5);
  ASSERT_TRUE(zlv_test::ClickAt(w.f, wb.widget(), wb.widget().get_width() / 2.0, wb.widget().get_height() / 2.0));
  Gtk::Widget* bar = nullptr;
  ASSERT_TRUE(WaitUntil([&] { return (bar = zlv_test::FindNamed(&w.f, "NotResponding")) && bar->get_mapped(); }, 15));
  const std::vector<Node> tree = ReadTree();
  SCOPED_TRACE(Dump(tree));
  EXPECT_EQ(Count(tree, "alert", "This page is not responding"), 1u);
  EXPECT_EQ(NameFaults(tree), "");
  if (auto* stop = dynamic_cast<Gtk::Button*>(zlv_test::FindNamed(bar, "NotRespondingStop"))) stop->activate();
  EXPECT_TRUE(WaitUntil([&] { return wb.LocationName() == "Page stopped"; }, 10));
}

ZLV_GUI_TEST_MAIN()
