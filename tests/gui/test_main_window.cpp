// The built main window: menus, status bar, start-up and shut-down, New Window, About.
#include <glib/gstdio.h>
#include <glibmm/main.h>
#include <gtkmm/label.h>
#include <gtkmm/popovermenubar.h>

#include <memory>

#include "about/frm_about.h"
#include "mainwindow/frm_main.h"
#include "reading/frm_source.h"
#include "platform/program_folder.h"
#include "settings/module1.h"
#include "support/gui_test.h"
#include "support/shown_main_window.h"

using namespace zlv;
using zlv_test::WaitUntil;

namespace {

// Builds the real main window again and again, once per test or per round of a loop, and checks
// what a user or the toolkit would see of it. A fixed table of rows is compared with the menu tree
// walked depth first, and a recorder stands in for the settings steps so that their order and the
// state they find can be read from its log. The other tests drive the window through its menu
// items and panels, then let the main loop run until a condition holds or a time passes. Tests
// that count frames or layouts first wait for the start-up drawing to settle.
enum Kind { Item, Check, Separator, Submenu, Array };

// One expected menu item. Rows are matched with the real items by position, so a new menu item
// needs its row at the same place in the walk. The depth is 0 for a menu at the top and one more
// for each level below: mnuFavorites is 0, mnuTopBrowserFav 1, mnuAddtoFavsT 2.
struct MenuRow {
  int depth;
  const char* name;
  const char* caption;
  // Array marks the first entry of a numbered group, such as Tfav: its ArrayIndex must be 1, where
  // the other kinds must give 0.
  Kind kind;
  // An empty string means that the item must have no shortcut.
  const char* shortcut;
  bool enabled;
};

// The whole menu tree, in order: the bar's menus first, then the two pane menus.
const MenuRow kExpectedMenus[] = {
    {0, "mnuFile", "&File", Submenu, "", true},
    {1, "mnuNewWindow", "&New Window", Item, "<Control>n", true},
    {1, "sepSave", "-", Separator, "", true},
    {1, "mnuSavePageAs", "Save Page &As...", Item, "", true},
    {1, "mnuPrint", "&Print...", Item, "", true},
    {1, "mnuPrintPreview", "Print Pre&view...", Item, "", true},
    {1, "sepDownloads", "-", Separator, "", true},
    {1, "mnuDownloads", "&Downloads", Item, "", true},
    {1, "sep7", "-", Separator, "", true},
    {1, "mnuExit", "E&xit", Item, "", true},
    {0, "mnuFavorites", "F&avorites", Submenu, "", true},
    {1, "mnuTopBrowserFav", "Top Browser", Submenu, "", true},
    {2, "mnuAddtoFavsT", "Add to Favorites", Item, "<Control>t", true},
    {2, "sep5", "-", Separator, "", true},
    {2, "Tfav", "", Array, "", true},
    {1, "mnuBottomBrowserFav", "Bottom Browser", Submenu, "", true},
    {2, "mnuAddToFavoritesB", "Add to Favorites", Item, "<Control>b", true},
    {2, "sep6", "-", Separator, "", true},
    {2, "BFav", "", Array, "", true},
    {1, "sepOrganize", "-", Separator, "", true},
    {1, "mnuOrganizeFavorites", "&Organize Favorites...", Item, "", true},
    {1, "mnuImportFavorites", "&Import Favorites...", Item, "", true},
    {1, "mnuExportFavorites", "&Export Favorites...", Item, "", true},
    {0, "mnuOptions", "&Options", Submenu, "", true},
    {1, "mnuDisablePopUps", "Disable &PopUps", Check, "", true},
    {1, "mnuShowButtons", "Show Navigation &Buttons", Check, "", true},
    {1, "mnuFullScreen", "&Full Screen", Item, "", true},
    {1, "sep8", "-", Separator, "", true},
    {1, "mnuInternetOptions", "&Internet Options...", Item, "", true},
    {1, "mnuSideBySide", "Side by Si&de", Check, "", true},
    {1, "mnuLinkScrolling", "&Link Scrolling", Check, "", true},
    {1, "mnuComparePanes", "&Compare Panes", Check, "", true},
    {0, "mnuHelp", "&Help", Submenu, "", true},
    {1, "mnuContents", "&Contents", Item, "", true},
    {1, "mnuKeyboardShortcuts", "&Keyboard Shortcuts", Item, "", true},
    {1, "sep68", "-", Separator, "", true},
    {1, "mnuAbout", "&About", Item, "", true},
    {0, "mnuTopMenu", "Top Menu", Submenu, "", true},
    {1, "mnuTNavigateBox", "&Navigate Box...", Item, "", true},
    {1, "sep1", "-", Separator, "", true},
    {1, "mnuTStop", "&Stop", Item, "", true},
    {1, "mnuTRefresh", "&Refresh", Item, "", true},
    {1, "mnuTNext", "Forward", Item, "", true},
    {1, "mnuTPrevious", "Back", Item, "", true},
    {1, "sep2", "-", Separator, "", true},
    {1, "mnuTHome", "&Home", Item, "", true},
    {1, "mnuViewSourceT", "&View Source", Item, "", true},
    {1, "mnuReaderViewT", "Rea&der View", Item, "", true},
    {1, "mnuAllowAdsT", "Allow &Ads on This Site", Item, "", true},
    {1, "mnuGotoT", "&Goto", Submenu, "", true},
    {2, "mnuSiteT", "Example Developers", Item, "", true},
    {2, "mnuForumsT", "Example Developers Forums", Item, "", true},
    {1, "mnuTFullHeight", "&Full Height", Item, "", true},
    {1, "mnuFollowT", "Links Open in Other Pane", Item, "", true},
    {0, "mnuBottomMenu", "Bottom Menu", Submenu, "", true},
    {1, "mnuBNavigateBox", "&Navigate Box...", Item, "", true},
    {1, "sep3", "-", Separator, "", true},
    {1, "mnuBStop", "&Stop", Item, "", true},
    {1, "mnuBRefresh", "&Refresh", Item, "", true},
    {1, "mnuBNext", "Forward", Item, "", true},
    {1, "mnuBPrevious", "Back", Item, "", true},
    {1, "sep4", "-", Separator, "", true},
    {1, "mnuBHome", "&Home", Item, "", true},
    {1, "mnuViewSourceB", "&View Source", Item, "", true},
    {1, "mnuReaderViewB", "Rea&der View", Item, "", true},
    {1, "mnuAllowAdsB", "Allow &Ads on This Site", Item, "", true},
    {1, "mnuGotoB", "&Goto", Submenu, "", true},
    {2, "mnuSiteB", "Example Developers", Item, "", true},
    {2, "mnuForumsB", "Example Developers Forums", Item, "", true},
    {1, "mnuBFullHeight", "&Full Height", Item, "", true},
    {1, "mnuFollowB", "Links Open in Other Pane", Item, "", true},
};

// Walks parent first, then its children in order, which is the order of the table's rows. The
// output holds plain pointers into the menu tree, so the window that owns the tree must outlive
// the list.
void Flatten(const MenuItem& m, int depth, std::vector<std::pair<int, const MenuItem*>>& out) {
  out.push_back({depth, &m});
  for (auto& c : m.Children()) Flatten(*c, depth + 1, out);
}

// A main window whose settings steps only record that they ran.
struct Recorder {
  // Filled by the steps in the order they run. The steps capture this recorder by address, so each
  // test declares it before the window: locals are destroyed in reverse order, and the window goes
  // first.
  std::vector<std::string> log;
  // The LoadINI entry also notes whether each pane already has an address at that moment, which is
  // how the start-up test sees that the panes were sent home before the settings were read.
  frmMain::Steps Steps() {
    return {[this](frmMain& f) {
              log.push_back(std::string("LoadINI top=") + (f.WB1.LocationURL().empty() ? "" : "home") +
                            " bottom=" + (f.WB2.LocationURL().empty() ? "" : "home"));
            },
            [this](frmMain&) { log.push_back("SaveINI"); },
            [this](frmMain&) {
              // The entry is logged before the throw, so the log shows that the step ran and also
              // whether the next one still ran after it failed.
              log.push_back("SaveSize");
              throw std::runtime_error("a step that fails");
            },
            [this](frmMain&) { log.push_back("SaveOptions"); }};
  }
};

// Whether some label inside the widget (menus not open included) shows the text.
bool ShowsLabel(Gtk::Widget& w, const std::string& text) {
  // The whole text must match, as displayed: get_text gives a label without its mnemonic
  // underscores, so callers ask for "File" and not "_File". The cast gives null for widgets that
  // are not labels, and those are passed over.
  return zlv_test::FindInTree(w, [&](Gtk::Widget& c) {
    auto* label = dynamic_cast<Gtk::Label*>(&c);
    return label && std::string(label->get_text()) == text;
  });
}

}  // namespace

