// The Organize Favorites window on the real main window: each change is in config.ini
// at once, in the close's keys and form, and in both panes' menus; a slot opens in
// either pane.
#include <signal.h>

#include <memory>

#include "favorites/frm_organize_favorites.h"
#include "mainwindow/frm_main.h"
#include "platform/program_folder.h"
#include "settings/favorites_rules.h"
#include "settings/module1.h"
#include "support/gui_test.h"
#include "support/loaded_main_window.h"
#include "support/program_copy.h"

using namespace zlv;
using zlv_test::FixtureURI;
using zlv_test::ReadFile;
using zlv_test::WaitUntil;

namespace {

std::string Page(const std::string& page, int n) { return FixtureURI(page) + "?" + std::to_string(n); }

// One slot of the [Favorites] section as a save writes it.
std::string Slot(int k, const std::string& url, const std::string& text) {
  const std::string key = "fav" + std::to_string(k);
  return key + "=" + url + "\n" + key + "text=" + text + "\n";
}

// The whole file: the given slots (1-based) taken, every other one free.
std::string Section(const std::vector<std::pair<std::string, std::string>>& slots) {
  std::string s = "[Favorites]\n";
  for (int k = 1; k <= kFavoriteCount; ++k) {
    const auto& slot = k <= static_cast<int>(slots.size()) ? slots[k - 1] : std::pair<std::string, std::string>{};
    s += Slot(k, slot.first, slot.second);
  }
  return s;
}

// A button's click, as a press and release give it (activate() would click only after a delay).
void Click(Gtk::Button& b) {
  ASSERT_TRUE(b.get_sensitive());
  g_signal_emit_by_name(b.gobj(), "clicked");
}

std::vector<std::string> Captions(frmMain& f, Pane p) {
  std::vector<std::string> out;
  for (MenuItem* m : f.Controls(p).fav) out.push_back(m->Caption());
  return out;
}

class OrganizeFavoritesTest : public zlv_test::LoadedMainWindowTest {
 protected:
  frmOrganizeFavorites& Organize(frmMain& f) {
    f.mnuOrganizeFavorites->Activate();
    EXPECT_TRUE(f.organizeFavoritesWindow);
    frmOrganizeFavorites& w = *f.organizeFavoritesWindow;
    EXPECT_TRUE(WaitUntil([&] { return w.get_mapped(); }));
    return w;
  }
  void ExpectEverywhere(frmMain& f, const std::vector<std::pair<std::string, std::string>>& slots,
                        const std::vector<std::string>& captions) {
    EXPECT_EQ(ReadFile(ConfigPath()), Section(slots)) << "in the file at once";
    EXPECT_EQ(Captions(f, Pane::Top), captions);
    EXPECT_EQ(Captions(f, Pane::Bottom), captions);
  }
};

}  // namespace

