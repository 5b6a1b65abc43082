// Downloads against a loopback server: the user's files are never touched, server names
// cannot leave the download folder, and a download no one asked for asks first.
#include <gdkmm/display.h>
#include <gdkmm/monitor.h>
#include <glib/gstdio.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>
#include <gtkmm/settings.h>

#include <algorithm>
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

// Before the first download the window says so, rather than showing nothing; its Close
// button closes it. Runs first, while nothing has been downloaded.
TEST(Downloads, AnEmptyWindowSaysNoDownloadsYetAndCloses) {
  ASSERT_TRUE(DownloadsWindow::Get().Rows().empty());
  DownloadsWindow& list = DownloadsWindow::Get();
  list.present();
  ASSERT_TRUE(WaitUntil([&] { return list.get_mapped(); }));
  auto* empty = dynamic_cast<Gtk::Label*>(zlv_test::FindNamed(&list, "DownloadsEmpty"));
  ASSERT_NE(empty, nullptr);
  EXPECT_TRUE(empty->is_drawable());
  EXPECT_EQ(empty->get_text(), "No downloads yet");
  auto* close = dynamic_cast<Gtk::Button*>(zlv_test::FindNamed(&list, "DownloadsClose"));
  ASSERT_NE(close, nullptr);
  close->activate();
  EXPECT_TRUE(WaitUntil([&] { return !list.get_visible(); }));
  // The first download takes the words away.
  LoopbackServer server;
  server.Serve("/first", Attachment("first.txt", "1"));
  BrowserWindow b;
  b.wb.Navigate(server.URI("/first"));
  ASSERT_TRUE(WaitForFile(g_downloads + "/first.txt", "1"));
  ASSERT_TRUE(WaitUntil([&] { return list.get_mapped(); }));
  EXPECT_FALSE(empty->get_visible());
}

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

// The row listing the file of that name (with the mark of a file that would run, or
// without), null while there is none.
WebKitDownload* ListedAs(const std::string& name) {
  for (const auto& [download, row] : DownloadsWindow::Get().Rows()) {
    const std::string listed = DownloadsWindow::Get().NameOf(download);
    if (listed == name || listed == "\u26A0 " + name) return download;
  }
  return nullptr;
}

// What the engine cannot show comes as a file, whether or not the server marked it as an
// attachment, typed or clicked; the list names each by the file it became.
TEST(Downloads, WhatThePaneCannotShowIsSavedUnderTheNameOnDisk) {
  LoopbackServer server;
  server.Serve("/files/archive.zip", {"PK zipped", "application/zip"});
  server.Serve("/files/blob.bin", {"raw bytes", "application/octet-stream"});
  server.Serve("/exists", Attachment("exists.txt", "theirs"));
  server.Serve("/links", {"<!DOCTYPE html><title>Links</title><body style=margin:0>"
                          "<a id=a href=\"/files/archive.zip\" style=\"display:block;height:100vh\">Get it</a>"});
  zlv_test::WriteFile(g_downloads + "/exists.txt", "mine");
  const struct {
    const char* how;  // typed into a pane with nothing to show, or a click on a link
    const char* path;
    const char* file;  // as written, and as listed
    const char* body;
  } cases[] = {
      {"typed", "/files/archive.zip", "archive.zip", "PK zipped"},
      {"typed", "/files/blob.bin", "blob.bin", "raw bytes"},
      {"typed", "/files/archive.zip", "archive (1).zip", "PK zipped"},
      {"link", "/files/archive.zip", "archive (2).zip", "PK zipped"},
      {"typed", "/exists", "exists (1).txt", "theirs"},
      {"typed", "/exists", "exists (2).txt", "theirs"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.how) + " " + c.path);
    BrowserWindow b;
    const std::string how = c.how;
    if (how == "link") {
      b.wb.Navigate(server.URI("/links"));
      ASSERT_TRUE(b.WaitForTitle("Links"));
      ASSERT_TRUE(b.Click());
    } else {
      b.wb.Navigate(server.URI(c.path));
    }
    EXPECT_TRUE(WaitForFile(g_downloads + "/" + c.file, c.body));
    EXPECT_TRUE(WaitUntil([&] { return ListedAs(c.file) != nullptr; })) << "not listed as " << c.file;
    EXPECT_EQ(zlv_test::ShownWindowNamed("PagePrompt"), nullptr) << "the user asked for it";
    // The pane says what became of the address, or keeps the page the link was on.
    const std::string title = how == "link" ? "Links" : std::string("Downloading ") + (c.path == std::string("/exists") ? "exists.txt" : c.path + 7);
    EXPECT_TRUE(b.WaitForTitle(title)) << b.wb.LocationName();
  }
  EXPECT_EQ(ReadFile(g_downloads + "/exists.txt"), "mine");
  ASSERT_NE(zlv_test::ShownWindowNamed("Downloads"), nullptr);
}