TEST(MainWindow, MenuTreeMatchesTheDesign) {
  Recorder r;
  frmMain f(r.Steps());
  std::vector<std::pair<int, const MenuItem*>> items;
  // The bar's menus must be flattened before the hidden ones, because the table lists them in that
  // order.
  for (auto& top : f.menus.Bar().Children()) Flatten(*top, 0, items);
  for (auto& hidden : f.menus.HiddenMenus()) Flatten(*hidden, 0, items);
  // An assertion that ends the test, since the loop below uses the item's index in the table and
  // would read past its end if there were more items than rows.
  ASSERT_EQ(items.size(), std::size(kExpectedMenus));
  for (size_t i = 0; i < items.size(); ++i) {
    const MenuRow& want = kExpectedMenus[i];
    const auto& [depth, item] = items[i];
    // Puts the expected name in each failure message, as the checks below are the same for each
    // row.
    SCOPED_TRACE(want.name);
    EXPECT_EQ(depth, want.depth);
    EXPECT_EQ(item->Name(), want.name);
    EXPECT_EQ(item->Caption(), want.caption);
    EXPECT_EQ(item->Shortcut(), want.shortcut);
    EXPECT_EQ(item->IsSeparator(), want.kind == Separator);
    EXPECT_EQ(item->IsCheckItem(), want.kind == Check);
    EXPECT_EQ(item->IsSubmenu(), want.kind == Submenu);
    EXPECT_EQ(item->ArrayIndex(), want.kind == Array ? 1 : 0);
    EXPECT_EQ(item->Enabled(), want.enabled);
    EXPECT_FALSE(item->Checked());  // no check mark at start
  }
  // The menu bar shows the access keys the toolkit's way, and only the four bar menus.
  auto bar = f.menus.Bar().Model();
  // Checked before the loop, which reads four items by index.
  ASSERT_EQ(bar->get_n_items(), 4);
  std::vector<std::string> labels;
  for (int i = 0; i < 4; ++i) {
    auto v = bar->get_item_attribute(i, Gio::MenuModel::Attribute::LABEL, Glib::VARIANT_TYPE_STRING);
    labels.push_back(Glib::VariantBase::cast_dynamic<Glib::Variant<Glib::ustring>>(v).get());
  }
  EXPECT_EQ(labels, (std::vector<std::string>{"_File", "F_avorites", "_Options", "_Help"}));
}

