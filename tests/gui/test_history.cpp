// The history in the real program: both panes' pages kept, the History window driven by
// real keys and clicks, Delete browsing data, a damaged file, and a second copy that
// keeps nothing.
#include <glib/gstdio.h>
#include <gtkmm/messagedialog.h>
#include <gtkmm/popovermenu.h>
#include <gdkmm/monitor.h>
#include <gtkmm/settings.h>
#include <sqlite3.h>
#include <webkit/webkit.h>

#include <array>
#include <csignal>
#include <functional>
#include <optional>
#include <string>

#include "history/frm_history.h"
#include "history/history.h"
#include "mainwindow/frm_main.h"
#include "options/frm_options.h"
#include "options/internet_options.h"
#include "support/gui_test.h"
#include "support/loopback_server.h"
#include "support/panes.h"
#include "support/program_copy.h"
#include "support/shown_main_window.h"

using namespace zlv;
using zlv_test::FixtureURI;
using zlv_test::Idle;
using zlv_test::WaitUntil;
using zlv_test::Xdo;

namespace {

// Loads the page and waits for it, and for its title when it has one.
bool Load(WebBrowser& wb, const std::string& uri, bool titled = true) {
  return zlv_test::Open(wb, uri) && (!titled || WaitUntil([&] { return !wb.LocationName().empty(); }));
}

std::vector<std::string> Addresses(const frmHistory& h) {
  std::vector<std::string> out;
  for (const HistoryVisit& v : h.Listed()) out.push_back(v.url);
  return out;
}

// The history started afresh, as at the program's start.
void FreshHistory() {
  History::Reset();
  std::string why;
  HistoryStore::Remove(History::FilePath(), &why);
}

// Presses a mouse button on the listed row, through the X server.
bool PressOnRow(frmHistory& h, guint index, int button) {
  if (!WaitUntil([&] { return h.RowWidget(index) && h.RowWidget(index)->get_mapped(); })) return false;
  Gtk::Widget* row = h.RowWidget(index);
  return zlv_test::PointerTo(h, *row, row->get_width() / 2.0, row->get_height() / 2.0) &&
         Xdo({"click", std::to_string(button)});
}

// Whether the listed row is made and within the list's scrolled view.
bool InView(frmHistory& h, guint index) {
  Gtk::Widget* row = h.RowWidget(index);
  Gtk::Widget* view = h.lstVisits.get_parent();
  double x = 0, y = 0;
  return row && view && row->translate_coordinates(*view, 0, row->get_height() / 2.0, x, y) && y >= 0 &&
         y < view->get_height();
}

// The day heading shown above a listed row, "" for none.
std::string HeadingOf(frmHistory& h, guint index) {
  Gtk::Widget* row = h.RowWidget(index);
  auto* heading = row ? dynamic_cast<Gtk::Label*>(row->get_first_child()) : nullptr;
  return heading && heading->get_visible() ? std::string(heading->get_text()) : "";
}

// A history written straight into the file before the program opens it: `visits` visits,
// one every `apart` microseconds back from now, to pages of seven sites; `extra` after.
void WriteHistory(int visits, int64_t apart, const std::vector<HistoryVisit>& extra = {}) {
  FreshHistory();
  std::string why;
  gchar* folder = g_path_get_dirname(History::FilePath().c_str());
  g_mkdir_with_parents(folder, 0700);
  g_free(folder);
  auto store = HistoryStore::Open(History::FilePath(), HistoryStore::Access::ReadWrite, &why);
  ASSERT_TRUE(store) << why;
  ASSERT_TRUE(store->Begin());
  const int64_t now = g_get_real_time();
  for (int k = 0; k < visits; ++k)
    ASSERT_TRUE(store->AddVisit("https://site" + std::to_string(k % 7) + ".example/" + std::to_string(k),
                                "Visit " + std::to_string(k), now - 60000000 - k * apart));
  for (const HistoryVisit& v : extra) ASSERT_TRUE(store->AddVisit(v.url, v.title, v.time));
  ASSERT_TRUE(store->Commit());
}

// A time as local time in the format ("%F" gives the day).
std::string Formatted(int64_t usec, const char* format) {
  GDateTime* t = g_date_time_new_from_unix_local(usec / 1000000);
  gchar* s = g_date_time_format(t, format);
  std::string out = s;
  g_free(s);
  g_date_time_unref(t);
  return out;
}

// The History window opened from the keyboard, over a main window shown.
frmHistory* OpenHistoryByKeys(frmMain& f) {
  if (!WaitUntil([] { return History::Get().Kept() && !History::Get().Visits("", 1).empty(); })) return nullptr;
  if (!Xdo({"windowfocus", "--sync", std::to_string(zlv_test::XWindowOf(f))}) || !zlv_test::Key("ctrl+h"))
    return nullptr;
  if (!WaitUntil([&] { return f.historyWindow && f.historyWindow->get_visible() && !f.historyWindow->Listed().empty(); }))
    return nullptr;
  return f.historyWindow.get();
}

}  // namespace