// Whatever mode the file came with, the finished download can run nothing when opened:
// the engine's part file is made executable, as a server's archive can have it.
TEST(Downloads, AFileThatArrivesExecutableEndsWithoutAnyExecuteBit) {
  LoopbackServer server;
  server.Serve("/tool", Attachment("tool.txt", std::string(200000, 'x')));
  auto placed = signal_download_placed().connect([](WebKitDownload* download, const std::string&) {
    g_signal_connect(download, "created-destination", G_CALLBACK(+[](WebKitDownload*, gchar* destination, gpointer) {
                       for (const std::string& path : {std::string(destination), std::string(destination) + ".wkdownload"})
                         g_chmod(path.c_str(), 0755);
                     }),
                     nullptr);
  });
  BrowserWindow b;
  b.wb.Navigate(server.URI("/tool"));
  const std::string saved = g_downloads + "/tool.txt";
  ASSERT_TRUE(WaitForFile(saved, std::string(200000, 'x')));
  WebKitDownload* download = nullptr;
  ASSERT_TRUE(WaitUntil([&] { return (download = ListedAs("tool.txt")) != nullptr; }));
  ASSERT_TRUE(WaitUntil([&] { return DownloadsWindow::Get().StatusOf(download).rfind("Done", 0) == 0; }));
  placed.disconnect();
  GStatBuf st;
  ASSERT_EQ(g_stat(saved.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0644u);
}

// At a 20 pt desktop font every text of the window is whole: names as large as the
// rest, statuses wrapped rather than cut, and the window within the screen.
TEST(Downloads, AtALargeFontNoTextIsCutAndTheWindowFitsTheScreen) {
  Glib::ustring before = Gtk::Settings::get_default()->property_gtk_font_name();
  Gtk::Settings::get_default()->property_gtk_font_name() = "Sans 20";
  LoopbackServer server;
  server.Serve("/long", Attachment(std::string(120, 'n') + ".txt", "long"));
  BrowserWindow b;
  b.wb.Navigate(server.URI("/long"));
  WebKitDownload* download = nullptr;
  ASSERT_TRUE(WaitUntil([&] { return (download = ListedAs(std::string(120, 'n') + ".txt")) != nullptr; }));
  ASSERT_TRUE(WaitUntil([&] { return DownloadsWindow::Get().StatusOf(download).rfind("Done", 0) == 0; }));
  DownloadsWindow& list = DownloadsWindow::Get();
  list.present();
  ASSERT_TRUE(WaitUntil([&] { return list.get_mapped(); }));
  ASSERT_TRUE(zlv_test::WaitForFrame(list));
  const Glib::RefPtr<Gdk::Monitor> monitor = list.get_display()->get_monitor_at_surface(list.get_surface());
  Gdk::Rectangle screen;
  monitor->get_geometry(screen);
  EXPECT_LE(list.get_width(), screen.get_width());
  EXPECT_LE(list.get_height(), screen.get_height());
  int labels = 0, smallest = G_MAXINT, largest = 0;
  zlv_test::FindInTree(list, [&](Gtk::Widget& w) {
    auto* label = dynamic_cast<Gtk::Label*>(&w);
    if (!label || !label->is_drawable() || label->get_text().empty()) return false;
    SCOPED_TRACE(std::string(label->get_text()));
    ++labels;
    EXPECT_EQ(label->get_ellipsize(), Pango::EllipsizeMode::NONE);
    int min = 0, natural = 0, minBase = 0, naturalBase = 0;
    label->measure(Gtk::Orientation::VERTICAL, label->get_width(), min, natural, minBase, naturalBase);
    EXPECT_LE(natural, label->get_height()) << "cut at its width " << label->get_width();
    // Every text in the list is at the desktop's font, none at a small size of its own.
    int line = 0, lineWidth = 0;
    label->get_layout()->get_pixel_size(lineWidth, line);
    const int lines = std::max(1, label->get_layout()->get_line_count());
    smallest = std::min(smallest, line / lines);
    largest = std::max(largest, line / lines);
    return false;
  });
  EXPECT_GT(labels, 3);
  EXPECT_GE(smallest * 10, largest * 9) << "a text smaller than the rest";
  list.hide();
  Gtk::Settings::get_default()->property_gtk_font_name() = before;
}

int main(int argc, char** argv) {
  zlv_test::InitGuiTests(argc, argv);
  g_downloads = zlv_test::MakeDownloadFolder();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