TEST_F(OrganizeFavoritesTest, RenameRemoveAndMoveAreInTheFileAndBothMenusAtOnce) {
  frmMain& f = Start("[Favorites]\n" + Slot(1, Page("a.html", 1), "Fav 1") + Slot(2, Page("a.html", 2), "Fav 2") +
                     Slot(3, Page("a.html", 3), "Fav 3"));
  frmOrganizeFavorites& w = Organize(f);
  EXPECT_EQ(std::string(w.get_title()), "Organize Favorites");
  EXPECT_EQ(w.get_transient_for(), &f);
  const std::string none = "(none)";

  // Rename and readdress slot 2, with the characters the file must keep.
  w.Choose(1);
  EXPECT_EQ(std::string(w.txtDescription.get_text()), "Fav 2");
  EXPECT_EQ(std::string(w.txtAddress.get_text()), Page("a.html", 2));
  w.txtDescription.set_text("Second = renamed; \u00e9");
  w.txtAddress.set_text(Page("b.html", 2));
  Click(w.cmdChange);
  ExpectEverywhere(f, {{Page("a.html", 1), "Fav 1"}, {Page("b.html", 2), "Second = renamed; \u00e9"}, {Page("a.html", 3), "Fav 3"}},
                   {"Fav 1", "Second = renamed; \u00e9", "Fav 3", none, none, none, none, none, none, none});

  // An address too short to be a page changes nothing.
  w.txtAddress.set_text("ab");
  w.txtDescription.set_text("lost");
  Click(w.cmdChange);
  EXPECT_EQ(f.Favorites[1].URL, Page("b.html", 2));
  EXPECT_EQ(ReadFile(ConfigPath()), Section({{Page("a.html", 1), "Fav 1"}, {Page("b.html", 2), "Second = renamed; \u00e9"}, {Page("a.html", 3), "Fav 3"}}));

  // Removing frees slot 1 in the file's free form; a later add may fill it.
  w.Choose(0);
  Click(w.cmdRemove);
  EXPECT_FALSE(w.cmdOpenTop.get_sensitive()) << "a free slot opens nothing";
  ExpectEverywhere(f, {{"", ""}, {Page("b.html", 2), "Second = renamed; \u00e9"}, {Page("a.html", 3), "Fav 3"}},
                   {none, "Second = renamed; \u00e9", "Fav 3", none, none, none, none, none, none, none});

  // Slot 3 up, then the renamed one (now in slot 3) down past a free slot.
  w.Choose(2);
  Click(w.cmdUp);
  EXPECT_EQ(w.Chosen(), 1) << "the moved favorite stays chosen";
  ExpectEverywhere(f, {{"", ""}, {Page("a.html", 3), "Fav 3"}, {Page("b.html", 2), "Second = renamed; \u00e9"}},
                   {none, "Fav 3", "Second = renamed; \u00e9", none, none, none, none, none, none, none});
  w.Choose(2);
  Click(w.cmdDown);
  ExpectEverywhere(f, {{"", ""}, {Page("a.html", 3), "Fav 3"}, {"", ""}, {Page("b.html", 2), "Second = renamed; \u00e9"}},
                   {none, "Fav 3", none, "Second = renamed; \u00e9", none, none, none, none, none, none});
  w.Choose(0);
  EXPECT_FALSE(w.cmdUp.get_sensitive());
  w.Choose(kFavoriteCount - 1);
  EXPECT_FALSE(w.cmdDown.get_sensitive());

  // The menus open what the window shows; the next add goes to the freed slot 1.
  f.Controls(Pane::Top).fav[3]->Activate();
  EXPECT_TRUE(WaitUntil([&] { return f.WB1.LocationURL() == Page("b.html", 2); }));
  EXPECT_EQ(FirstFreeSlot(f.Favorites), std::optional<int>(1));

  // A restart finds the same.
  frmMain& g = Start(std::nullopt);
  EXPECT_EQ(Captions(g, Pane::Bottom),
            (std::vector<std::string>{none, "Fav 3", none, "Second = renamed; \u00e9", none, none, none, none, none, none}));
}

TEST_F(OrganizeFavoritesTest, ASlotOpensInEitherPane) {
  frmMain& f = Start("[Favorites]\n" + Slot(1, Page("a.html", 1), "Fav 1") + Slot(2, Page("b.html", 2), "Fav 2"));
  frmOrganizeFavorites& w = Organize(f);
  w.Choose(1);
  Click(w.cmdOpenBottom);
  EXPECT_TRUE(WaitUntil([&] { return f.WB2.LocationURL() == Page("b.html", 2); }));
  EXPECT_EQ(f.WB1.LocationName(), "Zelvane Start Page") << "the top pane is left alone";
  w.Choose(0);
  Click(w.cmdOpenTop);
  EXPECT_TRUE(WaitUntil([&] { return f.WB1.LocationURL() == Page("a.html", 1); }));
  EXPECT_EQ(f.WB2.LocationURL(), Page("b.html", 2));
}

// A taken favorite whose description is cleared stays taken for the rest of the run, as
// an add with no description is: it keeps its place, its address and its entries open it.
TEST_F(OrganizeFavoritesTest, ClearingADescriptionKeepsTheSlotTakenAndOpenable) {
  frmMain& f = Start("[Favorites]\n" + Slot(1, Page("a.html", 1), "Fav 1") + Slot(2, Page("b.html", 2), "Fav 2"));
  frmOrganizeFavorites& w = Organize(f);
  w.Choose(1);
  w.txtDescription.set_text("");
  Click(w.cmdChange);
  EXPECT_TRUE(f.Favorites[1].Taken);
  EXPECT_EQ(f.Favorites[1].URL, Page("b.html", 2));
  EXPECT_EQ(FirstFreeSlot(f.Favorites), std::optional<int>(3)) << "an add passes the slot by";
  ExpectEverywhere(f, {{Page("a.html", 1), "Fav 1"}, {Page("b.html", 2), ""}},
                   {"Fav 1", "", "(none)", "(none)", "(none)", "(none)", "(none)", "(none)", "(none)", "(none)"});
  EXPECT_EQ(w.Chosen(), 1);
  EXPECT_TRUE(w.cmdOpenTop.get_sensitive());
  Click(w.cmdOpenTop);
  EXPECT_TRUE(WaitUntil([&] { return f.WB1.LocationURL() == Page("b.html", 2); }));
  f.Controls(Pane::Bottom).fav[1]->Activate();
  EXPECT_TRUE(WaitUntil([&] { return f.WB2.LocationURL() == Page("b.html", 2); }));
}

