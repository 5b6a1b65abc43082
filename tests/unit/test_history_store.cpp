// The history file: visits kept and found, deletions, the schema brought up to date, and
// files that cannot be used left exactly as they were.
#include "history/history_store.h"

#include "history/ranking.h"

#include <glib.h>
#include <glib/gstdio.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>

#include "support/file_text.h"
#include "support/temp_dir.h"

namespace zlv {
namespace {

using zlv_test::ReadText;
using zlv_test::WriteText;

constexpr int64_t kDay = int64_t{86400} * 1000000;

// The tables as the first copies of the program made them.
constexpr const char* kFirstSchema =
    "CREATE TABLE pages(id INTEGER PRIMARY KEY, url TEXT NOT NULL UNIQUE, title TEXT NOT NULL DEFAULT '',"
    " visit_count INTEGER NOT NULL DEFAULT 0, last_visit INTEGER NOT NULL DEFAULT 0);"
    "CREATE TABLE visits(id INTEGER PRIMARY KEY,"
    " page_id INTEGER NOT NULL REFERENCES pages(id) ON DELETE CASCADE, time INTEGER NOT NULL);"
    "CREATE INDEX visits_time ON visits(time); CREATE INDEX visits_page ON visits(page_id);";

std::string Folder() {
  static const zlv_test::TempDir dir;
  return dir.path();
}

std::string Fresh(const std::string& name) {
  const std::string path = Folder() + "/" + name;
  std::string why;
  HistoryStore::Remove(path, &why);
  return path;
}

void Sql(const std::string& path, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
}

// The one number the query gives, -1 when it gives none.
int Number(const std::string& path, const char* sql) {
  sqlite3* db = nullptr;
  sqlite3_stmt* q = nullptr;
  int n = -1;
  if (sqlite3_open(path.c_str(), &db) == SQLITE_OK && sqlite3_prepare_v2(db, sql, -1, &q, nullptr) == SQLITE_OK &&
      sqlite3_step(q) == SQLITE_ROW)
    n = sqlite3_column_int(q, 0);
  sqlite3_finalize(q);
  sqlite3_close(db);
  return n;
}

std::unique_ptr<HistoryStore> OpenWritable(const std::string& path) {
  std::string why;
  auto store = HistoryStore::Open(path, HistoryStore::Access::ReadWrite, &why);
  EXPECT_TRUE(store) << why;
  return store;
}

TEST(HistoryStore, VisitsAreCountedRetitledFoundAndDeleted) {
  const std::string path = Fresh("visits.db");
  auto store = OpenWritable(path);
  ASSERT_TRUE(store);
  ASSERT_TRUE(store->Begin());
  EXPECT_TRUE(store->AddVisit("https://a.example/one", "One", 1 * kDay));
  EXPECT_TRUE(store->AddVisit("https://a.example/two", "", 2 * kDay));
  EXPECT_TRUE(store->AddVisit("https://a.example/one", "", 3 * kDay));  // a title not known yet keeps the old one
  EXPECT_TRUE(store->AddVisit("http://b.example/100%_off", "Sale", 3 * kDay + 5));
  EXPECT_TRUE(store->SetTitle("https://a.example/two", "Two"));
  ASSERT_TRUE(store->Commit());

  auto visits = store->Visits("", 10);
  ASSERT_EQ(visits.size(), 4u);
  EXPECT_EQ(visits[0].url, "http://b.example/100%_off");
  EXPECT_EQ(visits[1].title, "One");
  EXPECT_EQ(visits[3].title, "One");
  EXPECT_EQ(visits[2].title, "Two");
  EXPECT_EQ(store->Visits("two", 10).size(), 1u);
  EXPECT_EQ(store->Visits("", 2).size(), 2u);

  auto pages = store->PagesWith({"a.example"}, 10);
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(pages[0].url, "https://a.example/one");
  EXPECT_EQ(pages[0].visits, 2);
  EXPECT_EQ(pages[0].lastVisit, 3 * kDay);

  // A deleted visit lowers its page's count; a page without visits goes.
  ASSERT_TRUE(store->DeleteVisits({visits[1].id}));
  pages = store->PagesWith({"one"}, 10);
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(pages[0].visits, 1);
  EXPECT_EQ(pages[0].lastVisit, 1 * kDay);
  ASSERT_TRUE(store->DeleteHost("b.example"));
  EXPECT_TRUE(store->PagesWith({"sale"}, 10).empty());
  ASSERT_TRUE(store->DeleteBetween(2 * kDay, 3 * kDay));
  EXPECT_EQ(store->Visits("", 10).size(), 1u);
  ASSERT_TRUE(store->DeleteBefore(2 * kDay));
  EXPECT_TRUE(store->Visits("", 10).empty());
  ASSERT_TRUE(store->AddVisit("https://c.example/", "C", 4 * kDay));
  {
    // A reader (a second, private copy) sees what is written while the writer goes on,
    // and holds the writer up in nothing.
    std::string why;
    auto reader = HistoryStore::Open(path, HistoryStore::Access::ReadOnly, &why);
    ASSERT_TRUE(reader) << why;
    ASSERT_TRUE(store->Begin());
    ASSERT_TRUE(store->AddVisit("https://unfinished.example/", "U", 5 * kDay));
    EXPECT_EQ(reader->Visits("", 10).size(), 1u);
    ASSERT_TRUE(store->Commit());
    EXPECT_EQ(reader->Visits("", 10).size(), 2u);
    ASSERT_TRUE(store->DeleteHost("unfinished.example"));
  }
  store.reset();

  // What was written is there when the file opens again, also read-only.
  std::string why;
  auto reader = HistoryStore::Open(path, HistoryStore::Access::ReadOnly, &why);
  ASSERT_TRUE(reader) << why;
  ASSERT_EQ(reader->Visits("", 10).size(), 1u);
  EXPECT_FALSE(reader->AddVisit("https://d.example/", "D", 5 * kDay));
  ASSERT_TRUE(OpenWritable(path)->DeleteAll());
  EXPECT_TRUE(OpenWritable(path)->Visits("", 10).empty());
}

// A search's % and _ are letters, not patterns, and so is the escape; SQL in it is only
// text.
TEST(HistoryStore, ASearchFindsItsTextLiterally) {
  const std::string path = Fresh("literal.db");
  auto store = OpenWritable(path);
  ASSERT_TRUE(store);
  const char* titles[] = {"a_b", "axb", "a%b", "axxb", "a\\b", "ab", "100% off"};
  for (int i = 0; i < 7; ++i)
    ASSERT_TRUE(store->AddVisit("https://site.example/" + std::to_string(i), titles[i], i * kDay));
  struct Case {
    const char* search;
    std::vector<std::string> found;  // titles, newest first
  } cases[] = {
      {"a_b", {"a_b"}},
      {"a%b", {"a%b"}},
      {"%", {"100% off", "a%b"}},
      {"_", {"a_b"}},
      {"a\\b", {"a\\b"}},
      {"'; DROP TABLE visits; --", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.search);
    std::vector<std::string> got;
    for (const HistoryVisit& v : store->Visits(c.search, 10)) got.push_back(v.title);
    EXPECT_EQ(got, c.found);
  }
  EXPECT_EQ(store->Visits("", 10).size(), 7u);
}

// However its visits go (the trim of old ones, a range, a site, chosen ones), a page
// left with none is gone from the suggestions and from the words they are found by, and
// a page that keeps some counts only those.
TEST(HistoryStore, APageLeftWithNoVisitsIsGoneFromTheSuggestionsAndTheWords) {
  struct Case {
    const char* name;
    std::function<bool(HistoryStore&, const std::vector<HistoryVisit>&)> remove;  // of the visits, oldest first
  } cases[] = {
      {"trim", [](HistoryStore& s, const auto&) { return s.DeleteBefore(3 * kDay); }},
      {"trim in steps",
       [](HistoryStore& s, const auto&) {
         HistoryStore::Step step;
         while ((step = s.TrimStep(3 * kDay)) == HistoryStore::Step::More) {
         }
         return step == HistoryStore::Step::Done;
       }},
      {"range", [](HistoryStore& s, const auto&) { return s.DeleteBetween(1 * kDay, 3 * kDay); }},
      {"chosen", [](HistoryStore& s, const auto& v) { return s.DeleteVisits({v[0].id, v[1].id}); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = Fresh(std::string(c.name) + ".db");
    auto store = OpenWritable(path);
    ASSERT_TRUE(store);
    // The old page has one visit, the kept one an old and a new one.
    ASSERT_TRUE(store->AddVisit("https://old.example/zebra", "Quagga stripes", 1 * kDay));
    ASSERT_TRUE(store->AddVisit("https://kept.example/", "Kept page", 2 * kDay));
    ASSERT_TRUE(store->AddVisit("https://kept.example/", "", 4 * kDay));
    std::vector<HistoryVisit> visits = store->Visits("", 10);
    std::reverse(visits.begin(), visits.end());
    ASSERT_EQ(visits.size(), 3u);
    ASSERT_EQ(store->PagesWith({"quagga"}, 10).size(), 1u);
    // The window's reader, with the most visited pages read ahead before.
    std::string why;
    auto reader = HistoryStore::Open(path, HistoryStore::Access::ReadOnly, &why);
    ASSERT_TRUE(reader) << why;
    reader->Prepare();
    ASSERT_TRUE(c.remove(*store, visits)) << store->LastError();
    for (HistoryStore* s : {store.get(), reader.get()})
      for (const char* word : {"quagga", "zebra", "old.example"})
        EXPECT_TRUE(s->PagesWith({word}, 10).empty()) << word << (s == reader.get() ? " (the reader)" : "");
    ASSERT_EQ(reader->PagesWith({"kept"}, 10).size(), 1u);
    EXPECT_EQ(reader->PagesWith({"kept"}, 10)[0].visits, 1);
    reader.reset();
    const auto kept = store->PagesWith({"kept"}, 10);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].visits, 1);
    EXPECT_EQ(kept[0].lastVisit, 4 * kDay);
    store.reset();
    EXPECT_EQ(Number(path, "SELECT count(*) FROM pages"), 1);
    EXPECT_EQ(Number(path, "SELECT count(*) FROM page_words WHERE page_id NOT IN (SELECT id FROM pages)"), 0);
    EXPECT_GT(Number(path, "SELECT count(*) FROM page_words"), 0);
  }
}

// A history of a few thousand pages, most of them visited long ago: the trim at the
// start and Delete browsing data each leave a smaller file, with the space given back
// to the disk, and no log beside it once closed. Alike for a file made before the
// store gave space back, which is rewritten once.
TEST(HistoryStore, TheTrimAndDeletingEverythingShrinkTheFileAndLeaveNoLog) {
  for (bool madeBefore : {false, true}) {
    SCOPED_TRACE(madeBefore ? "a file made before" : "a file made now");
    const std::string path = Fresh(madeBefore ? "shrink-old.db" : "shrink.db");
    if (madeBefore) {
      // As the first schema was made: nothing said of giving space back.
      Sql(path, (std::string(kFirstSchema) + "PRAGMA user_version = 1;").c_str());
    }
    auto size = [&] {
      GStatBuf st{};
      return g_stat(path.c_str(), &st) == 0 ? static_cast<int64_t>(st.st_size) : -1;
    };
    auto noLog = [&] {
      return !g_file_test((path + "-wal").c_str(), G_FILE_TEST_EXISTS) &&
             !g_file_test((path + "-shm").c_str(), G_FILE_TEST_EXISTS);
    };
    {
      auto store = OpenWritable(path);
      ASSERT_TRUE(store);
      ASSERT_TRUE(store->Begin());
      for (int i = 0; i < 4000; ++i) {
        const std::string title = "Page " + std::to_string(i) + " about" + std::string(120, 'x') + std::to_string(i);
        // Three in four visited long ago.
        ASSERT_TRUE(store->AddVisit("https://site" + std::to_string(i % 50) + ".example/" + std::to_string(i), title,
                                    (i % 4 ? 1 : 100) * kDay + i));
      }
      ASSERT_TRUE(store->Commit());
    }
    EXPECT_TRUE(noLog());
    const int64_t full = size();
    ASSERT_GT(full, 1000000);

    auto upkeep = [&](int64_t trimBefore) {
      auto store = OpenWritable(path);
      ASSERT_TRUE(store);
      HistoryStore::Step step;
      while ((step = store->TrimStep(trimBefore)) == HistoryStore::Step::More) {
      }
      ASSERT_EQ(step, HistoryStore::Step::Done) << store->LastError();
      while ((step = store->ReclaimStep()) == HistoryStore::Step::More) {
      }
      ASSERT_EQ(step, HistoryStore::Step::Done) << store->LastError();
    };
    upkeep(50 * kDay);
    EXPECT_TRUE(noLog());
    const int64_t trimmed = size();
    EXPECT_LT(trimmed, full / 2) << full;
    EXPECT_EQ(Number(path, "SELECT count(*) FROM visits"), 1000);
    EXPECT_EQ(Number(path, "PRAGMA auto_vacuum"), 2) << "from now on given back a step at a time";

    {
      auto store = OpenWritable(path);
      ASSERT_TRUE(store);
      ASSERT_TRUE(store->Begin() && store->DeleteAll() && store->Commit()) << store->LastError();
    }
    upkeep(0);
    EXPECT_TRUE(noLog());
    EXPECT_LT(size(), trimmed / 4) << trimmed;
    EXPECT_LT(size(), 100000);
    auto store = OpenWritable(path);
    ASSERT_TRUE(store);
    EXPECT_TRUE(store->Visits("", 10).empty());
    EXPECT_TRUE(store->AddVisit("https://a.example/", "A", 1));
  }
}

// Read page by page, the visits come whole and in Visits()'s order, also where several
// share one instant; the bound on age and the text narrow them as Visits() would.
TEST(HistoryStore, VisitsReadInPagesGiveTheWholeListInOrder) {
  const std::string path = Fresh("pages.db");
  auto store = OpenWritable(path);
  ASSERT_TRUE(store);
  EXPECT_EQ(store->Span().lastId, 0);
  ASSERT_TRUE(store->Begin());
  for (int i = 0; i < 23; ++i)
    ASSERT_TRUE(store->AddVisit("https://s" + std::to_string(i % 3) + ".example/" + std::to_string(i),
                                i % 2 ? "Odd" : "Even", (i / 4) * kDay));  // four visits an instant
  ASSERT_TRUE(store->Commit());
  const HistoryStore::VisitSpan span = store->Span();
  EXPECT_EQ(span.firstTime, 0);

  struct Case {
    const char* containing;
    int64_t since;
    size_t page;
  };
  for (const Case& c : {Case{"", INT64_MIN, 5}, Case{"", INT64_MIN, 4}, Case{"", INT64_MIN, 1}, Case{"odd", INT64_MIN, 3},
                        Case{"s1.example", INT64_MIN, 2}, Case{"", 3 * kDay, 5}, Case{"even", 2 * kDay, 100}}) {
    SCOPED_TRACE(std::string(c.containing) + " since " + std::to_string(c.since / kDay) + " by " +
                 std::to_string(c.page));
    std::vector<HistoryVisit> whole;
    for (const HistoryVisit& v : store->Visits(c.containing, 100))
      if (v.time >= c.since) whole.push_back(v);
    std::vector<HistoryVisit> paged;
    HistoryStore::VisitKey after;
    while (true) {
      auto page = store->VisitsAfter(c.containing, after, c.since, c.page);
      ASSERT_LE(page.size(), c.page);
      if (page.empty()) break;
      paged.insert(paged.end(), page.begin(), page.end());
      after = {page.back().time, page.back().id};
    }
    ASSERT_EQ(paged.size(), whole.size());
    for (size_t i = 0; i < whole.size(); ++i) EXPECT_EQ(paged[i].id, whole[i].id) << i;
  }

  // A pass over the pages in ranges of ids finds each matching visit once.
  for (const char* containing : {"", "odd", "s2.example", "nothing"}) {
    SCOPED_TRACE(containing);
    std::set<int64_t> whole, passed;
    for (const HistoryVisit& v : store->Visits(containing, 100)) whole.insert(v.id);
    for (int64_t from = 0; from <= store->Span().lastPage; from += 4)
      for (const HistoryVisit& v : store->VisitsOfPages(containing, from, from + 4))
        EXPECT_TRUE(passed.insert(v.id).second) << v.id;
    EXPECT_EQ(passed, whole);
  }
  EXPECT_EQ(store->Span().lastPage, 23);

  // Those written since a known visit, newest first, also ones older in time.
  ASSERT_TRUE(store->Begin());
  ASSERT_TRUE(store->AddVisit("https://new.example/", "New", 9 * kDay));
  ASSERT_TRUE(store->AddVisit("https://odd.example/late", "Odd", kDay / 2));
  ASSERT_TRUE(store->Commit());
  auto written = store->VisitsWrittenAfter("", span.lastId, 10);
  ASSERT_EQ(written.size(), 2u);
  EXPECT_EQ(written[0].url, "https://new.example/");
  EXPECT_EQ(written[1].url, "https://odd.example/late");
  ASSERT_EQ(store->VisitsWrittenAfter("odd", span.lastId, 10).size(), 1u);
  EXPECT_TRUE(store->VisitsWrittenAfter("", store->Span().lastId, 10).empty());
  EXPECT_EQ(store->Span().lastId, written[1].id) << "the last written, though older";
  ASSERT_TRUE(store->DeleteAll());
  EXPECT_EQ(store->Span().lastId, 0);
  EXPECT_TRUE(store->VisitsAfter("", {}, INT64_MIN, 10).empty());
}

TEST(HistoryStore, AFileOfTheFirstSchemaIsBroughtUpToDate) {
  const std::string path = Fresh("schema1.db");
  Sql(path, (std::string(kFirstSchema) +
             "INSERT INTO pages VALUES(1, 'https://Old.Example:8080/x', 'Old', 1, 7);"
             "INSERT INTO visits VALUES(1, 1, 7);"
             "PRAGMA user_version = 1;")
                .c_str());
  auto store = OpenWritable(path);
  ASSERT_TRUE(store);
  ASSERT_EQ(store->Visits("", 10).size(), 1u);
  EXPECT_EQ(store->PagesWith({"old"}, 10).size(), 1u) << "the page's words, found from its address and title";
  ASSERT_TRUE(store->DeleteHost("old.example"));  // the new column, filled from the address
  EXPECT_TRUE(store->Visits("", 10).empty());
  store.reset();
  EXPECT_EQ(Number(path, "PRAGMA user_version"), HistoryStore::kSchemaVersion);
}

// The suggestions' candidates come from the pages' words rather than from reading every
// page: whatever is typed, they rank as all the pages would.
TEST(HistoryStore, ThePagesWordsGiveWhatReadingEveryPageWould) {
  const std::string path = Fresh("words.db");
  auto store = OpenWritable(path);
  ASSERT_TRUE(store);
  const std::vector<HistoryPage> pages = {
      {"https://www.python.org/", "Welcome to Python.org", 4, 9 * kDay},
      {"https://docs.python.org/3/library/string.html", "string \xe2\x80\x94 Common string operations", 3, 8 * kDay},
      {"https://realpython.com/python-f-strings/", "Python's F-String for String Interpolation", 2, 7 * kDay},
      {"https://www.example.org/M\xc3\xbcnchen?q=stadt&x=1", "M\xc3\xbcnchen", 1, 6 * kDay},
      {"http://[::1]:8080/local", "", 1, 5 * kDay},
      {"file:///home/me/notes.txt", "notes.txt", 2, 4 * kDay},
      {"https://long.example/" + std::string(300, 'w'), std::string(100, 'x') + " end", 1, 3 * kDay},
  };
  ASSERT_TRUE(store->Begin());
  for (const HistoryPage& p : pages)
    for (int64_t v = 0; v < p.visits; ++v) ASSERT_TRUE(store->AddVisit(p.url, "", p.lastVisit - v));
  for (const HistoryPage& p : pages) ASSERT_TRUE(store->SetTitle(p.url, p.title));
  ASSERT_TRUE(store->Commit());
  // Strings, not pointers: a long word built here must outlive the loop.
  const std::string typed[] = {"py", "python.o", "f-str", "string com", "m\xc3\x9cnch", "stadt", "[::1", "1]:80",
                               "notes.t", "/home", "?", "3/lib", "www.", "x", std::string(30, 'w'), "end xx", "zzz"};
  for (const std::string& t : typed) {
    SCOPED_TRACE(t);
    const auto found = store->PagesWith(TypedWordsOf(t), 100);
    std::vector<std::string> want, got;
    for (const Suggestion& s : RankSuggestions(pages, t, 10 * kDay, 10)) want.push_back(s.url);
    for (const Suggestion& s : RankSuggestions(found, t, 10 * kDay, 10)) got.push_back(s.url);
    EXPECT_EQ(got, want);
    EXPECT_EQ(found.size(), want.size()) << "only pages that suit";
  }
  // A new title's words find the page, the old one's no longer do; a page that goes
  // takes its words along.
  ASSERT_TRUE(store->SetTitle("https://www.python.org/", "Snakes"));
  EXPECT_EQ(store->PagesWith({"snak"}, 10).size(), 1u);
  EXPECT_TRUE(store->PagesWith({"welcome"}, 10).empty());
  ASSERT_TRUE(store->DeleteHost("docs.python.org"));
  EXPECT_TRUE(store->PagesWith({"operations"}, 10).empty());
  ASSERT_TRUE(store->DeleteAll());
  store.reset();
  EXPECT_EQ(Number(path, "SELECT count(*) FROM page_words"), 0);
}

// Words of few pages, of thousands, and of nearly all: each way of finding the
// candidates gives the most visited pages that suit first.
TEST(HistoryStore, RareAndCommonWordsGiveTheMostVisitedPagesFirst) {
  const std::string path = Fresh("common.db");
  auto store = OpenWritable(path);
  ASSERT_TRUE(store);
  ASSERT_TRUE(store->Begin());
  for (int i = 0; i < 21000; ++i) {
    const std::string n = std::to_string(i);
    std::string title = "Common page " + n + (i % 4 == 0 ? " quarter" : "") + (i % 500 == 0 ? " rare" : "");
    ASSERT_TRUE(store->AddVisit("https://site.example/" + n, title, i));
  }
  // The best of each: a few pages visited more.
  for (auto [i, more] : {std::pair{20500, 5}, {20004, 4}, {20000, 3}, {7, 2}, {8, 1}})
    for (int v = 0; v < more; ++v) ASSERT_TRUE(store->AddVisit("https://site.example/" + std::to_string(i), "", 30000));
  ASSERT_TRUE(store->Commit());
  struct Case {
    std::vector<std::string> words;
    size_t count;
    std::vector<std::string> first;
  } cases[] = {
      {{"rare"}, 42, {"https://site.example/20500", "https://site.example/20000"}},
      {{"quar"},
       50,
       {"https://site.example/20500", "https://site.example/20004", "https://site.example/20000",
        "https://site.example/8"}},
      {{"common"}, 50, {"https://site.example/20500", "https://site.example/20004", "https://site.example/20000"}},
      {{"common", "rare"}, 42, {"https://site.example/20500", "https://site.example/20000"}},
      {{"site.example/7"}, 50, {"https://site.example/7"}},
  };
  // Asked again, once the store has learnt which words are common, the same pages.
  for (int round = 0; round < 2; ++round) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.words[0] + (c.words.size() > 1 ? " " + c.words[1] : "") + " round " + std::to_string(round));
      const auto found = store->PagesWith(c.words, 50);
      EXPECT_EQ(found.size(), c.count);
      for (size_t i = 0; i < c.first.size() && i < found.size(); ++i) EXPECT_EQ(found[i].url, c.first[i]) << i;
    }
  }
}

