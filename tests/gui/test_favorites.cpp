// The ten shared favorites in the real window: adding a pane's page through the
// description prompt (answered by the test), the full list, choosing an entry, the
// shortcuts, and what a close and a restart make of each answer.
#include <glibmm/main.h>
#include <gtkmm/button.h>
#include <gtkmm/entry.h>
#include <gtkmm/image.h>
#include <gtkmm/label.h>

#include <memory>

#include "mainwindow/frm_main.h"
#include "settings/module1.h"
#include "support/gui_test.h"
#include "support/loaded_main_window.h"
#include "support/program_copy.h"

using namespace zlv;
using zlv_test::FixtureURI;
using zlv_test::Pump;
using zlv_test::ReadFile;
using zlv_test::WaitUntil;
using zlv_test::WriteFile;

namespace {

void Collect(Gtk::Widget& w, std::vector<Gtk::Widget*>& out) {
  out.push_back(&w);
  for (Gtk::Widget* c = w.get_first_child(); c; c = c->get_next_sibling()) Collect(*c, out);
}

// Watches for the next message or input box while the program waits in its modal
// loop, notes what it shows and answers it: the text typed then OK, or Cancel.
class BoxAnswer {
 public:
  BoxAnswer(std::string window, std::optional<std::string> typed) : window_(std::move(window)), typed_(std::move(typed)) {
    conn_ = Glib::signal_timeout().connect([this] { return Look(); }, 30);
  }
  ~BoxAnswer() { conn_.disconnect(); }
  bool shown = false, modal = false;
  std::string title, offered, icon;
  std::vector<std::string> labels;

 private:
  bool Look() {
    for (Gtk::Window* w : Gtk::Window::list_toplevels()) {
      if (std::string(w->get_name()) != window_ || !w->get_visible()) continue;
      shown = true;
      modal = w->get_modal();
      title = w->get_title();
      std::vector<Gtk::Widget*> all;
      Collect(*w, all);
      Gtk::Button *ok = nullptr, *cancel = nullptr;
      for (Gtk::Widget* c : all) {
        if (auto* l = dynamic_cast<Gtk::Label*>(c)) labels.push_back(l->get_text());
        // The box's own picture comes first; a title bar may add pictures of its own after it.
        if (auto* i = dynamic_cast<Gtk::Image*>(c); i && icon.empty()) icon = i->get_icon_name();
        if (auto* b = dynamic_cast<Gtk::Button*>(c)) (b->get_label() == "Cancel" ? cancel : ok) = b;
        if (auto* e = dynamic_cast<Gtk::Entry*>(c); e && e->get_name() == "InputBoxText") {
          offered = e->get_text();
          if (typed_) e->set_text(*typed_);
        }
      }
      Gtk::Button* press = typed_ || !cancel ? ok : cancel;
      if (press) press->activate();
      return false;
    }
    return true;
  }
  std::string window_;
  std::optional<std::string> typed_;
  sigc::connection conn_;
};

std::string Page(const std::string& page, int n) { return FixtureURI(page) + "?" + std::to_string(n); }

// A [Favorites] section with the given slots taken (1-based), each with address
// a.html?k and description "Fav k".
std::string Taken(std::initializer_list<int> slots) {
  std::string s = "[Favorites]\n";
  for (int k : slots) {
    s += "fav" + std::to_string(k) + "=" + Page("a.html", k) + "\n";
    s += "fav" + std::to_string(k) + "text=Fav " + std::to_string(k) + "\n";
  }
  return s;
}

std::vector<std::string> Captions(frmMain& f, Pane p) {
  std::vector<std::string> out;
  for (MenuItem* m : f.Controls(p).fav) out.push_back(m->Caption());
  return out;
}

// The labels a menu model shows, sections opened, in order.
std::vector<std::string> Labels(GMenuModel* model) {
  std::vector<std::string> out;
  for (int i = 0; i < g_menu_model_get_n_items(model); ++i) {
    if (GMenuModel* section = g_menu_model_get_item_link(model, i, G_MENU_LINK_SECTION)) {
      for (const std::string& l : Labels(section)) out.push_back(l);
      g_object_unref(section);
      continue;
    }
    gchar* label = nullptr;
    if (g_menu_model_get_item_attribute(model, i, G_MENU_ATTRIBUTE_LABEL, "s", &label)) out.push_back(label);
    g_free(label);
  }
  return out;
}

class FavoritesTest : public zlv_test::LoadedMainWindowTest {
 protected:
  // Opens a fixture page and waits for its title, which the prompt offers.
  static void Open(WebBrowser& wb, const std::string& page) {
    const std::string uri = FixtureURI(page);
    const std::string title = page == "a.html" ? "Page A" : "Page B?";
    wb.Navigate(uri);
    ASSERT_TRUE(WaitUntil([&] { return wb.LocationURL() == uri && wb.LocationName() == title; })) << uri;
  }
  // Adds pane p's page with the prompt answered; returns what the prompt showed.
  std::unique_ptr<BoxAnswer> Add(frmMain& f, Pane p, std::optional<std::string> typed) {
    auto answer = std::make_unique<BoxAnswer>("InputBox", std::move(typed));
    (p == Pane::Top ? f.mnuAddtoFavsT : f.mnuAddToFavoritesB)->Activate();  // returns when answered
    return answer;
  }
};

}  // namespace