TEST(MainWindow, MnemonicLabels) {
  // One "&" becomes the toolkit's "_" and "&&" a plain "&". An underscore already in the caption
  // is doubled, or the toolkit would take it for a mnemonic mark. A lone "&" at the end still
  // gives "_".
  const std::pair<const char*, const char*> cases[] = {
      {"&File", "_File"}, {"E&xit", "E_xit"}, {"Tom && Jerry", "Tom & Jerry"}, {"snake_case", "snake__case"},
      {"", ""},           {"&", "_"},         {"Top Browser", "Top Browser"},
  };
  for (auto [caption, label] : cases) EXPECT_EQ(MnemonicLabel(caption), label) << caption;
}

TEST(MainWindow, StatusBarHasFourPanelsInOrder) {
  Recorder r;
  frmMain f(r.Steps());
  struct Want {
    const char* text;
    const char* tooltip;
    float left, width;
    const char* bevel;
  };
  // Each panel starts where the one before it ends: 0 + 2000 = 2000, 2000 + 1600 = 3600, 3600 +
  // 2000 = 5600.
  const Want want[] = {{"Top Browser:", "Click Here for the Top Browser Menu", 0, 2000, "zlv-panel-raised"},
                       {"", "", 2000, 1600, "zlv-panel-inset"},
                       {"Bottom Browser:", "Click Here for the Bottom Browser Menu", 3600, 2000, "zlv-panel-raised"},
                       {"", "", 5600, 1600, "zlv-panel-inset"}};
  for (int i = 1; i <= 4; ++i) {
    // Panels count from 1 while the table counts from 0, hence the i - 1 below.
    auto* p = f.StatusBar.Panels(i);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->Text(), want[i - 1].text);
    EXPECT_EQ(std::string(p->label.get_tooltip_text()), want[i - 1].tooltip);
    EXPECT_EQ(p->Left, want[i - 1].left);
    EXPECT_EQ(p->Width, want[i - 1].width);
    EXPECT_TRUE(p->label.has_css_class(want[i - 1].bevel));
  }
  // The numbers just outside 1 to 4 give null rather than a panel.
  EXPECT_EQ(f.StatusBar.Panels(0), nullptr);
  EXPECT_EQ(f.StatusBar.Panels(5), nullptr);
  EXPECT_EQ(f.StatusBar.Height(), 330);
}