// A reader keeps the most visited pages between keys: what a writer (or another copy)
// changes since must show at the next key, never what it read before.
TEST(HistoryStore, AReaderSeesWhatTheWriterChangedSince) {
  const std::string path = Fresh("reader.db");
  auto writer = OpenWritable(path);
  ASSERT_TRUE(writer);
  ASSERT_TRUE(writer->AddVisit("https://a.example/one", "Alpha one", 1 * kDay));
  ASSERT_TRUE(writer->AddVisit("https://a.example/two", "Alpha two", 2 * kDay));
  std::string why;
  auto reader = HistoryStore::Open(path, HistoryStore::Access::ReadOnly, &why);
  ASSERT_TRUE(reader) << why;
  reader->Prepare();
  auto urls = [&](const std::vector<std::string>& words) {
    std::vector<std::string> out;
    for (const HistoryPage& p : reader->PagesWith(words, 10)) out.push_back(p.url);
    return out;
  };
  EXPECT_EQ(urls({"alpha"}), (std::vector<std::string>{"https://a.example/two", "https://a.example/one"}));
  ASSERT_TRUE(writer->SetTitle("https://a.example/one", "Beta one"));
  for (int v = 0; v < 3; ++v) ASSERT_TRUE(writer->AddVisit("https://a.example/three", "Alpha three", 3 * kDay));
  EXPECT_EQ(urls({"alpha"}), (std::vector<std::string>{"https://a.example/three", "https://a.example/two"}));
  EXPECT_EQ(urls({"beta"}), (std::vector<std::string>{"https://a.example/one"}));
  ASSERT_TRUE(writer->DeleteAll());
  EXPECT_TRUE(urls({"alpha"}).empty());
}