TEST_F(FavoritesTest, AddFillsTheFirstFreeSlotInBothMenusAtOnce) {
  frmMain& f = Start(Taken({1, 2, 3, 4}));
  Open(f.WB1, "b.html");
  auto a = Add(f, Pane::Top, "Page B?");
  ASSERT_TRUE(a->shown);
  EXPECT_TRUE(a->modal);
  EXPECT_EQ(a->title, "Site Description");
  EXPECT_EQ(a->offered, "Page B?") << "the page title is offered";
  EXPECT_NE(std::find(a->labels.begin(), a->labels.end(), "Enter a short description for this site"), a->labels.end());
  EXPECT_EQ(f.Favorites[4].URL, FixtureURI("b.html"));
  EXPECT_EQ(f.Favorites[4].Description, std::optional<std::string>("Page B?"));
  const std::vector<std::string> want = {"Fav 1", "Fav 2", "Fav 3", "Fav 4", "Page B?", "(none)", "(none)", "(none)", "(none)", "(none)"};
  EXPECT_EQ(Captions(f, Pane::Top), want);
  EXPECT_EQ(Captions(f, Pane::Bottom), want);

  // From the bottom pane, twice the same page: two slots.
  Open(f.WB2, "a.html");
  EXPECT_TRUE(Add(f, Pane::Bottom, "A once")->shown);
  auto again = Add(f, Pane::Bottom, std::nullopt);
  EXPECT_EQ(again->offered, "Page A") << "the bottom pane's own page";
  EXPECT_EQ(f.Favorites[5].URL, FixtureURI("a.html"));
  EXPECT_EQ(f.Favorites[6].URL, FixtureURI("a.html"));
  EXPECT_EQ(f.Controls(Pane::Bottom).fav[5]->Caption(), "A once");
  EXPECT_EQ(f.Controls(Pane::Top).fav[5]->Caption(), "A once");

  // Each menu opens in its own pane, whichever pane added the favorite.
  f.Controls(Pane::Top).fav[5]->Activate();
  EXPECT_TRUE(WaitUntil([&] { return f.WB1.LocationURL() == FixtureURI("a.html"); }));
  f.Controls(Pane::Bottom).fav[4]->Activate();
  EXPECT_TRUE(WaitUntil([&] { return f.WB2.LocationURL() == FixtureURI("b.html"); }));
}