// A load changes the title panels and the progress bars many times: each change is a
// redraw of the status bar, not a new layout of the whole window (which the toolkit
// works out with several round trips to the display server).
TEST(MainWindow, StatusTextsAndProgressRedrawWithoutLayingOutTheWindow) {
  Recorder r;
  frmMain f(r.Steps());
  f.present();
  ASSERT_TRUE(WaitUntil([&] { return f.get_mapped() && f.client.WidthTwips() > 0; }));
  // Lets the layouts of the window's first showing pass before the counting starts, as they would
  // otherwise be counted against the status changes.
  zlv_test::Pump(0.3);
  int layouts = 0, draws = 0;
  GdkSurface* surface = f.get_surface()->gobj();
  // The unary plus turns the lambda into a plain function pointer, which G_CALLBACK needs. Such a
  // lambda can capture nothing, so the counter reaches it as the signal's user data.
  const gulong id = g_signal_connect(surface, "layout", G_CALLBACK(+[](GdkSurface*, int, int, gpointer n) {
                                       ++*static_cast<int*>(n);
                                     }),
                                     &layouts);
  // A tick callback keeps the frame clock running and counts its frames. Without a count above
  // zero, finding no layouts would prove nothing, as the window might not have drawn at all.
  // Returning true keeps the callback in place.
  auto drawn = f.StatusBar.Panels(1)->label.add_tick_callback([&](const Glib::RefPtr<Gdk::FrameClock>&) {
    ++draws;
    return true;
  });
  for (int i = 0; i < 20; ++i) {
    // The texts grow with each round, up to 19 extra letters here and 190 in panel 3, so a panel
    // that asked for room to fit its text would force a layout.
    f.StatusBar.Panels(1)->SetText("Page " + std::to_string(i) + std::string(i, 'x'));
    f.StatusBar.Panels(3)->SetText(std::string(i * 10, 'y'));
    f.PBTop.SetValue(static_cast<float>(i * 5));
    f.PBBottom.SetValue(static_cast<float>(100 - i * 5));
    zlv_test::Pump(0.03);
  }
  EXPECT_EQ(f.StatusBar.Panels(1)->Text(), "Page 19" + std::string(19, 'x'));
  // The last round sets 19 * 5 = 95, drawn as 0.95 of the bar.
  EXPECT_NEAR(f.PBTop.DrawnFraction(), 0.95, 1e-6);
  EXPECT_GT(draws, 0);
  EXPECT_EQ(layouts, 0);
  // The handler holds the address of a local counter, so it is disconnected before the window
  // closes and the counter goes out of scope.
  g_signal_handler_disconnect(surface, id);
  f.StatusBar.Panels(1)->label.remove_tick_callback(drawn);
  f.close();
}