TEST(History, CtrlHListsBothPanesVisitsOpensOneInTheBottomPaneAndDeletesASite) {
  FreshHistory();
  zlv_test::LoopbackServer site;
  site.Serve("/one", {"<!DOCTYPE html><title>One</title><p>one"});
  site.Serve("/two", {"<!DOCTYPE html><title>Two</title><p>two"});
  site.Serve("/missing", {"<!DOCTYPE html><title>Gone</title>", "text/html", {}, 404});
  zlv_test::ShownMainWindow w;
  frmMain& f = w.f;
  ASSERT_TRUE(Load(f.WB1, site.URI("/one")));
  ASSERT_TRUE(Load(f.WB1, FixtureURI("a.html")));
  ASSERT_TRUE(Load(f.WB2, site.URI("/two")));
  ASSERT_TRUE(Load(f.WB2, FixtureURI("b.html")));
  f.WB2.Refresh();  // the same page again is no new visit
  ASSERT_TRUE(WaitUntil([&] { return Idle(f.WB2); }));
  // A page about a failed load is no visit; the program's own pages neither.
  site.Close();
  f.WB1.Navigate("http://127.0.0.1:" + std::to_string(site.Port()) + "/refused");
  ASSERT_TRUE(WaitUntil([&] { return f.WB1.ShowsErrorPage() && Idle(f.WB1); }));
  ASSERT_TRUE(Load(f.WB1, "about:blank", false));
  History::Get().Flush();

  ASSERT_TRUE(Xdo({"windowfocus", "--sync", std::to_string(zlv_test::XWindowOf(f))}));
  ASSERT_TRUE(Xdo({"key", "--clearmodifiers", "ctrl+h"}));
  ASSERT_TRUE(WaitUntil([&] { return f.historyWindow && f.historyWindow->get_visible(); }));
  frmHistory& h = *f.historyWindow;
  EXPECT_EQ(h.get_title(), "History");
  const std::vector<std::string> all = {FixtureURI("b.html"), site.URI("/two"), FixtureURI("a.html"),
                                        site.URI("/one")};
  EXPECT_EQ(Addresses(h), all);
  ASSERT_EQ(h.Listed().size(), 4u);
  EXPECT_EQ(h.Listed()[0].title, "Page B?");
  EXPECT_EQ(h.Listed()[3].title, "One");
  // The list is under the heading of today.
  ASSERT_TRUE(WaitUntil([&] { return h.RowWidget(1) != nullptr; }));
  EXPECT_EQ(HeadingOf(h, 0), "Today");
  EXPECT_EQ(HeadingOf(h, 1), "");

  // The search narrows the list by address and title.
  h.txtSearch.set_text("page b");
  ASSERT_TRUE(WaitUntil([&] { return h.Listed().size() == 1; }));
  EXPECT_EQ(h.Listed()[0].url, FixtureURI("b.html"));
  h.txtSearch.set_text("");
  ASSERT_TRUE(WaitUntil([&] { return h.Listed().size() == 4; }));

  // The middle button opens a visit in the other pane than the one in use: the bottom.
  ASSERT_EQ(f.FocusedPane(), Pane::Top);
  ASSERT_EQ(h.Listed()[2].url, FixtureURI("a.html"));
  ASSERT_TRUE(PressOnRow(h, 2, 2));
  EXPECT_TRUE(WaitUntil([&] { return Idle(f.WB2) && f.WB2.LocationURL() == FixtureURI("a.html"); }))
      << f.WB2.LocationURL();
  EXPECT_EQ(f.WB1.LocationURL(), "about:blank");

  // A site's rows go at once: the file pages, chosen by one of them.
  History::Get().Flush();
  ASSERT_TRUE(WaitUntil([&] { return h.Listed().size() == 5; }));
  ASSERT_TRUE(PressOnRow(h, 1, 1));
  ASSERT_TRUE(WaitUntil([&] { return h.cmdDeleteSite.get_sensitive(); }));
  ASSERT_EQ(h.Listed()[1].url, FixtureURI("b.html"));
  h.cmdDeleteSite.activate();
  EXPECT_TRUE(WaitUntil([&] {
    return Addresses(h) == std::vector<std::string>{site.URI("/two"), site.URI("/one")};
  }));
  // And a chosen row with the Delete key.
  ASSERT_TRUE(PressOnRow(h, 0, 1));
  ASSERT_TRUE(Xdo({"key", "--clearmodifiers", "Delete"}));
  EXPECT_TRUE(WaitUntil([&] { return Addresses(h) == std::vector<std::string>{site.URI("/one")}; }));

  // Delete browsing data empties the window.
  f.mnuInternetOptions->Activate();
  frmOptions& o = *f.optionsWindow;
  o.cmdDeleteData.activate();
  ASSERT_TRUE(WaitUntil([&] { return o.DeleteConfirmation() && o.DeleteConfirmation()->get_visible(); }));
  const std::string says = o.DeleteConfirmation()->property_secondary_text().get_value();
  EXPECT_NE(says.find("the history of the pages visited"), std::string::npos) << says;
  o.DeleteConfirmation()->response(Gtk::ResponseType::ACCEPT);
  ASSERT_TRUE(WaitUntil([&] { return o.lblDeleteData.get_text() == "Browsing data deleted."; }));
  EXPECT_TRUE(WaitUntil([&] { return Idle(f.WB1) && Idle(f.WB2); }));
  History::Get().Flush();
  EXPECT_TRUE(WaitUntil([&] { return h.Listed().empty() && h.lblEmpty.get_visible(); }));
  EXPECT_TRUE(History::Get().Visits("", 10).empty()) << "the pages reloaded in place are no new visits";
}

