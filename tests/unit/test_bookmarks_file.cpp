// Bookmarks files as browsers export them: read in, and the favorites written out.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "settings/bookmarks_file.h"
#include "settings/favorites_rules.h"

namespace zlv {
namespace {

// Reads a fixture as raw bytes, so its line ends and UTF-8 reach the reader unchanged. A fixture
// that cannot be opened gives an empty string, and the comparison with the wanted list then fails
// without a word about the file.
std::string Fixture(const std::string& name) {
  std::ifstream in(std::string(ZLV_FIXTURES) + "/bookmarks/" + name, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(BookmarksFile, ReadsEveryWebBookmarkInItsFoldersAndRefusesTheRest) {
  const std::vector<Bookmark> read = ReadBookmarksHtml(Fixture("exported.html"));
  // The comparison covers order as well as content, so the rows stand in the order the reader
  // returns them. The third field is the folder path, outermost folder first and joined with " /
  // ", and it is empty for a bookmark outside a folder.
  const std::vector<Bookmark> wanted = {
      {"Debian & friends", "https://www.debian.org/", "Bookmarks Toolbar"},
      {"LWN.net", "https://lwn.net/", "Bookmarks Toolbar / News"},
      {"Caf&eacute; \xC3\xA9 \xF0\x9F\x90\xA2 bold news", "https://news.example/caf%C3%A9?x=1&y=2",
       "Bookmarks Toolbar / News"},
      {"One", "http://one.example/", ""},
      {"Two", "http://two.example/", ""},
      {"Three", "http://three.example/", ""},
      {"Four", "http://four.example/", ""},
      {"Five", "http://five.example/", ""},
      {"Six", "http://six.example/", ""},
      {"Seven", "http://seven.example/", ""},
      {"Eight", "http://eight.example/", ""},
      {"file:///home/me/notes.html", "file:///home/me/notes.html", ""},
  };
  EXPECT_EQ(read, wanted);
}

TEST(BookmarksFile, DamagedOrHostileFilesGiveWhatCanBeRead) {
  // These rows compare counts, not contents. What decides is whether the link's opening tag is
  // complete: a link without its closing tag still counts as 1, while one whose opening tag lacks
  // the final bracket counts as 0.
  const struct {
    const char* what;
    std::string html;
    size_t count;
  } cases[] = {
      {"empty", "", 0},
      {"no bookmarks file at all", "just some text <b>and tags</b>", 0},
      {"a link cut short", "<DL><DT><A HREF=\"https://a.example/\">A", 1},
      {"a tag never closed", "<DL><DT><A HREF=\"https://a.example/\"", 0},
      {"folders never closed", "<DL><DT><H3>F</H3><DL><DT><H3>G</H3><DL><DT><A HREF=\"https://a.example/\">A</A>", 1},
      {"more closes than opens", "</DL></DL></DL><A HREF=\"https://a.example/\">A</A>", 1},
      {"an address with a line break in it", "<A HREF=\"https://a.example/\nb\">A</A>", 0},
      {"a huge address", "<A HREF=\"https://a.example/" + std::string(20000, 'x') + "\">A</A>", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ReadBookmarksHtml(c.html).size(), c.count);
  }
}

TEST(BookmarksFile, WrittenFavoritesReadBackAsThey) {
  FavoriteSlots slots;
  // Slots 0, 3 and 5 leave gaps, which the written list closes up: three bookmarks in slot order.
  // The first description needs escaping to survive the trip, and the slot without a description
  // comes back with its address as title.
  slots[0] = AddedSlot("https://www.debian.org/", std::string("Debian <stable> & \"testing\""));
  slots[3] = AddedSlot("http://127.0.0.1:8080/a?b=1&c=2", std::string("Local"));
  slots[5] = AddedSlot("https://no-description.example/", std::nullopt);
  const std::string html = WriteBookmarksHtml(slots);
  const std::vector<Bookmark> wanted = {
      {"Debian <stable> & \"testing\"", "https://www.debian.org/", ""},
      {"Local", "http://127.0.0.1:8080/a?b=1&c=2", ""},
      {"https://no-description.example/", "https://no-description.example/", ""},
  };
  EXPECT_EQ(ReadBookmarksHtml(html), wanted);
  EXPECT_EQ(ReadBookmarksHtml(WriteBookmarksHtml(FavoriteSlots{})), std::vector<Bookmark>{}) << "free slots stay out";
}

}  // namespace
}  // namespace zlv