// An add is in the file at once, and only the favorites are. Here another copy has put
// a favorite into slot 2 since this one loaded: this copy's add finds it there, goes to
// slot 3, and both menus show the file's favorites from then on. Neither a later add
// nor the close takes this copy's favorite for a new one again.
TEST_F(FavoritesTest, AnAddIsInTheFileAtOnceAndNeverTwice) {
  frmMain& f = Start(Taken({1}));
  Open(f.WB1, "a.html");
  WriteFile(ConfigPath(), Taken({1}) + "fav2=" + Page("b.html", 2) + "\nfav2text=Theirs\n");
  Add(f, Pane::Top, "Ours");
  std::string file = ReadFile(ConfigPath());
  std::string want = Taken({1}) + "fav2=" + Page("b.html", 2) + "\nfav2text=Theirs\nfav3=" + FixtureURI("a.html") +
                     "\nfav3text=Ours\n";
  for (int k = 4; k <= 10; ++k) want += "fav" + std::to_string(k) + "=\nfav" + std::to_string(k) + "text=\n";
  EXPECT_EQ(file, want) << "the Favorites section, in the close's order and form, and nothing else";
  std::vector<std::string> captions = {"Fav 1", "Theirs", "Ours", "(none)", "(none)",
                                       "(none)", "(none)", "(none)", "(none)", "(none)"};
  EXPECT_EQ(Captions(f, Pane::Top), captions);
  EXPECT_EQ(Captions(f, Pane::Bottom), captions);
  f.Controls(Pane::Bottom).fav[1]->Activate();
  EXPECT_TRUE(WaitUntil([&] { return f.WB2.LocationURL() == Page("b.html", 2); })) << "the entry opens its slot";

  Open(f.WB2, "b.html");
  Add(f, Pane::Bottom, "Next");
  EXPECT_EQ(f.Favorites[3].URL, FixtureURI("b.html"));
  bool unloaded = false;
  f.signal_unloaded().connect([&] { unloaded = true; });
  f.close();
  ASSERT_TRUE(WaitUntil([&] { return unloaded; }));
  file = ReadFile(ConfigPath());
  EXPECT_EQ(zlv_test::EntryValue(file, "fav2text"), "Theirs") << file;
  EXPECT_EQ(zlv_test::EntryValue(file, "fav3text"), "Ours") << file;
  EXPECT_EQ(zlv_test::EntryValue(file, "fav4text"), "Next") << file;
  EXPECT_EQ(zlv_test::EntryValue(file, "fav5"), "") << file;
  EXPECT_EQ(file.find("text=Ours"), file.rfind("text=Ours")) << "written once\n" << file;
}