// A load's burst of status changes costs the window one frame at most: it is drawn with
// the next frame the window draws anyway, or on its own soon after when none comes; what
// a screen reader is told goes with it, once, as it stands then.
TEST(MainWindow, AStatusBurstIsDrawnInOneFrameWithWhatElseDraws) {
  zlv_test::ShownMainWindow w;
  frmMain& f = w.f;
  zlv_test::Pump(0.5);  // the start pages drawn
  int frames = 0;
  GdkFrameClock* clock = gtk_widget_get_frame_clock(GTK_WIDGET(f.gobj()));
  // Counted without asking for frames, as a tick callback would.
  const gulong id = g_signal_connect_swapped(clock, "after-paint", G_CALLBACK(+[](int* n) { ++*n; }), &frames);
  StatusBar::Panel& panel = *f.StatusBar.Panels(1);
  auto told = [&](const std::string& name) {
    // GTK returns null when the accessible label equals the name, and otherwise a newly allocated
    // string with the value it found, which the caller frees. g_free accepts null, so both results
    // can go through it.
    char* wrong = gtk_test_accessible_check_property(GTK_ACCESSIBLE(panel.label.gobj()), GTK_ACCESSIBLE_PROPERTY_LABEL,
                                                     name.c_str());
    g_free(wrong);
    return wrong == nullptr;
  };
  struct Case {
    const char* what;
    bool otherDraws;  // something else in the window draws right after the burst
  };
  const Case cases[] = {{"alone", false}, {"with another redraw", true}};
  // Runs on through both cases, so the first ends with "Burst 4" and the second with "Burst 9".
  // The second case therefore can't pass on a name left over from the first.
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    frames = 0;
    for (int i = 0; i < 5; ++i, ++n) {
      panel.SetText("Burst " + std::to_string(n));
      panel.SetAccessibleName("Top: Burst " + std::to_string(n));
      f.PBTop.SetValue(static_cast<float>(n % 100));
    }
    const std::string last = "Burst " + std::to_string(n - 1);
    EXPECT_EQ(panel.Text(), last);  // the texts are there at once; only the drawing waits
    if (c.otherDraws) f.client.queue_draw();
    ASSERT_TRUE(WaitUntil([&] { return frames > 0; }, 5));
    // Drawn with the other redraw's frame, not after waiting for one of its own.
    if (c.otherDraws) EXPECT_TRUE(told("Top: " + last));
    // Gives a second, late frame time to arrive; without this wait the count of exactly one would
    // be checked too early to catch it.
    zlv_test::Pump(0.4);
    EXPECT_TRUE(told("Top: " + last));
    EXPECT_EQ(frames, 1);
  }
  g_signal_handler_disconnect(clock, id);
}

