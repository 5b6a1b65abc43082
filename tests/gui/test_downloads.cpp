// Downloads against a loopback server: the user's files are never touched, server names
// cannot leave the download folder, and a download no one asked for asks first.
#include <glib/gstdio.h>

#include <set>

#include "downloads/downloads.h"
#include "downloads/downloads_window.h"
#include "support/browser_window.h"
#include "support/loopback_server.h"

using namespace zlv;
using zlv_test::BrowserWindow;
using zlv_test::FileExists;
using zlv_test::LoopbackServer;
using zlv_test::ReadFile;
using zlv_test::WaitUntil;

namespace {

// Has a loopback server offer files, makes the browser fetch them by address, by click or from
// within a page, and then watches the folder on disk. main creates this folder and enters it in
// the XDG user directories before a test runs. The tests share it and do not empty it, so each
// uses file names of its own or compares with a listing taken beforehand. PagePrompt is the
// question put before an unasked download; the other tests expect it to stay away or do without
// it.
std::string g_downloads;  // the download folder the program is given

// The attachment header makes the engine save the answer instead of showing it. The name goes
// between the quotes as it is, so it must not hold a quote itself.
zlv_test::Answer Attachment(const std::string& serverName, const std::string& body) {
  return {body, "application/octet-stream", {{"Content-Disposition", "attachment; filename=\"" + serverName + "\""}}};
}

// Compares the content too, since a file may be there under its name before all its bytes are.
bool WaitForFile(const std::string& path, const std::string& content) {
  return WaitUntil([&] { return FileExists(path) && ReadFile(path) == content; }, 15);
}

}  // namespace

TEST(Downloads, GoToTheDownloadFolderAndNeverOverAnExistingFile) {
  EXPECT_EQ(DownloadFolder(), g_downloads);
  LoopbackServer server;
  server.Serve("/report", Attachment("report.txt", "theirs, first"));
  server.Serve("/report-again", Attachment("report.txt", "theirs, second"));
  const std::string mine = g_downloads + "/report.txt";
  // The length is given because the text holds a NUL; without it the string would end after
  // "mine".
  const std::string bytes("mine\0with a NUL and\r\nlines", 26);
  zlv_test::WriteFile(mine, bytes);
  // A file named like the engine's part file of a free name is the user's as well.
  const std::string minePart = g_downloads + "/report (2).txt.wkdownload";
  zlv_test::WriteFile(minePart, "my part");
  BrowserWindow b;
  b.wb.Navigate(server.URI("/report"));  // typed: starts at once, no question
  ASSERT_TRUE(WaitForFile(g_downloads + "/report (1).txt", "theirs, first"));
  b.wb.Navigate(server.URI("/report-again"));
  // report.txt is the user's, (1) is the first download, and (2) is ruled out by the user's part
  // file, so the second download becomes (3).
  ASSERT_TRUE(WaitForFile(g_downloads + "/report (3).txt", "theirs, second"));
  EXPECT_EQ(ReadFile(mine), bytes);
  EXPECT_EQ(ReadFile(minePart), "my part");
  EXPECT_FALSE(FileExists(g_downloads + "/report (2).txt"));
  EXPECT_EQ(zlv_test::ShownWindowNamed("PagePrompt"), nullptr);
  // The Downloads window lists both, done, with their place.
  Gtk::Window* list = zlv_test::ShownWindowNamed("Downloads");
  ASSERT_NE(list, nullptr);
  auto done = [] {
    int n = 0;
    for (const auto& [download, row] : DownloadsWindow::Get().Rows()) {
      const std::string status = DownloadsWindow::Get().StatusOf(download);
      // Adds 1 for a row with either status: "theirs, first" is 13 bytes long and "theirs, second"
      // 14.
      n += status == "Done, 13 bytes, in " + g_downloads || status == "Done, 14 bytes, in " + g_downloads;
    }
    return n;
  };
  EXPECT_TRUE(WaitUntil([&] { return done() == 2; })) << done();
}