// What each answer to the prompt makes of the slot: at once, at the close, and after
// a restart.
TEST_F(FavoritesTest, EachAnswerThroughSaveAndRestart) {
  struct Case {
    const char* name;
    std::optional<std::string> typed;  // nullopt: Cancel
    std::string caption;               // both entries 5 at once
    bool taken;                        // the next add goes to slot 6, and choosing opens
    std::optional<std::string> savedText;  // fav5text in the file; nullopt: no such key
    std::string captionAfterRestart;
  };
  const Case cases[] = {
      {"accepted as offered", "Page A", "Page A", true, "Page A", "Page A"},
      {"edited", "my own words, with = and ; and \u00e9", "my own words, with = and ; and \u00e9", true,
       "my own words, with = and ; and \u00e9", "my own words, with = and ; and \u00e9"},
      {"emptied", "", "", true, "", "(none)"},
      {"cancelled", std::nullopt, "", true, std::nullopt, "(none)"},
      {"typed (none)", "(none)", "(none)", false, "(none)", "(none)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    frmMain& f = Start(Taken({1, 2, 3, 4}));
    Open(f.WB1, "a.html");
    auto a = Add(f, Pane::Top, c.typed);
    ASSERT_TRUE(a->shown);
    EXPECT_EQ(f.Favorites[4].URL, FixtureURI("a.html")) << "stored whatever the answer";
    EXPECT_EQ(f.Favorites[4].Description, c.typed);
    EXPECT_EQ(f.Controls(Pane::Top).fav[4]->Caption(), c.caption);
    EXPECT_EQ(f.Controls(Pane::Bottom).fav[4]->Caption(), c.caption);

    // Choosing entry 5 from either menu opens it only while the slot is taken.
    Open(f.WB1, "b.html");
    f.Controls(Pane::Top).fav[4]->Activate();
    f.Controls(Pane::Bottom).fav[4]->Activate();
    if (c.taken) {
      EXPECT_TRUE(WaitUntil([&] { return f.WB1.LocationURL() == FixtureURI("a.html"); }));
      EXPECT_TRUE(WaitUntil([&] { return f.WB2.LocationURL() == FixtureURI("a.html"); }));
    } else {
      Pump(0.5);
      EXPECT_EQ(f.WB1.LocationURL(), FixtureURI("b.html"));
      EXPECT_EQ(f.WB2.LocationName(), "Zelvane Start Page");
    }
    // The next add goes after a taken slot, or overwrites a free-looking one.
    Open(f.WB2, "b.html");
    Add(f, Pane::Bottom, "next");
    const int next = c.taken ? 5 : 4;
    EXPECT_EQ(f.Favorites[next].URL, FixtureURI("b.html"));
    if (!c.taken) continue;  // slot 5 now holds the next add

    bool unloaded = false;
    f.signal_unloaded().connect([&] { unloaded = true; });
    f.close();
    ASSERT_TRUE(WaitUntil([&] { return unloaded; }));
    const std::string file = ReadFile(ConfigPath());
    EXPECT_NE(file.find("fav5=" + FixtureURI("a.html") + "\n"), std::string::npos);
    if (c.savedText) {
      EXPECT_NE(file.find("\nfav5text=" + *c.savedText + "\n"), std::string::npos) << file;
    } else {
      EXPECT_EQ(file.find("fav5text"), std::string::npos) << "a cancelled prompt removes the key\n" << file;
    }

    frmMain& g = Start(std::nullopt);
    EXPECT_EQ(g.Controls(Pane::Top).fav[4]->Caption(), c.captionAfterRestart);
    EXPECT_EQ(g.Controls(Pane::Bottom).fav[4]->Caption(), c.captionAfterRestart);
    if (c.captionAfterRestart == "(none)") {
      // Free again: choosing does nothing, and the address is kept for the next save.
      g.Controls(Pane::Top).fav[4]->Activate();
      Pump(0.5);
      EXPECT_EQ(g.WB1.LocationName(), "Zelvane Start Page");
      EXPECT_EQ(g.Favorites[4].URL, FixtureURI("a.html"));
    }
    if (!c.savedText) {
      // The removed key comes back empty, at the end of its section.
      g.close();
      Pump(0.2);
      const std::string later = ReadFile(ConfigPath());
      EXPECT_NE(later.find("fav10text=\nfav5text=\n[Options]"), std::string::npos) << later;
    }
  }
}

// A description of any length is kept whole; both menus show only its start. Whether a
// slot is free goes by the whole description, not by what the menu shows.
TEST_F(FavoritesTest, AHugeDescriptionShowsShortAndIsKeptWhole) {
  const std::string huge = "Huge " + std::string(10 * 1000 * 1000, 'd');
  const std::string looksFree = "(none)" + std::string(100, 'x');
  frmMain& f = Start("[Favorites]\nfav1=" + Page("a.html", 1) + "\nfav1text=" + huge + "\nfav2=" +
                     Page("a.html", 2) + "\nfav2text=" + looksFree + "\n");
  const std::string shown = "Huge " + std::string(74, 'd') + "\u2026";
  const std::string shownLooksFree = "(none)" + std::string(73, 'x') + "\u2026";
  for (Pane p : kPanes) {
    EXPECT_EQ(f.Controls(p).fav[0]->Caption(), huge);
    const std::vector<std::string> labels = Labels(G_MENU_MODEL(f.Controls(p).favMenu->Model()->gobj()));
    ASSERT_EQ(labels.size(), 11u);  // Add to Favorites and the ten entries
    EXPECT_EQ(labels[1], shown);
    EXPECT_EQ(labels[2], shownLooksFree);
    EXPECT_EQ(labels[3], "(none)");
  }
  Open(f.WB1, "b.html");
  Add(f, Pane::Top, "third");
  EXPECT_EQ(f.Favorites[2].URL, FixtureURI("b.html")) << "slot 2 is taken, though its start reads (none)";
  bool unloaded = false;
  f.signal_unloaded().connect([&] { unloaded = true; });
  f.close();
  ASSERT_TRUE(WaitUntil([&] { return unloaded; }));
  EXPECT_EQ(ReadINI("Favorites", "fav1text"), huge);
  EXPECT_EQ(ReadINI("Favorites", "fav2text"), looksFree);
  EXPECT_EQ(ReadINI("Favorites", "fav3text"), "third");
}

TEST_F(FavoritesTest, AddressesShorterThanEightCharactersAreNotAdded) {
  struct Case {
    const char* address;
    bool added;
  };
  for (const Case c : {Case{"data:,a", false}, Case{"data:,ab", true}, Case{"data:,%C3%A9", true}}) {
    SCOPED_TRACE(c.address);
    frmMain& f = Start(Taken({1}));
    f.WB1.Navigate(c.address);
    ASSERT_TRUE(WaitUntil([&] { return f.WB1.LocationURL() == c.address; }));
    Pump(0.2);
    auto a = Add(f, Pane::Top, "short");
    Pump(0.3);
    EXPECT_EQ(a->shown, c.added);
    EXPECT_EQ(f.Favorites[1].URL, c.added ? c.address : "");
    EXPECT_EQ(f.Controls(Pane::Top).fav[1]->Caption(), c.added ? "short" : "(none)");
  }
}

TEST_F(FavoritesTest, FullOnlyWhenNoSlotIsFree) {
  {
    SCOPED_TRACE("all ten taken");
    frmMain& f = Start(Taken({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    Open(f.WB1, "b.html");
    const auto before = Captions(f, Pane::Top);
    BoxAnswer prompt("InputBox", "never");
    BoxAnswer message("MsgBox", std::nullopt);
    f.mnuAddtoFavsT->Activate();
    Pump(0.3);
    EXPECT_TRUE(message.shown);
    EXPECT_TRUE(message.modal);
    EXPECT_EQ(message.title, "Orbanti Zelvane");
    EXPECT_NE(std::find(message.labels.begin(), message.labels.end(), "Your favorites are full!"),
              message.labels.end());
    EXPECT_EQ(message.icon, "dialog-information");
    EXPECT_FALSE(prompt.shown);
    EXPECT_EQ(Captions(f, Pane::Top), before);
    EXPECT_EQ(f.Favorites[9].URL, Page("a.html", 10));
  }
  {
    SCOPED_TRACE("slot 10 taken, slot 3 free");
    frmMain& f = Start(Taken({1, 2, 4, 5, 6, 7, 8, 9, 10}));
    Open(f.WB2, "b.html");
    BoxAnswer message("MsgBox", std::nullopt);
    auto a = Add(f, Pane::Bottom, "into three");
    EXPECT_TRUE(a->shown);
    EXPECT_FALSE(message.shown);
    EXPECT_EQ(f.Favorites[2].URL, FixtureURI("b.html"));
    EXPECT_EQ(f.Controls(Pane::Top).fav[2]->Caption(), "into three");
    EXPECT_EQ(f.Controls(Pane::Bottom).fav[2]->Caption(), "into three");
  }
}

TEST_F(FavoritesTest, EveryEntryOpensItsOwnSlotInItsOwnPane) {
  frmMain& f = Start(Taken({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
  for (int k = 1; k <= 10; ++k) {
    SCOPED_TRACE(k);
    f.Controls(Pane::Top).fav[k - 1]->Activate();
    EXPECT_TRUE(WaitUntil([&] { return f.WB1.LocationURL() == Page("a.html", k); }));
    f.Controls(Pane::Bottom).fav[k - 1]->Activate();
    EXPECT_TRUE(WaitUntil([&] { return f.WB2.LocationURL() == Page("a.html", k); }));
  }
}

// The shortcuts belong to the window: they reach the add while a page has the keyboard,
// and each adds its own pane's page whichever pane has the focus.
TEST_F(FavoritesTest, ShortcutsReachTheAddFromAFocusedPage) {
  frmMain& f = Start(std::nullopt);
  Open(f.WB1, "a.html");
  Open(f.WB2, "b.html");
  const std::string xid = std::to_string(zlv_test::XWindowOf(f));
  ASSERT_TRUE(zlv_test::Xdo({"windowfocus", "--sync", xid}));
  // A click into the top page gives it the keyboard.
  ASSERT_TRUE(zlv_test::Xdo({"mousemove", "--window", xid, "300", "100", "click", "1"}));
  ASSERT_TRUE(WaitUntil([&] { return gtk_widget_has_focus(GTK_WIDGET(f.WB1.view())); }));
  struct Case {
    const char* key;
    std::string offered, url;
  };
  const Case cases[] = {{"ctrl+t", "Page A", FixtureURI("a.html")}, {"ctrl+b", "Page B?", FixtureURI("b.html")}};
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(cases[i].key);
    BoxAnswer a("InputBox", std::string("by key ") + cases[i].key);
    ASSERT_TRUE(zlv_test::Xdo({"key", "--clearmodifiers", cases[i].key}));
    EXPECT_TRUE(WaitUntil([&] { return f.Controls(Pane::Top).fav[i]->Caption() != "(none)"; }));
    EXPECT_EQ(a.offered, cases[i].offered);
    EXPECT_EQ(f.Favorites[i].URL, cases[i].url);
    EXPECT_EQ(f.Controls(Pane::Bottom).fav[i]->Caption(), std::string("by key ") + cases[i].key);
    // The focus goes back to the page for the next key.
    zlv_test::Xdo({"mousemove", "--window", xid, "300", "100", "click", "1"});
    WaitUntil([&] { return gtk_widget_has_focus(GTK_WIDGET(f.WB1.view())); }, 3);
  }
}

ZLV_GUI_TEST_MAIN()