// The window's first frame shows the bar's titles; the menus' items come right after it.
// Every menu then holds its items, and a caption changed later (a favorite added) reaches
// the menu that shows it.
TEST(MainWindow, MenuBarMenusHoldTheirItemsOnceTheWindowIsDrawn) {
  Recorder r;
  frmMain f(r.Steps());
  f.present();
  ASSERT_TRUE(WaitUntil([&] { return f.get_mapped() && f.menuBar; }));
  Gtk::Widget& bar = *f.menuBar;
  // Checked without waiting, since the titles must be there as soon as the window is mapped. The
  // items are waited for below.
  for (const char* title : {"File", "Favorites", "Options", "Help"}) EXPECT_TRUE(ShowsLabel(bar, title)) << title;
  const char* items[] = {"New Window", "Exit", "Top Browser", "Bottom Browser", "Add to Favorites",
                         "Disable PopUps", "Show Navigation Buttons", "Internet Options...", "Swap Panes", "About"};
  EXPECT_TRUE(WaitUntil([&] {
    for (const char* item : items)
      if (!ShowsLabel(bar, item)) return false;
    return true;
  }, 5));
  // Asks again item by item, so that after a timeout the failure names the missing ones.
  for (const char* item : items) EXPECT_TRUE(ShowsLabel(bar, item)) << item;

  // The list counts from 0, so this is the bottom pane's first favorite. The "&" marks an access
  // key and is absent from the text waited for below.
  f.Controls(Pane::Bottom).fav[0]->SetCaption("A &favorite page");
  EXPECT_TRUE(WaitUntil([&] { return ShowsLabel(bar, "A favorite page"); }, 5));
  f.close();
}

TEST(MainWindow, StartUpSendsBothPanesHomeBeforeTheSettings) {
  Recorder r;
  frmMain f(r.Steps());
  // The pane has no address before Form_Load, so the "home" logged below must come from Form_Load
  // itself.
  EXPECT_TRUE(f.WB1.LocationURL().empty());
  f.Form_Load();
  ASSERT_EQ(r.log.size(), 1u);
  EXPECT_EQ(r.log[0], "LoadINI top=home bottom=home");
  f.present();
  // Both panes finish loading the built-in start page, offline.
  EXPECT_TRUE(WaitUntil([&] { return f.WB1.LocationName() == "Zelvane Start Page" &&
                                     f.WB2.LocationName() == "Zelvane Start Page"; }));
  f.close();
}

TEST(MainWindow, ShutDownRunsEveryStepInOrderEvenWhenOneFails) {
  // Both ways of leaving must end in the same steps, each tried on a window and recorder of its
  // own.
  for (const char* how : {"Exit", "close box"}) {
    SCOPED_TRACE(how);
    Recorder r;
    frmMain f(r.Steps());
    int unloaded = 0;
    f.signal_unloaded().connect([&] { ++unloaded; });
    f.Form_Load();
    f.present();
    f.sourceWindow = std::make_unique<frmSource>("<p>x</p>");
    f.sourceWindow->present();
    // Kept to compare addresses after the viewer is gone; it must not be dereferenced once the
    // main window has closed.
    Gtk::Window* source = f.sourceWindow.get();
    if (std::string(how) == "Exit")
      f.mnuExit->Activate();
    else
      f.close();
    EXPECT_TRUE(WaitUntil([&] { return unloaded == 1; }));
    // SaveSize throws in the recorder, so SaveOptions at the end of the list shows that a failing
    // step does not stop those after it.
    EXPECT_EQ(r.log, (std::vector<std::string>{"LoadINI top=home bottom=home", "SaveINI", "SaveSize", "SaveOptions"}));
    EXPECT_EQ(f.sourceWindow.get(), nullptr) << "the source viewer closes with the main window";
    for (Gtk::Window* w : Gtk::Window::list_toplevels()) EXPECT_NE(w, source);
    EXPECT_FALSE(f.get_visible());
    f.close();  // a second close does not save again
    EXPECT_EQ(unloaded, 1);
  }
}