// Swap Panes hands the pages over with nothing loaded: no visits, in either pane, also
// when a title comes in afterwards; the next page each pane opens is one.
// What the History window's Delete, Delete This Site and Delete This Day ask is written
// when the call returns: the very next read, of the list or of the suggestions, lacks it.
TEST(History, DeletionsAreGoneWhenTheCallReturns) {
  struct Case {
    const char* name;
    std::function<void(const std::vector<HistoryVisit>&)> remove;  // given the visits, newest first
    std::vector<std::string> left;
  } cases[] = {
      {"a visit", [](const auto& v) { History::Get().DeleteVisits({v[1].id}); },
       {"https://b.example/late", "https://a.example/one", "https://a.example/two"}},
      {"a site", [](const auto&) { History::Get().DeleteHost("a.example"); }, {"https://b.example/late"}},
      {"a day", [](const auto& v) { History::Get().DeleteBetween(v[1].time, v[0].time + 1); },
       {"https://a.example/one", "https://a.example/two"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FreshHistory();
    History& h = History::Get();
    h.AddVisit("https://a.example/two", "Two");
    h.AddVisit("https://a.example/one", "One");
    h.Flush();
    // Later by the clock than those.
    const int64_t before = g_get_real_time();
    ASSERT_TRUE(WaitUntil([&] { return g_get_real_time() > before; }));
    h.AddVisit("https://a.example/three", "Three");
    h.AddVisit("https://b.example/late", "Late");
    h.Flush();
    ASSERT_TRUE(WaitUntil([&] { return h.Visits("", 10).size() == 4; }));
    const std::vector<HistoryVisit> visits = h.Visits("", 10);
    ASSERT_EQ(visits[1].url, "https://a.example/three");
    c.remove(visits);
    std::vector<std::string> left;
    for (const HistoryVisit& v : h.Visits("", 10)) left.push_back(v.url);
    EXPECT_EQ(left, c.left);
    EXPECT_TRUE(h.PagesWith({"three"}, 10).empty()) << "nor suggested";
  }
}

// At the program's end the file is closed whole: no log beside it; the next use opens
// it again with everything there.
TEST(History, ClosingFoldsTheLogInAndLeavesNone) {
  FreshHistory();
  History& h = History::Get();
  h.AddVisit("https://a.example/", "A");
  h.Flush();
  ASSERT_TRUE(WaitUntil([&] { return h.Visits("", 10).size() == 1; }));
  const std::string path = History::FilePath();
  ASSERT_TRUE(zlv_test::FileExists(path + "-wal"));
  h.AddVisit("https://b.example/", "B");
  h.Close();
  EXPECT_FALSE(zlv_test::FileExists(path + "-wal"));
  EXPECT_FALSE(zlv_test::FileExists(path + "-shm"));
  EXPECT_TRUE(WaitUntil([&] { return h.Visits("", 10).size() == 2; })) << "what was on its way is there";
  h.AddVisit("https://c.example/", "C");
  h.Flush();
  EXPECT_EQ(h.Visits("", 10).size(), 3u);
}

// Two pages that send the pane to each other, one by a refresh and the other by a script
// after 10 ms, for a minute: a few visits, and the file barely larger.
TEST(History, TwoPagesSendingThePaneToEachOtherWriteAFewVisitsAMinute) {
  FreshHistory();
  zlv_test::LoopbackServer site;
  site.Serve("/a", {"<!DOCTYPE html><title>A</title><meta http-equiv=refresh content='0;url=/b'><p>a"});
  site.Serve("/b", {"<!DOCTYPE html><title>B</title><p>b<script>setTimeout(() => location.href = '/a', 10)</script>"});
  zlv_test::ShownMainWindow w;
  frmMain& f = w.f;
  ASSERT_TRUE(WaitUntil([&] { return Idle(f.WB1) && Idle(f.WB2) && History::Get().Kept(); }));
  History::Get().Flush();
  const std::string path = History::FilePath();
  // The file as it is closed, before and after.
  auto closedSize = [&] {
    History::Get().Close();
    GStatBuf st{};
    return g_stat(path.c_str(), &st) == 0 ? static_cast<int64_t>(st.st_size) : -1;
  };
  const size_t before = History::Get().Visits("", 100).size();
  const int64_t sizeBefore = closedSize();
  ASSERT_GT(sizeBefore, 0);

  f.WB1.Navigate(site.URI("/a"));
  ASSERT_TRUE(WaitUntil([&] { return site.Requests("/a") > 3 && site.Requests("/b") > 3; }, 30)) << "the loop runs";
  zlv_test::Pump(60);
  const int loads = site.Requests("/a") + site.Requests("/b");
  // The loop ends where it is.
  site.Serve("/a", {"<!DOCTYPE html><title>End</title><p>a"});
  site.Serve("/b", {"<!DOCTYPE html><title>End</title><p>b"});
  ASSERT_TRUE(WaitUntil([&] { return Idle(f.WB1) && f.WB1.LocationName() == "End"; }, 30));
  History::Get().Flush();
  const std::vector<HistoryVisit> visits = History::Get().Visits("", 100);
  ASSERT_GE(visits.size(), before);
  // Each of the two once at the start and once a minute later at most.
  EXPECT_LE(visits.size() - before, 4u) << loads << " loads";
  EXPECT_GE(visits.size() - before, 2u);
  const int64_t grown = closedSize() - sizeBefore;
  EXPECT_LE(grown, 16 * 1024) << loads << " loads";
  std::printf("%d loads in the loop: %zu visits, the file %lld bytes larger\n", loads, visits.size() - before,
              static_cast<long long>(grown));
}

TEST(History, SwapPanesRecordsNoVisitsAndTheNextPageIsOne) {
  FreshHistory();
  zlv_test::LoopbackServer site;
  // The title comes in a moment after the page has loaded.
  site.Serve("/late", {"<!DOCTYPE html><p>late<script>setTimeout(() => document.title = 'Late', 1500)</script>"});
  zlv_test::ShownMainWindow w;
  frmMain& f = w.f;
  ASSERT_TRUE(Load(f.WB1, FixtureURI("a.html")));
  ASSERT_TRUE(Load(f.WB2, site.URI("/late"), false));
  History::Get().Flush();
  const std::vector<HistoryVisit> before = History::Get().Visits("", 10);
  ASSERT_EQ(before.size(), 2u);

  ASSERT_TRUE(Xdo({"windowfocus", "--sync", std::to_string(zlv_test::XWindowOf(f))}));
  for (int i = 0; i < 2; ++i) {
    const std::string top = f.WB1.LocationURL();
    ASSERT_TRUE(zlv_test::Key("ctrl+shift+s"));
    ASSERT_TRUE(WaitUntil([&] { return f.WB2.LocationURL() == top; })) << "swapped";
  }
  ASSERT_TRUE(zlv_test::Key("ctrl+shift+s"));
  ASSERT_TRUE(WaitUntil([&] { return f.WB1.LocationName() == "Late"; })) << f.WB1.LocationName();
  zlv_test::Pump(0.5);
  History::Get().Flush();
  const std::vector<HistoryVisit> after = History::Get().Visits("", 10);
  ASSERT_EQ(after.size(), 2u);
  EXPECT_EQ(after[0].id, before[0].id);
  EXPECT_EQ(after[1].id, before[1].id);
  EXPECT_EQ(after[0].title, "Late") << "the title that came after the swap is the page's";

  ASSERT_TRUE(Load(f.WB1, FixtureURI("b.html")));
  ASSERT_TRUE(Load(f.WB2, FixtureURI("links.html")));
  History::Get().Flush();
  EXPECT_EQ(History::Get().Visits("", 10).size(), 4u);
}

TEST(History, ADamagedFileIsSaidOnceLeftAloneAndReplacedOnlyWhenCleared) {
  FreshHistory();
  const std::string path = History::FilePath();
  const std::string damaged = "SQLite format 3" + std::string(1, '\0') + std::string(4096, '\x5a');
  zlv_test::WriteFile(path, damaged);
  zlv_test::ShownMainWindow w;
  frmMain& f = w.f;
  ASSERT_TRUE(WaitUntil([&] { return f.notice.get_visible(); }));
  const std::string says = f.notice.Text();
  EXPECT_EQ(says.rfind("History is not being kept: the history file is not a database", 0), 0u) << says;
  // A second thing to know while it is open: the one notice says both, each once.
  f.notice.Show("Your settings cannot be saved: the folder is read-only.");
  f.notice.Show("Your settings cannot be saved: the folder is read-only.");
  f.notice.Show(says);
  const std::string both = f.notice.Text();
  EXPECT_EQ(both.rfind(says + "\nYour settings cannot be saved: the folder is read-only.", 0), 0u) << both;
  EXPECT_EQ(both.find("Your settings", both.find("Your settings") + 1), std::string::npos) << both;
  // Browsing goes on; nothing is written.
  ASSERT_TRUE(Load(f.WB1, FixtureURI("a.html")));
  History::Get().Flush();
  EXPECT_EQ(zlv_test::ReadFile(path), damaged);
  f.mnuHistory_Click();
  ASSERT_TRUE(WaitUntil([&] { return f.historyWindow && f.historyWindow->get_visible(); }));
  EXPECT_NE(std::string(f.historyWindow->lblEmpty.get_text()).find("History is not being kept"), std::string::npos);
  EXPECT_TRUE(zlv_test::PressFirstButton(f.notice));
  EXPECT_TRUE(WaitUntil([&] { return !f.notice.get_visible(); }));

  // Clearing history is the user's word to make it anew.
  History::Get().Clear();
  ASSERT_TRUE(WaitUntil([&] { return History::Get().Kept(); }));
  ASSERT_TRUE(Load(f.WB1, FixtureURI("b.html")));
  History::Get().Flush();
  EXPECT_TRUE(WaitUntil([&] { return f.historyWindow->Listed().size() == 1; }));
  EXPECT_NE(zlv_test::ReadFile(path), damaged);
  EXPECT_FALSE(f.notice.get_visible()) << "said once";
}

TEST(History, ASecondCopyWritesNoHistory) {
  const std::string user = zlv_test::MakeUserFolders();
  const std::string page = FixtureURI("a.html");
  g_mkdir_with_parents((user + "/XDG_CONFIG_HOME/zelvane").c_str(), 0700);
  zlv_test::WriteFile(user + "/XDG_CONFIG_HOME/zelvane/internet-options.ini",
                      "[General]\nHomePage=address\nHomeAddress=" + page + "\n");
  const std::string db = user + "/XDG_DATA_HOME/zelvane/history.db";
  auto visits = [&] {
    sqlite3* h = nullptr;
    int n = -1;
    if (sqlite3_open_v2(db.c_str(), &h, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
      sqlite3_stmt* q = nullptr;
      if (sqlite3_prepare_v2(h, "SELECT count(*) FROM visits", -1, &q, nullptr) == SQLITE_OK &&
          sqlite3_step(q) == SQLITE_ROW)
        n = sqlite3_column_int(q, 0);
      sqlite3_finalize(q);
    }
    sqlite3_close(h);
    return n;
  };
  const std::string folder = zlv_test::ProgramFolderWith("");
  zlv_test::ProgramCopy first(folder, zlv_test::TestDisplay(), user);
  ASSERT_FALSE(first.Window().empty());
  ASSERT_TRUE(WaitUntil([&] { return visits() == 2; }, 20)) << "both panes of the first copy went home: " << visits();
  {
    zlv_test::ProgramCopy second(folder, zlv_test::TestDisplay(), user);
    ASSERT_FALSE(second.Window().empty());
    zlv_test::Pump(3);  // its panes load the same home page
    second.Signal(SIGTERM);
    EXPECT_EQ(second.Wait(), 0);
  }
  first.Signal(SIGTERM);
  EXPECT_EQ(first.Wait(), 0);
  EXPECT_FALSE(zlv_test::FileExists(db + "-wal")) << "the log is folded in at the close";
  EXPECT_FALSE(zlv_test::FileExists(db + "-shm"));
  EXPECT_EQ(visits(), 2);
}

// A few thousand visits: the window reads what it shows, a search finds an old one as it
// is typed, Down takes the keyboard to the list, Enter opens the chosen row in the pane in
// use; the Tab order goes search, list, buttons; the rows and the search have names, and a
// page's title cannot reorder its row.
TEST(History, ThousandsOfVisitsAreFoundByTypingAndOpenedFromTheKeyboard) {
  const int64_t now = g_get_real_time();
  const std::string evil = "\u202Eevil.example moc";
  WriteHistory(3000, int64_t{30} * 60000000,
               {{0, FixtureURI("b.html"), "Needle in the hay", now - int64_t{1500} * 30 * 60000000},
                {0, "https://hostile.example/", evil, now - 1000000}});
  zlv_test::ShownMainWindow w;
  frmMain& f = w.f;
  frmHistory* opened = OpenHistoryByKeys(f);
  ASSERT_TRUE(opened);
  frmHistory& h = *opened;
  EXPECT_LT(h.Listed().size(), 3002u) << "read as far as shown, not all at once";
  EXPECT_EQ(h.Listed()[0].title, evil);

  // Names for a screen reader, and the title set apart in its row.
  EXPECT_FALSE(gtk_test_accessible_check_property(GTK_ACCESSIBLE(h.lstVisits.gobj()), GTK_ACCESSIBLE_PROPERTY_LABEL,
                                                  "Visited pages"));
  EXPECT_FALSE(gtk_test_accessible_check_property(GTK_ACCESSIBLE(h.txtSearch.gobj()), GTK_ACCESSIBLE_PROPERTY_LABEL,
                                                  "Search history"));
  ASSERT_TRUE(WaitUntil([&] { return h.RowWidget(1) && h.RowWidget(1)->get_parent(); }));
  for (guint row : {0u, 1u}) {
    const HistoryVisit v = h.Listed()[row];
    const std::string day = Formatted(v.time, "%F") == Formatted(g_get_real_time(), "%F") ? "Today" : "Yesterday";
    const std::string name = v.title + ", " + v.url + ", " + day + " " + Formatted(v.time, "%H:%M");
    char* wrong = gtk_test_accessible_check_property(GTK_ACCESSIBLE(h.RowWidget(row)->get_parent()->gobj()),
                                                     GTK_ACCESSIBLE_PROPERTY_LABEL, name.c_str());
    EXPECT_FALSE(wrong) << row << ": " << (wrong ? wrong : "");
    g_free(wrong);
  }
  auto* title = dynamic_cast<Gtk::Label*>(zlv_test::FindInTree(*h.RowWidget(0), [&](Gtk::Widget& x) {
    auto* l = dynamic_cast<Gtk::Label*>(&x);
    return l && std::string(l->get_text()).find("evil") != std::string::npos;
  }));
  ASSERT_TRUE(title);
  const std::string shown = title->get_text();
  EXPECT_EQ(shown.rfind("\u2068", 0), 0u) << shown;
  EXPECT_EQ(shown.substr(shown.size() - 3), "\u2069") << shown;

  // Typed into the search box, which has the keyboard when the window opens.
  ASSERT_TRUE(Xdo({"windowfocus", "--sync", std::to_string(zlv_test::XWindowOf(h))}));
  ASSERT_TRUE(WaitUntil([&] { return zlv_test::FocusWithin(h, h.txtSearch); }))
      << (h.get_focus() ? G_OBJECT_TYPE_NAME(h.get_focus()->gobj()) : "no focus");
  ASSERT_TRUE(Xdo({"type", "--delay", "20", "needle"}));
  ASSERT_TRUE(WaitUntil([&] { return h.Settled() && h.Listed().size() == 1 && h.txtSearch.get_text() == "needle"; }))
      << h.Listed().size();
  EXPECT_EQ(h.Listed()[0].url, FixtureURI("b.html"));
  // The same, and the whole list for a common word, through the pages rather than back in time.
  for (const char* word : {"needle", "visit 1", "no such page"}) {
    SCOPED_TRACE(word);
    h.SetWalkTime({});
    h.txtSearch.set_text(word);
    ASSERT_TRUE(WaitUntil([&] { return h.Settled(); }));
    while (h.Listed().size() < 2000 && !h.Listed().empty()) {
      // Read to its end, as scrolling would.
      const size_t before = h.Listed().size();
      gtk_widget_activate_action(GTK_WIDGET(h.lstVisits.gobj()), "list.scroll-to-item", "u",
                                 static_cast<guint>(before - 1));
      if (!WaitUntil([&] { return h.Settled() && h.Listed().size() > before; }, 3)) break;
    }
    const std::vector<HistoryVisit> passed = h.Listed();
    std::vector<HistoryVisit> whole = History::Get().Visits(word, 5000);
    ASSERT_EQ(passed.size(), whole.size());
    for (size_t i = 0; i < whole.size(); ++i) EXPECT_EQ(passed[i].id, whole[i].id) << i;
  }
  h.SetWalkTime(std::chrono::seconds(1));
  h.txtSearch.set_text("needle");
  ASSERT_TRUE(WaitUntil([&] { return h.Settled() && h.Listed().size() == 1; }));
  ASSERT_TRUE(zlv_test::Key("Down"));
  ASSERT_TRUE(WaitUntil([&] { return zlv_test::FocusWithin(h, h.lstVisits) && h.Selection()->is_selected(0); }));
  ASSERT_EQ(f.FocusedPane(), Pane::Top);
  ASSERT_TRUE(zlv_test::Key("Return"));
  EXPECT_TRUE(WaitUntil([&] { return Idle(f.WB1) && f.WB1.LocationURL() == FixtureURI("b.html"); }))
      << f.WB1.LocationURL();

  // Enter in the search box opens the chosen row too; a search for nothing there says so.
  ASSERT_TRUE(Load(f.WB1, FixtureURI("a.html")));
  ASSERT_TRUE(Xdo({"windowfocus", "--sync", std::to_string(zlv_test::XWindowOf(h))}));
  h.txtSearch.grab_focus();
  ASSERT_TRUE(zlv_test::Key("Return"));
  EXPECT_TRUE(WaitUntil([&] { return Idle(f.WB1) && f.WB1.LocationURL() == FixtureURI("b.html"); }))
      << f.WB1.LocationURL();
  ASSERT_TRUE(Xdo({"windowfocus", "--sync", std::to_string(zlv_test::XWindowOf(h))}));
  h.txtSearch.set_text("");
  h.txtSearch.grab_focus();
  ASSERT_TRUE(Xdo({"type", "--delay", "20", "zz"}));
  ASSERT_TRUE(WaitUntil([&] {
    return h.txtSearch.get_text() == "zz" && h.Settled() && h.Listed().empty() && h.lblEmpty.get_visible();
  }));
  EXPECT_EQ(std::string(h.lblEmpty.get_text()), "No visited page matches.");
  h.txtSearch.set_text("");
  ASSERT_TRUE(WaitUntil([&] { return h.Listed().size() > 1 && h.RowWidget(0); }));

  // Tab: from the search to the list, and then to the buttons.
  h.txtSearch.grab_focus();
  ASSERT_TRUE(zlv_test::Key("Tab"));
  EXPECT_TRUE(WaitUntil([&] { return zlv_test::FocusWithin(h, h.lstVisits); }))
      << (h.get_focus() ? G_OBJECT_TYPE_NAME(h.get_focus()->gobj()) : "no focus");
  ASSERT_TRUE(zlv_test::Key("Tab"));
  EXPECT_TRUE(WaitUntil([&] { return zlv_test::FocusWithin(h, *h.cmdClose.get_parent()); }));
  // And back again.
  ASSERT_TRUE(zlv_test::Key("shift+Tab"));
  EXPECT_TRUE(WaitUntil([&] { return zlv_test::FocusWithin(h, h.lstVisits); }));
  ASSERT_TRUE(zlv_test::Key("shift+Tab"));
  EXPECT_TRUE(WaitUntil([&] { return zlv_test::FocusWithin(h, h.txtSearch); }));
}

// Delete, Delete This Site and Delete This Day take their rows from the window when they
// return, and the window then lists what the file holds; a new visit is one row added at
// the top while the rows shown stay.
TEST(History, DeletionsTakeTheirRowsAtOnceAndANewVisitIsOneRowMore) {
  WriteHistory(60, int64_t{3} * 3600 * 1000000);  // about a week, seven sites
  zlv_test::ShownMainWindow w;
  frmMain& f = w.f;
  ASSERT_TRUE(WaitUntil([] { return History::Get().Kept() && !History::Get().Visits("", 1).empty(); }));
  f.mnuHistory_Click();
  frmHistory& h = *f.historyWindow;
  auto whole = [&] { return h.Settled() && h.Listed().size() == History::Get().Visits("", 1000).size(); };
  ASSERT_TRUE(WaitUntil(whole));

  struct Case {
    const char* what;
    Gtk::Button* button;
    guint row;
    std::function<bool(const HistoryVisit& chosen, const HistoryVisit& v)> goes;
  };
  const Case cases[] = {
      {"Delete", &h.cmdDelete, 3, [](const HistoryVisit& c, const HistoryVisit& v) { return v.id == c.id; }},
      {"Delete This Site", &h.cmdDeleteSite, 0,
       [](const HistoryVisit& c, const HistoryVisit& v) { return HistoryStore::HostOf(v.url) == HistoryStore::HostOf(c.url); }},
      {"Delete This Day", &h.cmdDeleteDay, 20,
       [](const HistoryVisit& c, const HistoryVisit& v) { return Formatted(v.time, "%F") == Formatted(c.time, "%F"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<HistoryVisit> before = h.Listed();
    ASSERT_LT(c.row, before.size());
    const HistoryVisit chosen = before[c.row];
    size_t going = 0;
    for (const HistoryVisit& v : before) going += c.goes(chosen, v);
    ASSERT_GT(going, 0u);
    ASSERT_LT(going, before.size());
    h.Selection()->select_item(c.row, true);
    ASSERT_TRUE(c.button->get_sensitive());
    // What the window lists the moment the command returns.
    std::optional<std::vector<HistoryVisit>> returned;
    auto done = c.button->signal_clicked().connect([&] { returned = h.Listed(); });
    c.button->activate();
    ASSERT_TRUE(WaitUntil([&] { return returned.has_value(); }));
    done.disconnect();
    const std::vector<HistoryVisit> after = *returned;
    EXPECT_EQ(after.size(), before.size() - going);
    for (const HistoryVisit& v : after) EXPECT_FALSE(c.goes(chosen, v)) << v.url;
    // And what the file then holds is what the window lists.
    History::Get().Flush();
    EXPECT_TRUE(WaitUntil(whole));
    std::vector<std::string> listed, stored;
    for (const HistoryVisit& v : h.Listed()) listed.push_back(v.url);
    for (const HistoryVisit& v : History::Get().Visits("", 1000)) stored.push_back(v.url);
    EXPECT_EQ(listed, stored);
  }

  // A page loaded while the window is open, after a search and back: one row added at the
  // top, the others kept.
  h.txtSearch.set_text("site1");
  ASSERT_TRUE(WaitUntil([&] { return h.Settled() && h.Listed().size() < 20 && InView(h, 0); }));
  h.txtSearch.set_text("");
  ASSERT_TRUE(WaitUntil(whole));
  ASSERT_TRUE(WaitUntil([&] { return InView(h, 0); }));
  Gtk::Widget* first = h.RowWidget(0);
  const std::string firstHeading = HeadingOf(h, 0);
  std::vector<std::array<guint, 3>> changes;
  auto watched = h.Model()->signal_items_changed().connect(
      [&](guint at, guint removed, guint added) { changes.push_back({at, removed, added}); });
  ASSERT_TRUE(Load(f.WB1, FixtureURI("a.html")));
  History::Get().Flush();
  EXPECT_TRUE(WaitUntil([&] { return h.Listed().size() > 0 && h.Listed()[0].url == FixtureURI("a.html"); }));
  watched.disconnect();
  EXPECT_EQ(changes, (std::vector<std::array<guint, 3>>{{0, 0, 1}}));
  // In view, as the list was read from its top.
  EXPECT_TRUE(WaitUntil([&] { return InView(h, 0) && h.RowWidget(1); }));
  EXPECT_EQ(h.RowWidget(1), first) << "the row shown before stays";
  EXPECT_EQ(HeadingOf(h, 0), "Today");
  EXPECT_EQ(HeadingOf(h, 1), firstHeading == "Today" ? "" : firstHeading);
  // And the next one too: the list stays at its top rather than with the row it had there.
  ASSERT_TRUE(Load(f.WB1, FixtureURI("b.html")));
  History::Get().Flush();
  EXPECT_TRUE(WaitUntil([&] {
    return h.Listed()[0].url == FixtureURI("b.html") && InView(h, 0);
  }));

  // The right button offers the row to either pane: chosen, the menu shown, and its
  // command opens that row.
  ASSERT_TRUE(Xdo({"windowfocus", "--sync", std::to_string(zlv_test::XWindowOf(h))}));
  ASSERT_TRUE(PressOnRow(h, 1, 3));
  Gtk::Widget* menu = nullptr;
  EXPECT_TRUE(WaitUntil([&] {
    for (Gtk::Widget* c = h.lstVisits.get_first_child(); c; c = c->get_next_sibling())
      if (dynamic_cast<Gtk::PopoverMenu*>(c) && c->get_mapped()) menu = c;
    return menu != nullptr;
  }));
  EXPECT_TRUE(h.Selection()->is_selected(1));
  ASSERT_EQ(h.Listed()[1].url, FixtureURI("a.html"));
  h.activate_action("history.open-bottom");
  EXPECT_TRUE(WaitUntil([&] { return Idle(f.WB2) && f.WB2.LocationURL() == FixtureURI("a.html"); }))
      << f.WB2.LocationURL();
}

// At a 20 pt desktop font the window grows to hold its buttons and search whole, and stays
// within the screen's work area.
TEST(History, AtATwentyPointFontTheWindowHoldsItsTextWithinTheScreen) {
  const Glib::ustring before = Gtk::Settings::get_default()->property_gtk_font_name();
  Gtk::Settings::get_default()->property_gtk_font_name() = "DejaVu Sans 20";
  WriteHistory(40, int64_t{3600} * 1000000);
  {
    zlv_test::ShownMainWindow w;
    frmMain& f = w.f;
    ASSERT_TRUE(WaitUntil([] { return History::Get().Kept() && !History::Get().Visits("", 1).empty(); }));
    f.mnuHistory_Click();
    frmHistory& h = *f.historyWindow;
    ASSERT_TRUE(WaitUntil([&] { return h.RowWidget(0) && h.RowWidget(0)->get_mapped(); }));
    zlv_test::WaitForFrame(h);
    auto monitor = h.get_display()->get_monitor_at_surface(h.get_surface());
    ASSERT_TRUE(monitor);
    Gdk::Rectangle screen;
    monitor->get_geometry(screen);
    EXPECT_LE(h.get_width(), screen.get_width());
    EXPECT_LE(h.get_height(), screen.get_height());
    // No caption cut: each button's label gets its whole width.
    for (Gtk::Button* button : {&h.cmdDelete, &h.cmdDeleteSite, &h.cmdDeleteDay, &h.cmdClose}) {
      Gtk::Widget* label = button->get_child();
      ASSERT_TRUE(label);
      int minimum = 0, natural = 0, b1 = 0, b2 = 0;
      label->measure(Gtk::Orientation::HORIZONTAL, -1, minimum, natural, b1, b2);
      EXPECT_GE(label->get_width(), natural) << button->get_label();
    }
    // A row shows its time, title and address at the font's height.
    int rowMin = 0, rowNat = 0, b1 = 0, b2 = 0;
    h.RowWidget(1)->measure(Gtk::Orientation::VERTICAL, -1, rowMin, rowNat, b1, b2);
    EXPECT_GE(h.RowWidget(1)->get_height(), rowNat);
    EXPECT_GT(rowNat, 60) << "two lines of 20 pt text";
  }
  Gtk::Settings::get_default()->property_gtk_font_name() = before;
}

ZLV_GUI_TEST_MAIN()
