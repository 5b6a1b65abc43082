/*
 * Checks how a download gets its name and its folder. A name from the server is first reduced to
 * one plain file name of limited length, and a number goes into it when that name is taken.
 * Another check tells from the extension whether opening the file would run it, and the folder
 * falls back to one inside the home folder. The tests pass strings straight to these functions and
 * share no state, so they can run in any order.
 */
#include "downloads/download_names.h"
#include "options/engine_options.h"

#include <gtest/gtest.h>

#include <string>

namespace zlv {
namespace {

TEST(DownloadNames, ServerNamesCannotLeaveTheFolderOrHide) {
  // The order of the steps shows in some rows. "  spaced .txt. " first loses its outer blanks and
  // dots, then the blank before the extension becomes an underscore: "spaced_.txt". ". -x.sh"
  // loses its dot and blank before the dash is looked at, or the result would still begin with a
  // dash. A run of blanks or dots before the extension gives a single underscore.
  const std::pair<std::string, std::string> cases[] = {
      {"report.pdf", "report.pdf"},
      {"../../x", "x"},
      {"..\\..\\boot.ini", "boot.ini"},
      {"/etc/passwd", "passwd"},
      {".bashrc", "bashrc"},
      {"...", "download"},
      {"..", "download"},
      {"", "download"},
      {"dir/", "download"},
      {"  spaced .txt. ", "spaced_.txt"},
      // What comes before the last extension cannot pass for the real one.
      {"invoice.pdf .desktop", "invoice.pdf_.desktop"},
      {"invoice.pdf   .sh", "invoice.pdf_.sh"},
      {"invoice.pdf..desktop", "invoice.pdf_.desktop"},
      {"invoice.pdf. .desktop", "invoice.pdf_.desktop"},
      {"my report.pdf", "my report.pdf"},
      {"a\nb\tc\x7f.txt", "abc.txt"},
      {"bad\xff\xfe.txt", "bad\xef\xbf\xbd\xef\xbf\xbd.txt"},  // made valid UTF-8
      {"na\xc3\xafve.txt", "na\xc3\xafve.txt"},
      // No name can be taken for a command's option.
      {"-rf", "_rf"},
      {"--help.txt", "_-help.txt"},
      {"-", "_"},
      {". -x.sh", "_x.sh"},
      {"a-b.txt", "a-b.txt"},
  };
  for (const auto& [server, safe] : cases) EXPECT_EQ(SafeFileName(server), safe) << "[" << server << "]";
}

TEST(DownloadNames, NamesTheDesktopWouldRunAreKnown) {
  // Letter case does not matter, and the last extension decides even when another stands before
  // it, as in the form SafeFileName gives.
  for (const char* name : {"setup.desktop", "x.sh", "GAME.AppImage", "tool.exe", "a.pdf_.desktop", "run.PY"})
    EXPECT_TRUE(RunsWhenOpened(name)) << name;
  // A known word counts only as the last extension: "desktop" has no dot before it, and in
  // "notes.sh.txt" the last one is txt.
  for (const char* name : {"report.pdf", "photo.jpg", "archive.tar.gz", "README", "desktop", "notes.sh.txt", "x."})
    EXPECT_FALSE(RunsWhenOpened(name)) << name;
}

TEST(DownloadNames, LongNamesAreCutWithTheirExtensionKept) {
  // With its extension the name is 307 bytes, over the limit of 200. The stem has to give way, and
  // .tar.gz is kept as one extension of 7 bytes.
  const std::string stem(300, 'a');
  const std::string cut = SafeFileName(stem + ".tar.gz");
  EXPECT_LE(cut.size(), 200u);
  EXPECT_EQ(cut.substr(cut.size() - 7), ".tar.gz");
  // A cut never splits a character.
  std::string wide;
  // 150 two-byte characters make 300 bytes. An odd length after the cut would mean that half a
  // character was left at the end.
  for (int i = 0; i < 150; ++i) wide += "\xc3\xa9";
  const std::string cutWide = SafeFileName(wide);
  EXPECT_LE(cutWide.size(), 200u);
  EXPECT_EQ(cutWide.size() % 2, 0u);
}

TEST(DownloadNames, TakenNamesGetANumberBeforeTheExtension) {
  // The number 0 leaves the name alone, so a caller can count up from 0. The number goes before
  // the last extension, except that .tar.gz stays together: "a.b (1).c" but "archive (2).tar.gz".
  const struct {
    const char* name;
    int n;
    const char* numbered;
  } cases[] = {
      {"report.pdf", 0, "report.pdf"},   {"report.pdf", 1, "report (1).pdf"},
      {"report.pdf", 12, "report (12).pdf"}, {"archive.tar.gz", 2, "archive (2).tar.gz"},
      {"README", 1, "README (1)"},        {"a.b.c", 1, "a.b (1).c"},
      {"download", 3, "download (3)"},
  };
  for (const auto& c : cases) EXPECT_EQ(NumberedName(c.name, c.n), c.numbered);
}

TEST(DownloadNames, FolderIsTheConfiguredOneElseDownloadsInHome) {
  // The home folder itself is not accepted, with or without a final slash, and gives Downloads
  // inside it, just as an empty setting does.
  EXPECT_EQ(ChooseDownloadFolder("/home/u/Fetched", "/home/u"), "/home/u/Fetched");
  EXPECT_EQ(ChooseDownloadFolder("", "/home/u"), "/home/u/Downloads");
  EXPECT_EQ(ChooseDownloadFolder("/home/u", "/home/u"), "/home/u/Downloads");
  EXPECT_EQ(ChooseDownloadFolder("/home/u/", "/home/u"), "/home/u/Downloads");
}

}  // namespace
}  // namespace zlv
