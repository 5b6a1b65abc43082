// Favorites in and out on the real main window: bookmarks from another browser's file
// go into the free slots only, as many as the user picks and there is room for; what
// nothing should change stays byte for byte; the favorites go out as a file that reads back.
#include <glibmm/main.h>

#include <string>

#include "favorites/frm_import_favorites.h"
#include "mainwindow/frm_main.h"
#include "settings/bookmarks_file.h"
#include "settings/module1.h"
#include "support/gui_test.h"
#include "support/loaded_main_window.h"

using namespace zlv;
using zlv_test::ReadFile;
using zlv_test::WaitUntil;

namespace {

const std::string kBookmarks = std::string(ZLV_FIXTURES) + "/bookmarks/exported.html";

// Eight favorites taken, two free.
std::string EightTaken() {
  std::string s = "[Favorites]\n";
  for (int k = 1; k <= 8; ++k)
    s += "fav" + std::to_string(k) + "=https://kept" + std::to_string(k) + ".example/\nfav" + std::to_string(k) +
         "text=Kept " + std::to_string(k) + "\n";
  return s;
}

class ImportFavorites : public zlv_test::LoadedMainWindowTest {
 protected:
  frmImportFavorites& Window(frmMain& f) { return *dynamic_cast<frmImportFavorites*>(f.importFavoritesWindow.get()); }
};

}  // namespace

TEST_F(ImportFavorites, BookmarksGoIntoTheFreeSlotsOnlyAndNoMoreThanFit) {
  frmMain& f = Start(EightTaken());
  const std::string before = ReadFile(ConfigPath());
  ASSERT_TRUE(f.ImportFavoritesFrom(kBookmarks));
  frmImportFavorites& w = Window(f);
  ASSERT_EQ(w.Choices().size(), 12u) << "every web bookmark, no bookmarklet, data: or ftp: address";
  EXPECT_FALSE(w.cmdImport.get_sensitive()) << "nothing chosen yet";

  // Three chosen for two free slots: refused, and said.
  for (int i : {0, 1, 2}) w.Choices()[i]->set_active(true);
  EXPECT_FALSE(w.cmdImport.get_sensitive());
  EXPECT_NE(w.Said().find("at most 2"), std::string::npos) << w.Said();
  w.Choices()[0]->set_active(false);
  ASSERT_TRUE(w.cmdImport.get_sensitive());
  w.cmdImport.activate();
  ASSERT_TRUE(WaitUntil([&] { return !w.get_visible(); }, 5));

  EXPECT_EQ(f.Favorites[8].URL, "https://lwn.net/");
  EXPECT_EQ(f.Favorites[8].Description, std::string("LWN.net"));
  EXPECT_EQ(f.Favorites[9].URL, "https://news.example/caf%C3%A9?x=1&y=2");
  for (int k = 0; k < 8; ++k) EXPECT_EQ(f.Favorites[k].URL, "https://kept" + std::to_string(k + 1) + ".example/");
  // Kept at once, the eight taken ones as they were.
  const std::string after = ReadFile(ConfigPath());
  EXPECT_NE(after.find("fav9=https://lwn.net/"), std::string::npos) << after;
  EXPECT_EQ(after.substr(0, after.find("fav9=")), before.substr(0, before.find("fav9="))) << after;

  // Full now: another import offers nothing to take.
  ASSERT_TRUE(f.ImportFavoritesFrom(kBookmarks));
  EXPECT_NE(Window(f).Said().find("full"), std::string::npos);
  Window(f).Choices()[5]->set_active(true);
  EXPECT_FALSE(Window(f).cmdImport.get_sensitive());
}

TEST_F(ImportFavorites, CancelAndAFileWithoutBookmarksChangeNothing) {
  frmMain& f = Start(EightTaken());
  const std::string before = ReadFile(ConfigPath());
  ASSERT_TRUE(f.ImportFavoritesFrom(kBookmarks));
  Window(f).Choices()[3]->set_active(true);
  Window(f).cmdCancel.activate();
  ASSERT_TRUE(WaitUntil([&] { return !Window(f).get_visible(); }, 5));
  EXPECT_EQ(ReadFile(ConfigPath()), before);
  EXPECT_EQ(f.Favorites[8].URL, "");

  const std::string empty = zlv_test::MakeTempFolder("bookmarks") + "/none.html";
  zlv_test::WriteFile(empty, "<html><body>No bookmarks here</body></html>");
  // Said in a message box, which the test closes.
  bool said = false;
  auto answer = Glib::signal_timeout().connect(
      [&] {
        Gtk::Window* box = zlv_test::ShownWindowNamed("MsgBox");
        if (!box) return true;
        said = true;
        box->set_visible(false);
        return false;
      },
      100);
  EXPECT_FALSE(f.ImportFavoritesFrom(empty));
  answer.disconnect();
  EXPECT_TRUE(said);
  EXPECT_EQ(ReadFile(ConfigPath()), before);
}

TEST_F(ImportFavorites, ExportedFavoritesReadBackAsTheyAre) {
  frmMain& f = Start(EightTaken());
  const std::string file = zlv_test::MakeTempFolder("export") + "/favorites.html";
  ASSERT_TRUE(f.ExportFavoritesTo(file));
  const std::vector<Bookmark> read = ReadBookmarksHtml(ReadFile(file));
  ASSERT_EQ(read.size(), 8u);
  for (int k = 0; k < 8; ++k) {
    EXPECT_EQ(read[k].url, f.Favorites[k].URL);
    EXPECT_EQ(read[k].title, *f.Favorites[k].Description);
  }
}

ZLV_GUI_TEST_MAIN()