TEST(HistoryStore, UnusableFilesAreRefusedAndLeftAsTheyWere) {
  // A history with one visit, to damage.
  const std::string good = Fresh("good.db");
  {
    auto store = OpenWritable(good);
    ASSERT_TRUE(store);
    ASSERT_TRUE(store->Begin());
    for (int i = 0; i < 2000; ++i)
      ASSERT_TRUE(store->AddVisit("https://example.org/page/" + std::to_string(i), std::string(200, 't'), i));
    ASSERT_TRUE(store->Commit());
  }
  const std::string whole = ReadText(good);
  ASSERT_GT(whole.size(), 100000u);

  struct Case {
    const char* name;
    std::string bytes;  // the file's contents; "" for a case that makes its own
    const char* reason;
  } cases[] = {
      {"truncated.db", whole.substr(0, whole.size() / 2), "damaged"},
      {"header-only.db", whole.substr(0, 100), "damaged"},
      {"text.db", "places.sqlite? no, a letter to a friend\n", "not a database"},
      {"short.db", "SQLite", "not a database"},
      {"garbage.db", "SQLite format 3" + std::string(1, '\0') + std::string(5000, '\xff'), "not a database"},
      {"foreign.db", "", "another program"},
      {"newer.db", "", "newer"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = Fresh(c.name);
    if (!c.bytes.empty()) WriteText(path, c.bytes);
    if (std::string(c.name) == "foreign.db") Sql(path, "CREATE TABLE moz_places(id INTEGER, url TEXT);");
    if (std::string(c.name) == "newer.db") {
      Sql(path, "CREATE TABLE pages(id INTEGER); CREATE TABLE visits(id INTEGER); PRAGMA user_version = 99;");
    }
    const std::string before = ReadText(path);
    std::string why;
    EXPECT_FALSE(HistoryStore::Open(path, HistoryStore::Access::ReadWrite, &why));
    EXPECT_NE(why.find(c.reason), std::string::npos) << why;
    EXPECT_EQ(ReadText(path), before) << "the file is never changed";
    EXPECT_FALSE(g_file_test((path + "-wal").c_str(), G_FILE_TEST_EXISTS));
    // Until the user clears history, which makes it anew.
    ASSERT_TRUE(HistoryStore::Remove(path, &why)) << why;
    auto fresh = OpenWritable(path);
    ASSERT_TRUE(fresh);
    EXPECT_TRUE(fresh->AddVisit("https://a.example/", "A", 1));
  }

  // An index that disagrees with its table: the header and the schema are good, the
  // whole file read through is not. Refused, and left as it is, when it is read through:
  // at its first use, and a week after the last time.
  for (const char* checked : {"", "8 days ago"}) {
    SCOPED_TRACE(std::string("read through: ") + (*checked ? checked : "never"));
    const std::string path = Fresh("index.db");
    WriteText(path, whole);
    Sql(path,
        "PRAGMA writable_schema = ON;"
        "UPDATE sqlite_schema SET sql = 'CREATE INDEX visits_time ON visits(page_id)' WHERE name = 'visits_time';");
    if (*checked)
      Sql(path, ("UPDATE store_notes SET value = " + std::to_string(g_get_real_time() - 8 * kDay) +
                 " WHERE name = 'checked'").c_str());
    else
      Sql(path, "DELETE FROM store_notes");
    const std::string before = ReadText(path);
    auto store = OpenWritable(path);
    ASSERT_TRUE(store);
    ASSERT_TRUE(store->CheckDue(g_get_real_time()));
    EXPECT_EQ(store->CheckWhole(g_get_real_time()), HistoryStore::Check::Damaged);
    EXPECT_NE(store->LastError().find("damaged"), std::string::npos) << store->LastError();
    store.reset();
    EXPECT_EQ(ReadText(path), before) << "the file is never changed";
    EXPECT_FALSE(g_file_test((path + "-wal").c_str(), G_FILE_TEST_EXISTS));
  }
  // A whole file read through is not read again for a week.
  {
    auto store = OpenWritable(good);
    ASSERT_TRUE(store);
    EXPECT_FALSE(store->CheckDue(g_get_real_time())) << "made now, and so whole";
    Sql(good, "DELETE FROM store_notes");
    ASSERT_TRUE(store->CheckDue(g_get_real_time()));
    EXPECT_EQ(store->CheckWhole(g_get_real_time()), HistoryStore::Check::Whole);
    EXPECT_FALSE(store->CheckDue(g_get_real_time() + 6 * kDay));
    EXPECT_TRUE(store->CheckDue(g_get_real_time() + 7 * kDay));
    // An interrupt that comes when nothing runs (a step just ended) stops nothing later.
    store->Interrupt();
    EXPECT_TRUE(store->AddVisit("https://after.example/", "After", 1)) << store->LastError();
  }

  // A file of zero bytes holds nothing to lose: it becomes a new history.
  const std::string zero = Fresh("zero.db");
  WriteText(zero, "");
  auto store = OpenWritable(zero);
  ASSERT_TRUE(store);
  EXPECT_TRUE(store->AddVisit("https://a.example/", "A", 1));
}

TEST(HistoryStore, AFileLockedByAnotherWriterOrReadOnlyIsRefused) {
  const std::string path = Fresh("locked.db");
  ASSERT_TRUE(OpenWritable(path));
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  std::string why;
  EXPECT_FALSE(HistoryStore::Open(path, HistoryStore::Access::ReadWrite, &why));
  EXPECT_NE(why.find("in use by another program"), std::string::npos) << why;
  ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(other);
  EXPECT_TRUE(OpenWritable(path));

  if (geteuid() == 0) GTEST_SKIP() << "root writes read-only files";
  const std::string readonly = Fresh("readonly.db");
  ASSERT_TRUE(OpenWritable(readonly));
  ASSERT_EQ(g_chmod(readonly.c_str(), 0400), 0);
  why.clear();
  EXPECT_FALSE(HistoryStore::Open(readonly, HistoryStore::Access::ReadWrite, &why));
  EXPECT_NE(why.find("cannot be written"), std::string::npos) << why;
  g_chmod(readonly.c_str(), 0600);
}

}  // namespace
}  // namespace zlv
