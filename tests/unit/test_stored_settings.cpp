// The program's 27 keys: how start-up reads them and how a close writes them.
#include "settings/stored_settings.h"

#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <glib.h>
#include <glib/gstdio.h>
#include <gtest/gtest.h>

#include "settings/ini_file.h"
#include "support/file_text.h"
#include "support/temp_dir.h"

namespace zlv {
namespace {

using zlv_test::IniFixture;
using zlv_test::ReadText;
using zlv_test::TempDir;

// The path is captured by value, so the reader stays valid after the caller's string is gone.
IniReader FileReader(const std::string& path) {
  return [path](std::string_view s, std::string_view k) { return IniRead(path, s, k); };
}
// A failed ASSERT leaves only this lambda, not the test that called it: the failure is recorded
// and the remaining writes still run.
IniWriter FileWriter(const std::string& path) {
  return [path](std::string_view s, std::string_view k, const std::optional<std::string>& v) {
    ASSERT_TRUE(IniWrite(path, s, k, v));
  };
}

using Call = std::tuple<std::string, std::string, std::optional<std::string>>;
// Stands in for a file and keeps the calls in order. The key and section are copied into strings,
// because a view may point into a temporary that is gone after the call. The writer holds a
// pointer to this object, so the Recorder must outlive it and must not be moved meanwhile.
struct Recorder {
  std::vector<Call> calls;
  IniWriter writer() {
    return [this](std::string_view s, std::string_view k, const std::optional<std::string>& v) {
      calls.emplace_back(std::string(s), std::string(k), v);
    };
  }
};

// Value initialization gives each slot an empty URL and a description that is present but empty,
// which is not the same as nullopt: the first is written, the second removes the key.
std::array<FavoriteSlot, kFavoriteCount> EmptySlots() { return {}; }

// What a save with these values must write, in this order.
void SaveAll(const std::array<FavoriteSlot, kFavoriteCount>& slots, const WindowGeometry& window, float topBar,
             bool popUps, bool navButtons, const IniWriter& write) {
  WriteFavorites(slots, write);
  WriteSize(window, topBar, write);
  WriteOptions(popUps, navButtons, write);
}

// ---- Reading ----------------------------------------------------------------------------

TEST(ReadStoredSettings, ReadsAndConvertsEveryKey) {
  // Arrays count from 0 and keys from 1, so favURL[9] comes from the key fav10.
  const StoredSettings s = ReadStoredSettings(FileReader(IniFixture("full.ini")));
  EXPECT_EQ(s.topBar, 3240.0f);
  EXPECT_EQ(s.top, -735.5f);
  EXPECT_EQ(s.left, 165.0f);
  EXPECT_EQ(s.width, 10560.0);
  EXPECT_EQ(s.height, 1e39);  // read as a double, so beyond the range of a single
  EXPECT_EQ(s.disablePopUps, true);
  EXPECT_EQ(s.showNavButtons, false);
  EXPECT_EQ(s.favURL[0], "https://one.example/");
  EXPECT_EQ(s.favText[0], "One");
  EXPECT_EQ(s.favURL[1], "https://two.example/");
  EXPECT_EQ(s.favText[1], "");
  EXPECT_EQ(s.favURL[9], "https://ten.example/");
  EXPECT_EQ(s.favText[9], "Ten");
  for (int k = 2; k < 9; ++k) {
    EXPECT_EQ(s.favURL[k], "");
    EXPECT_EQ(s.favText[k], "");
  }
}

TEST(ReadStoredSettings, DamagedOrMissingValuesKeepTheirDefaults) {
  // A damaged file and a missing one must look the same to start-up: neither stops the read, and
  // no number or switch takes a value.
  for (const std::string& path : {IniFixture("damaged.ini"), std::string("/nonexistent/zlv/config.ini")}) {
    SCOPED_TRACE(path);
    const StoredSettings s = ReadStoredSettings(FileReader(path));
    EXPECT_FALSE(s.topBar || s.top || s.left || s.width || s.height);
    EXPECT_FALSE(s.disablePopUps || s.showNavButtons);
  }
  // Favourites are plain text with nothing to convert, so damage to the numbers does not cost the
  // user this entry.
  EXPECT_EQ(ReadStoredSettings(FileReader(IniFixture("damaged.ini"))).favText[0], "kept anyway");
}

TEST(ReadStoredSettings, AsksForExactlyTheProgramsKeys) {
  // Counts the questions instead of only collecting them, so a key read twice fails as surely as
  // one forgotten or added. Expected are 7 options and 2 keys for each of 10 favourites, 27 in
  // all.
  std::map<std::pair<std::string, std::string>, int> asked;
  ReadStoredSettings([&](std::string_view s, std::string_view k) {
    ++asked[{std::string(s), std::string(k)}];
    return std::string();
  });
  std::map<std::pair<std::string, std::string>, int> expected;
  for (const char* k : {"TopBar", "Top", "Left", "Width", "Height", "DisablePopUps", "ShowNavButtons"})
    expected[{"Options", k}] = 1;
  for (int k = 1; k <= 10; ++k) {
    expected[{"Favorites", "fav" + std::to_string(k)}] = 1;
    expected[{"Favorites", "fav" + std::to_string(k) + "text"}] = 1;
  }
  EXPECT_EQ(asked, expected);
}

// ---- The three save steps ---------------------------------------------------------------

TEST(WriteFavorites, TwentyWritesInSlotOrder) {
  auto slots = EmptySlots();
  slots[0] = {"https://a.example/", std::string("A")};
  slots[4] = {"https://e.example/", std::nullopt};  // description prompt cancelled
  Recorder r;
  WriteFavorites(slots, r.writer());
  // Must stop the test on a wrong count, as the loop below indexes the calls without a check.
  ASSERT_EQ(r.calls.size(), 20u);
  for (int k = 0; k < kFavoriteCount; ++k) {
    SCOPED_TRACE(k);
    // Slot k takes calls 2k and 2k + 1, address first. So slot 4's cancelled description is call
    // 9, and slot 1's empty one is call 3.
    const auto& [s1, k1, v1] = r.calls[2 * k];
    const auto& [s2, k2, v2] = r.calls[2 * k + 1];
    EXPECT_EQ(s1, "Favorites");
    EXPECT_EQ(s2, "Favorites");
    EXPECT_EQ(k1, "fav" + std::to_string(k + 1));
    EXPECT_EQ(k2, "fav" + std::to_string(k + 1) + "text");
    EXPECT_EQ(v1, slots[k].URL);
    EXPECT_EQ(v2, slots[k].Description);
  }
  EXPECT_EQ(std::get<2>(r.calls[1]), "A");
  EXPECT_EQ(std::get<2>(r.calls[9]), std::nullopt);
  EXPECT_EQ(std::get<2>(r.calls[3]), "");  // an empty description is written, not removed
}

TEST(WriteSize, WritesGeometryOnlyWhileNormal) {
  // An unknown coordinate is skipped and not sent as nullopt, so a position already in the file
  // survives. A window that is not normal writes only TopBar, which keeps the last normal size and
  // place for the next start.
  const struct {
    const char* what;
    WindowGeometry window;
    std::vector<std::pair<std::string, std::string>> expected;
  } cases[] = {
      {"normal, position known", {true, 10560, 8220, 735.0f, 165.0f},
       {{"Width", "10560"}, {"Height", "8220"}, {"Top", "735"}, {"Left", "165"}, {"TopBar", "2632.5"}}},
      {"normal, top unknown", {true, 9000.5f, 7000, std::nullopt, -120.0f},
       {{"Width", "9000.5"}, {"Height", "7000"}, {"Left", "-120"}, {"TopBar", "2632.5"}}},
      {"normal, position unknown", {true, 1, 2, std::nullopt, std::nullopt},
       {{"Width", "1"}, {"Height", "2"}, {"TopBar", "2632.5"}}},
      {"maximized or minimized", {false, 10560, 8220, 735.0f, 165.0f}, {{"TopBar", "2632.5"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Recorder r;
    WriteSize(c.window, 2632.5f, r.writer());
    std::vector<std::pair<std::string, std::string>> got;
    for (const auto& [s, k, v] : r.calls) {
      EXPECT_EQ(s, "Options");
      ASSERT_TRUE(v.has_value());
      got.emplace_back(k, *v);
    }
    EXPECT_EQ(got, c.expected);
  }
}

TEST(WriteOptions, TwoBooleansInOrder) {
  Recorder r;
  WriteOptions(true, false, r.writer());
  // The spelling with a capital is part of the file format checked here.
  const std::vector<Call> expected = {{"Options", "DisablePopUps", "True"}, {"Options", "ShowNavButtons", "False"}};
  EXPECT_EQ(r.calls, expected);
}

// ---- Whole saves on disk ----------------------------------------------------------------

// The file a first close writes, byte for byte.
TEST(Save, FirstCloseWritesTheExpectedFile) {
  TempDir dir;
  const std::string path = dir.file("config.ini");
  auto slots = EmptySlots();
  slots[0] = {"https://www.example.org/start.html", std::string("Example start page")};
  {
    // The lock lives only as long as this block, so it is let go before the file is compared.
    IniSaveLock lock(path);
    ASSERT_TRUE(lock.held());
    SaveAll(slots, {true, 10560, 8220, 735.0f, 165.0f}, 3240, false, true, FileWriter(path));
  }
  EXPECT_EQ(ReadText(path), ReadText(IniFixture("first_close.ini")));
}

// A hand-edited file (CRLF, comments, odd spacing, letter case, unknown keys and
// sections, junk) keeps everything the program does not write, byte for byte.
TEST(Save, OverAHandEditedFileKeepsWhatItDoesNotWrite) {
  TempDir dir;
  const std::string path = dir.file("config.ini");
  // A length of -1 tells GLib to take the text up to its terminating zero.
  ASSERT_TRUE(g_file_set_contents(path.c_str(), ReadText(IniFixture("hand_edited.ini")).c_str(), -1, nullptr));
  auto slots = EmptySlots();
  slots[0] = {"https://new.example.org/", std::string("Nouvelle page \xE2\x80\x93 \xC3\xA9t\xC3\xA9")};
  slots[2] = {"https://third.example.com/", std::nullopt};
  SaveAll(slots, {true, 10560, 8220, 735.0f, 165.0f}, 3240, true, false, FileWriter(path));
  EXPECT_EQ(ReadText(path), ReadText(IniFixture("hand_edited_saved.ini")));
  // The same key name in another section must not be touched: the save wrote fav1 under Favorites
  // only.
  EXPECT_EQ(IniRead(path, "Extra", "fav1"), "not a favourite");
  EXPECT_EQ(IniRead(path, "Favorites", "fav3text"), "");
}

// A close writes its keys through one batch: the file ends exactly as key-by-key writes
// would leave it, and nothing reaches the disk before the end.
TEST(Save, ABatchLeavesTheSameFileAsSingleWrites) {
  for (const char* start : {"", "hand_edited.ini", "windows1252.ini"}) {
    SCOPED_TRACE(start);
    TempDir dir;
    const std::string single = dir.file("single.ini"), batched = dir.file("batched.ini");
    const std::string text = *start ? ReadText(IniFixture(start)) : "";
    if (*start) {
      ASSERT_TRUE(g_file_set_contents(single.c_str(), text.data(), static_cast<gssize>(text.size()), nullptr));
      ASSERT_TRUE(g_file_set_contents(batched.c_str(), text.data(), static_cast<gssize>(text.size()), nullptr));
    }
    auto slots = EmptySlots();
    slots[0] = {"https://www.example.org/start.html", std::string("Example \xC3\xA9")};
    slots[3] = {"https://cancelled.example/", std::nullopt};
    const WindowGeometry window{true, 10560, 8220, 735.0f, 165.0f};
    SaveAll(slots, window, 3240, false, true, FileWriter(single));
    {
      IniWriteBatch batch(batched);
      SaveAll(slots, window, 3240, false, true, batch.Writer());
      // Reads inside the batch see its writes; the disk does not, yet.
      EXPECT_EQ(batch.Read("Favorites", "fav1"), "https://www.example.org/start.html");
      EXPECT_EQ(ReadText(batched), *start ? text : ReadText(dir.file("never-written")));
      EXPECT_TRUE(batch.Commit());
    }
    EXPECT_EQ(ReadText(batched), ReadText(single));
  }
}

// A file that is there but cannot be read is never replaced, batch or not; the save
// then reports that it failed, naming the file.
TEST(Save, ABatchNeverReplacesAFileItCouldNotRead) {
  TempDir dir;
  const std::string path = dir.file("config.ini");
  ASSERT_EQ(g_mkdir(path.c_str(), 0700), 0);  // a folder where the file should be
  IniWriteBatch batch(path);
  EXPECT_FALSE(batch.Write("Options", "TopBar", std::string("3240")));
  std::string why;
  EXPECT_FALSE(batch.Commit(&why));
  EXPECT_NE(why.find(path), std::string::npos) << why;
  EXPECT_TRUE(g_file_test(path.c_str(), G_FILE_TEST_IS_DIR));
}

TEST(Save, WhatIsSavedIsWhatStartUpReads) {
  TempDir dir;
  const std::string path = dir.file("config.ini");
  auto slots = EmptySlots();
  for (int k = 0; k < kFavoriteCount; ++k)
    slots[k] = {"https://site" + std::to_string(k) + ".example/", "Site \xC3\xA9 " + std::to_string(k)};
  // Two odd slots among ordinary ones. Slot 6 has no description, so fav7text must be absent from
  // the file and read back as empty. Slot 7 has a long address and a line break, which would split
  // an INI entry in two: CR and LF each become a space, hence the two spaces expected below.
  slots[6].Description = std::nullopt;
  slots[7] = {std::string(300, 'u'), std::string("line\r\nbreak")};
  SaveAll(slots, {true, 10560.5f, 8220, -735.0f, 165.0f}, 2632.5f, true, false, FileWriter(path));

  const StoredSettings s = ReadStoredSettings(FileReader(path));
  // The halves used here are exact in binary, so the trip through text can be compared without
  // tolerance.
  EXPECT_EQ(s.width, 10560.5);
  EXPECT_EQ(s.height, 8220.0);
  EXPECT_EQ(s.top, -735.0f);
  EXPECT_EQ(s.left, 165.0f);
  EXPECT_EQ(s.topBar, 2632.5f);
  EXPECT_EQ(s.disablePopUps, true);
  EXPECT_EQ(s.showNavButtons, false);
  for (int k = 0; k < kFavoriteCount; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(s.favURL[k], slots[k].URL);
    if (k == 6)
      EXPECT_EQ(s.favText[k], "");
    else if (k == 7)
      EXPECT_EQ(s.favText[k], "line  break");
    else
      EXPECT_EQ(s.favText[k], *slots[k].Description);
  }
  // Reading gives an empty text for a missing key and for an empty one, so only the raw file can
  // show that the key was not written.
  EXPECT_EQ(ReadText(path).find("fav7text"), std::string::npos);
}

}  // namespace
}  // namespace zlv