TEST(Downloads, ServerNamesStayInsideTheFolderWithASafeName) {
  LoopbackServer server;
  const std::string outside = zlv_test::MakeTempFolder("outside");
  // `saved` is the name expected on disk: leading folders go, so "../../x" becomes x; a leading
  // dot goes; a space becomes an underscore.
  const struct {
    const char* path;
    std::string serverName;
    const char* saved;
  } cases[] = {
      {"/up", "../../x", "x"},
      {"/dot", ".bashrc", "bashrc"},
      {"/abs", outside + "/abs.txt", "abs.txt"},
      {"/launcher", "invoice.pdf .desktop", "invoice.pdf_.desktop"},
  };
  BrowserWindow b;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.serverName);
    const std::string body = std::string("from ") + c.path;
    server.Serve(c.path, Attachment(c.serverName, body));
    // Files of earlier downloads are still in the folder, so only names that are not in this
    // listing count as new.
    const std::set<std::string> before = zlv_test::FileNames(g_downloads);
    b.wb.Navigate(server.URI(c.path));
    // Done once the engine's part file has become the download itself, in the name
    // reserved for it.
    std::set<std::string> added;
    EXPECT_TRUE(WaitUntil([&] {
      // Starts afresh on each poll. The set must then equal the one expected name, so a part file
      // still lying beside it keeps the wait going.
      added.clear();
      for (const std::string& n : zlv_test::FileNames(g_downloads))
        if (!before.count(n)) added.insert(n);
      return added == std::set<std::string>{c.saved} && ReadFile(g_downloads + "/" + c.saved) == body;
    }, 15)) << added.size() << " new names";
  }
  EXPECT_TRUE(zlv_test::FileNames(outside).empty());
  EXPECT_FALSE(FileExists(g_downloads + "/../x"));
  // The launcher is listed with the warning mark and cannot run.
  std::set<std::string> listed;
  for (const auto& [download, row] : DownloadsWindow::Get().Rows()) listed.insert(DownloadsWindow::Get().NameOf(download));
  EXPECT_TRUE(listed.count("\u26A0 invoice.pdf_.desktop")) << *listed.begin();
  EXPECT_TRUE(listed.count("abs.txt"));
  GStatBuf st;
  ASSERT_EQ(g_stat((g_downloads + "/invoice.pdf_.desktop").c_str(), &st), 0);
  // 0111 covers the execute bits of owner, group and others.
  EXPECT_EQ(st.st_mode & 0111, 0u);
}

TEST(Downloads, ADownloadThePageStartsByItselfAsksFirst) {
  LoopbackServer server;
  server.Serve("/hidden", Attachment("hidden.bin", "unasked"));
  server.Serve("/page", {"<!DOCTYPE html><title>Quiet page</title>"
                         "<iframe style=\"display:none\" src=\"/hidden\"></iframe>"});
  const std::string saved = g_downloads + "/hidden.bin";
  BrowserWindow b;
  // No comes first: the Yes round leaves hidden.bin behind, and the check that nothing is written
  // before the answer would then fail.
  for (const char* answer : {"PagePromptNo", "PagePromptYes"}) {
    SCOPED_TRACE(answer);
    b.wb.Navigate(server.URI("/page"));
    ASSERT_TRUE(WaitUntil([] { return zlv_test::ShownWindowNamed("PagePrompt") != nullptr; }));
    EXPECT_EQ(zlv_test::PromptText(), "127.0.0.1 wants to download hidden.bin");
    zlv_test::Pump(0.3);
    EXPECT_FALSE(FileExists(saved)) << "nothing is written before the answer";
    ASSERT_TRUE(zlv_test::PressPromptButton(answer));
    if (std::string(answer) == "PagePromptNo") {
      // Gives a download that goes on despite the No time to show itself.
      zlv_test::Pump(0.5);
      EXPECT_FALSE(FileExists(saved));
    } else {
      EXPECT_TRUE(WaitForFile(saved, "unasked"));
    }
  }
}

TEST(Downloads, ADownloadTheUserClickedStartsAtOnce) {
  LoopbackServer server;
  server.Serve("/clicked", Attachment("clicked.txt", "asked for"));
  // The link fills the whole height of the view, so the click below need not aim.
  server.Serve("/links", {"<!DOCTYPE html><title>Links</title><body style=margin:0>"
                          "<a href=\"/clicked\" style=\"display:block;height:100vh\">Get it</a>"});
  BrowserWindow b;
  b.wb.Navigate(server.URI("/links"));
  ASSERT_TRUE(b.WaitForTitle("Links"));
  ASSERT_TRUE(b.Click());
  EXPECT_TRUE(WaitForFile(g_downloads + "/clicked.txt", "asked for"));
  EXPECT_EQ(zlv_test::ShownWindowNamed("PagePrompt"), nullptr);
}

int main(int argc, char** argv) {
  zlv_test::InitGuiTests(argc, argv);
  // The tests' own download folder, as a user's XDG settings name it.
  g_downloads = zlv_test::MakeTempFolder("Downloads");
  // Must be written before the first test asks for the folder, as GLib keeps the user directories
  // once it has read them. XDG_CONFIG_HOME has to be set by now: a std::string cannot be made from
  // null.
  zlv_test::WriteFile(std::string(g_getenv("XDG_CONFIG_HOME")) + "/user-dirs.dirs",
                      "XDG_DOWNLOAD_DIR=\"" + g_downloads + "\"\n");
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