namespace {

// Keys for the other copy's window on its display, once that window has the keyboard.
void KeysTo(const std::string& display, const std::string& window, const std::vector<std::string>& keys) {
  ASSERT_TRUE(zlv_test::XdoOn(display, {"windowactivate", "--sync", window}));
  for (const std::string& k : keys) ASSERT_TRUE(zlv_test::XdoOn(display, {"key", "--clearmodifiers", k}));
}

// The other copy's Organize Favorites window, opened from its menu bar by keys.
std::string OrganizeIn(const std::string& display, zlv_test::ProgramCopy& copy, const std::string& window) {
  std::string found;
  EXPECT_TRUE(WaitUntil([&] {
    KeysTo(display, window, {"alt+a", "o"});
    return WaitUntil([&] {
      std::string out;
      if (!zlv_test::XdoOn(display, {"search", "--all", "--onlyvisible", "--pid", std::to_string(copy.pid()),
                                     "--name", "^Organize Favorites$"}, &out) || out.empty())
        return false;
      found = out.substr(0, out.find('\n'));
      return true;
    }, 2);
  }, 30)) << "no Organize Favorites window";
  return found;
}

}  // namespace

// Two copies at once: one moves a favorite from slot 1 to slot 9 while the other renames
// it where it was. Whichever does it first, the file and both copies' menus end with one
// favorite, in slot 9, with the new name, and neither close brings a second back.
TEST_F(OrganizeFavoritesTest, AMoveInOneCopyAndARenameInTheOtherGiveOneFavorite) {
  zlv_test::FramedDisplay x;
  if (!x.ready()) GTEST_SKIP() << "needs Xvfb and openbox (Debian package openbox)";
  const std::string saved = ProgramFolder();
  const std::string url = Page("a.html", 1);
  for (const bool renamedFirst : {true, false}) {
    SCOPED_TRACE(renamedFirst ? "renamed, then moved" : "moved, then renamed");
    const std::string folder = zlv_test::ProgramFolderWith("[Favorites]\n" + Slot(1, url, "Old name"));
    OverrideProgramFolder(folder);  // this window and the other copy share config.ini
    frmMain& f = Start(std::nullopt);
    zlv_test::ProgramCopy other(folder, x.name());
    const std::string otherWindow = other.Window();
    ASSERT_FALSE(otherWindow.empty());
    auto renameInOther = [&] {
      // Its window opens on slot 1; the description field, then Enter changes the slot.
      const std::string organize = OrganizeIn(x.name(), other, otherWindow);
      ASSERT_FALSE(organize.empty());
      KeysTo(x.name(), organize, {"alt+e", "ctrl+a"});
      ASSERT_TRUE(zlv_test::XdoOn(x.name(), {"type", "--delay", "20", "New name"}));
      KeysTo(x.name(), organize, {"Return"});
    };
    auto moveHere = [&] {
      frmOrganizeFavorites& w = Organize(f);
      w.Choose(0);
      for (int k = 1; k < 9; ++k) Click(w.cmdDown);
      EXPECT_EQ(w.Chosen(), 8);
    };
    if (renamedFirst) {
      renameInOther();
      ASSERT_TRUE(WaitUntil([&] { return ReadFile(ConfigPath()).find("fav1text=New name") != std::string::npos; }, 30));
      moveHere();
    } else {
      moveHere();
      renameInOther();
    }
    const std::string one = Section({{}, {}, {}, {}, {}, {}, {}, {}, {url, "New name"}});
    EXPECT_TRUE(WaitUntil([&] { return ReadFile(ConfigPath()) == one; }, 30)) << ReadFile(ConfigPath());
    if (renamedFirst) {
      EXPECT_EQ(Captions(f, Pane::Top)[8], "New name");
      EXPECT_EQ(Captions(f, Pane::Top)[0], "(none)");
    }
    Stop();
    other.Signal(SIGTERM);
    EXPECT_EQ(other.Wait(), 0);
    const std::string file = ReadFile(ConfigPath());
    EXPECT_EQ(file.substr(0, file.find("[Options]")), one) << file;
    OverrideProgramFolder(saved);
  }
}

ZLV_GUI_TEST_MAIN()