TEST(MainWindow, NewWindowStartsTheProgramFileOfTheFolder) {
  // Put back at the end of the test, so that later tests find the program folder they started
  // with.
  const std::string saved = ProgramFolder();
  const std::string folder = zlv_test::MakeTempFolder("with spaces in it");
  const std::string marker = folder + "/started";
  zlv_test::WriteFile(folder + "/ZLV", "#!/bin/sh\necho \"$0\" > \"$(dirname \"$0\")/started\"\n");
  g_chmod((folder + "/ZLV").c_str(), 0755);
  OverrideProgramFolder(folder);
  {
    Recorder r;
  frmMain f(r.Steps());
    f.mnuNewWindow->Activate();
    // The shell makes the file before it writes into it: wait for what it writes.
    EXPECT_TRUE(WaitUntil([&] { return zlv_test::ReadFile(marker) == folder + "/ZLV\n"; }))
        << zlv_test::ReadFile(marker);
    // Without the program file nothing happens, and the window goes on.
    OverrideProgramFolder(zlv_test::MakeTempFolder("empty"));
    // Calls the handler directly, this time with a folder that holds no program file.
    f.mnuNewWindow_Click();
    EXPECT_TRUE(f.mnuNewWindow->Enabled());
  }
  OverrideProgramFolder(saved);
}

TEST(MainWindow, AboutBoxIsModalFreshAndShowsTheVersion) {
  EXPECT_EQ(VersionCaption(1, 2), "Version: 1.2");
  // The minor number is written as a whole number, so 1.10 stays distinct from 1.1.
  EXPECT_EQ(VersionCaption(1, 10), "Version: 1.10");
  EXPECT_EQ(VersionCaption(10, 0), "Version: 10.0");

  Recorder r;
  frmMain f(r.Steps());
  f.Form_Load();
  f.present();
  // Opened twice, so that the second round shows the box can be closed and shown again with the
  // same contents.
  for (int opening = 0; opening < 2; ++opening) {
    bool checked = false;
    // The timer must be set before the menu item is activated: that call blocks until the box
    // closes, so the checks and the closing have to run from inside its main loop, 300 ms later.
    Glib::signal_timeout().connect_once(
        [&] {
          auto* about = dynamic_cast<frmAbout*>(zlv_test::ShownWindowNamed("frmAbout"));
          if (!about) {
            ADD_FAILURE() << "no About box is shown";
            // Hides the visible windows other than the main one, so that a box of another kind
            // does not keep the blocking call below from returning and hang the test.
            for (Gtk::Window* w : Gtk::Window::list_toplevels()) w->get_visible() && w != &f ? w->hide() : void();
            return;
          }
          EXPECT_EQ(about->get_title(), "About Orbanti Zelvane");
          EXPECT_EQ(about->lblVersion.get_text(), "Version: 1.2");
          EXPECT_TRUE(about->get_modal());
          EXPECT_EQ(about->get_transient_for(), &f);
          EXPECT_FALSE(about->get_resizable());
          EXPECT_EQ(about->get_default_widget(), &about->cmdClose);
          checked = true;
          about->cmdClose.activate();
        },
        300);
    f.mnuAbout->Activate();  // returns when the box closes
    // Fails if the timer never reached its checks, for example because the call returned before
    // the 300 ms were over.
    EXPECT_TRUE(checked);
  }
  f.close();
}

// The program's help is its list of keys.
TEST(MainWindow, HelpContentsShowsTheKeyboardShortcuts) {
  Recorder r;
  frmMain f(r.Steps());
  f.present();
  ASSERT_TRUE(zlv_test::WaitUntil([&] { return f.get_mapped(); }));
  EXPECT_TRUE(f.mnuContents->Enabled());
  f.mnuContents->Activate();
  EXPECT_TRUE(zlv_test::WaitUntil([] { return zlv_test::ShownWindowNamed("KeyboardShortcuts") != nullptr; }));
  f.close();
  // Gives the main loop time to finish the closing before the shortcuts window is looked for
  // again.
  zlv_test::Pump(0.2);
  EXPECT_EQ(zlv_test::ShownWindowNamed("KeyboardShortcuts"), nullptr) << "it goes with the main window";
}

ZLV_GUI_TEST_MAIN()
