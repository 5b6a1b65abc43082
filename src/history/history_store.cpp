#include "history/history_store.h"

#include <fcntl.h>
#include <glib.h>
#include <glib/gstdio.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <climits>
#include <cstring>
#include <set>
#include <unordered_set>

#include "history/ranking.h"

namespace zlv {
namespace {

// Another writer holds the file this long at most before it counts as locked.
constexpr int kBusyMs = 250;
// Old visits go this many at a time: a batch takes some tens of milliseconds, and the
// visits and deletions of the moment are written between batches.
constexpr int64_t kTrimBatch = 400;
// The words of the pages the trim removed are swept out afterwards, in the words'
// order, this many read a step: a page's words lie all over the word index, and
// removing them page by page would write most of the index again at every batch.
constexpr int64_t kSweepBatch = 20000;
// Pages of the file (4 kB each) given back to the file system by one step.
constexpr int64_t kReclaimPages = 256;
// The log beside the file is folded in every 1000 pages (4 MB) or so, and cut back to
// that size once folded in: it stays small however long the program runs.
constexpr int kLogFrames = 1000;
constexpr const char* kLogLimit = "PRAGMA journal_size_limit = 4194304";
// The pages the writer keeps once written: it reads through the file's mapping, and
// would otherwise hold on to some 2 MB of what a long session wrote. A step of the trim
// writes some thousand pages, which it keeps while it runs.
constexpr const char* kWriterCache = "PRAGMA cache_size = -128";
constexpr const char* kTrimCache = "PRAGMA cache_size = -4096";

// The first schema, kept so that a file made with it is brought up to date.
constexpr const char* kSchema1 =
    "CREATE TABLE pages(id INTEGER PRIMARY KEY, url TEXT NOT NULL UNIQUE, title TEXT NOT NULL DEFAULT '',"
    " visit_count INTEGER NOT NULL DEFAULT 0, last_visit INTEGER NOT NULL DEFAULT 0);"
    "CREATE TABLE visits(id INTEGER PRIMARY KEY,"
    " page_id INTEGER NOT NULL REFERENCES pages(id) ON DELETE CASCADE, time INTEGER NOT NULL);"
    "CREATE INDEX visits_time ON visits(time);"
    "CREATE INDEX visits_page ON visits(page_id);";

// The words pages are found by, for the suggestions: the store looks up the parts of the
// typed words rather than reading every page.
constexpr const char* kSchema3 =
    "CREATE TABLE page_words(word TEXT NOT NULL, page_id INTEGER NOT NULL, PRIMARY KEY(word, page_id))"
    " WITHOUT ROWID;"
    "CREATE INDEX pages_rank ON pages(visit_count DESC, last_visit DESC);";

// What the store notes about the file itself: when it was last read through for damage.
constexpr const char* kSchema4 =
    "CREATE TABLE store_notes(name TEXT PRIMARY KEY, value INTEGER NOT NULL) WITHOUT ROWID;";

// The suggestions' candidates: the pages with every part of the typed words, read from
// the words for each part that has at most kWordPages; when all parts are commoner, the
// kWalked most visited pages. Up to kFewPages candidates are read and sorted at once,
// more are met in order walking the pages; at most kMatched are read whole and matched
// against the typed words.
constexpr size_t kWordPages = 20000, kFewPages = 2000, kWalked = 5000, kMatched = 1500;

// One prepared statement with its parameters bound by position.
class Statement {
 public:
  Statement(sqlite3* db, const char* sql) : db_(db) {
    if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK) stmt_ = nullptr;
  }
  // From HistoryStore::Kept: one it keeps is left ready for the next use.
  Statement(sqlite3* db, std::pair<sqlite3_stmt*, bool> given) : db_(db), stmt_(given.first), kept_(given.second) {}
  ~Statement() {
    if (!kept_) {
      sqlite3_finalize(stmt_);
      return;
    }
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
  }
  explicit operator bool() const { return stmt_ != nullptr; }
  Statement& Bind(int i, const std::string& text) {
    if (stmt_) sqlite3_bind_text(stmt_, i, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    return *this;
  }
  Statement& Bind(int i, int64_t value) {
    if (stmt_) sqlite3_bind_int64(stmt_, i, value);
    return *this;
  }
  // SQLITE_ROW, SQLITE_DONE or an error.
  int Step() { return stmt_ ? sqlite3_step(stmt_) : sqlite3_errcode(db_); }
  bool Run() { return Step() == SQLITE_DONE; }
  // Ready to run again, with new parameters.
  void Reset() {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
  }
  int64_t Int(int col) const { return sqlite3_column_int64(stmt_, col); }
  sqlite3_stmt* stmt() const { return stmt_; }
  std::string Text(int col) const {
    const unsigned char* t = sqlite3_column_text(stmt_, col);
    return t ? std::string(reinterpret_cast<const char*>(t), static_cast<size_t>(sqlite3_column_bytes(stmt_, col)))
             : std::string();
  }

 private:
  sqlite3* db_;
  sqlite3_stmt* stmt_ = nullptr;
  bool kept_ = false;
};

// What a failing call means to the user.
std::string Why(sqlite3* db) {
  switch (sqlite3_errcode(db)) {
    case SQLITE_NOTADB:
      return "the history file is not a database";
    case SQLITE_CORRUPT:
      return "the history file is damaged";
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return "the history file is in use by another program";
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_CANTOPEN:
      return "the history file cannot be written";
    case SQLITE_FULL:
      return "the disk is full";
    default:
      return std::string("the history file gave an error: ") + sqlite3_errmsg(db);
  }
}

// "x%y" gives "%x\%y%": the text anywhere, its own % and _ taken literally.
std::string LikeAnywhere(const std::string& text) {
  std::string out = "%";
  for (char c : text) {
    if (c == '%' || c == '_' || c == '\\') out += '\\';
    out += c;
  }
  return out + "%";
}

uint32_t BigEndian(const unsigned char* b, int n) {
  uint32_t v = 0;
  for (int i = 0; i < n; ++i) v = v << 8 | b[i];
  return v;
}

// The file is shorter than the size its header gives: a copy or a write cut short. Only
// known when no log lies beside it, as the log may hold the pages the file lacks.
bool CutShort(const std::string& path, const unsigned char* header, off_t size) {
  GStatBuf log{};
  if (g_stat((path + "-wal").c_str(), &log) == 0 && log.st_size > 0) return false;
  uint32_t pageSize = BigEndian(header + 16, 2);
  if (pageSize == 1) pageSize = 65536;
  if (pageSize < 512 || pageSize > 65536 || (pageSize & (pageSize - 1)) != 0) return false;
  // The size given is good only while it was written with the file's change counter.
  const uint32_t pages = BigEndian(header + 28, 4);
  if (pages == 0 || BigEndian(header + 92, 4) != BigEndian(header + 24, 4)) return false;
  return static_cast<uint64_t>(size) < static_cast<uint64_t>(pages) * pageSize;
}

// After each commit. SQLite's own folding in waits for no reader, and with the window
// reading at each key it seldom gets the whole log in; the log then grows by all that
// is written. This one waits (a moment at most) for the readers to be on the newest
// state, so that the next write begins the log again from its start.
int FoldLogIn(void*, sqlite3* db, const char* name, int frames) {
  if (frames < kLogFrames) return SQLITE_OK;
  sqlite3_wal_checkpoint_v2(db, name, SQLITE_CHECKPOINT_RESTART, nullptr, nullptr);
  return SQLITE_OK;
}

bool LooksLikeSQLite(const std::string& path, bool* empty, std::string* why) {
  *empty = false;
  const int fd = g_open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC, 0);
  if (fd < 0) {
    if (errno == ENOENT) {
      *empty = true;
      return true;
    }
    *why = std::string("the history file cannot be read (") + g_strerror(errno) + ")";
    return false;
  }
  struct stat st{};
  unsigned char header[100] = {};
  bool ok = false;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    *why = "the history file is not a regular file";
  } else if (st.st_size == 0) {
    *empty = ok = true;
  } else if (read(fd, header, 16) != 16 || std::memcmp(header, "SQLite format 3", 16) != 0) {
    *why = "the history file is not a database";
  } else if (read(fd, header + 16, 84) == 84 && CutShort(path, header, st.st_size)) {
    *why = "the history file is damaged: it is shorter than it says";
  } else {
    ok = true;
  }
  close(fd);
  return ok;
}

}  // namespace

std::string HistoryStore::HostOf(const std::string& url) {
  // By hand: a page's address may hold what a strict parser refuses ("100%_off").
  const size_t start = url.find("://");
  if (start == std::string::npos) return "";
  std::string host = url.substr(start + 3, url.find_first_of("/?#", start + 3) - (start + 3));
  const size_t at = host.rfind('@');
  if (at != std::string::npos) host = host.substr(at + 1);
  if (!host.empty() && host[0] == '[') {
    host = host.substr(0, host.find(']') + 1);
  } else {
    host = host.substr(0, host.find(':'));
  }
  for (char& c : host) c = g_ascii_tolower(c);
  return host;
}

std::unique_ptr<HistoryStore> HistoryStore::Open(const std::string& path, Access access, std::string* why) {
  bool empty = false;
  if (!LooksLikeSQLite(path, &empty, why)) return nullptr;
  if (access == Access::ReadOnly && empty) {
    *why = "there is no history yet";
    return nullptr;
  }
  if (access == Access::ReadWrite) {
    gchar* folder = g_path_get_dirname(path.c_str());
    g_mkdir_with_parents(folder, 0700);
    g_free(folder);
  }
  sqlite3* db = nullptr;
  const int flags = access == Access::ReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
  if (sqlite3_open_v2(path.c_str(), &db, flags | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
    *why = db ? Why(db) : "the history file cannot be opened";
    sqlite3_close(db);
    return nullptr;
  }
  std::unique_ptr<HistoryStore> store(new HistoryStore(db));
  sqlite3_busy_timeout(db, kBusyMs);
  sqlite3_extended_result_codes(db, 0);
  auto fail = [&](std::string reason) {
    *why = std::move(reason);
    return nullptr;
  };
  // Each statement is done before the next step: an unfinished one holds a read open.
  int found = 0;
  int64_t ours = 0, anything = 0;
  {
    Statement version(db, "PRAGMA user_version");
    Statement tables(db, "SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name IN ('pages', 'visits')");
    Statement all(db, "SELECT count(*) FROM sqlite_schema");
    if (version.Step() != SQLITE_ROW || tables.Step() != SQLITE_ROW || all.Step() != SQLITE_ROW) return fail(Why(db));
    found = static_cast<int>(version.Int(0));
    ours = tables.Int(0);
    anything = all.Int(0);
  }
  if (found > kSchemaVersion) return fail("the history file was written by a newer Zelvane");
  if (found == 0 ? anything != 0 : ours != 2) return fail("the history file belongs to another program");
  // The suggestions read pages all over the file at each key: straight from the file's
  // mapping, rather than copied in page by page.
  store->Exec("PRAGMA mmap_size = 268435456");
  if (access == Access::ReadOnly) {
    if (found != kSchemaVersion) return fail("the history file is of another version");
    return store;
  }
  // A new file gives back the space deletions free a step at a time; only an empty one
  // can be told so.
  if (found == 0 && anything == 0 && !store->Exec("PRAGMA auto_vacuum = INCREMENTAL")) return fail(Why(db));
  // The store keeps pages and visits together itself: with foreign keys enforced, every
  // deletion would go row by row, and emptying a million pages take seconds.
  // What is deleted is written over where its page is written anyway; a page freed
  // whole is not written again only to be cleared, as the space given back takes it
  // out of the file.
  if (!store->Exec("PRAGMA journal_mode = WAL") || !store->Exec("PRAGMA synchronous = NORMAL") ||
      !store->Exec(kLogLimit) || !store->Exec("PRAGMA secure_delete = FAST") || !store->Exec(kWriterCache))
    return fail(Why(db));
  sqlite3_wal_hook(db, FoldLogIn, nullptr);
  // A writer elsewhere, or a file that cannot be written, shows here rather than later.
  if (!store->Exec("BEGIN IMMEDIATE")) return fail(Why(db));
  const bool migrated = found == kSchemaVersion || store->Migrate(found);
  if (!migrated || !store->Commit()) {
    std::string reason = Why(db);
    store->Exec("ROLLBACK");
    return fail(reason);
  }
  return store;
}

bool HistoryStore::Migrate(int from) {
  if (from < 1 && !Exec(kSchema1)) return false;
  if (from < 2) {
    if (!Exec("ALTER TABLE pages ADD COLUMN host TEXT NOT NULL DEFAULT ''")) return false;
    Statement pages(db_, "SELECT id, url FROM pages");
    if (!pages) return false;
    std::vector<std::pair<int64_t, std::string>> rows;
    while (pages.Step() == SQLITE_ROW) rows.emplace_back(pages.Int(0), pages.Text(1));
    for (const auto& [id, url] : rows) {
      Statement one(db_, "UPDATE pages SET host = ?1 WHERE id = ?2");
      if (!one.Bind(1, HostOf(url)).Bind(2, id).Run()) return false;
    }
    if (!Exec("CREATE INDEX pages_host ON pages(host)")) return false;
  }
  if (from < 3) {
    if (!Exec(kSchema3)) return false;
    Statement pages(db_, "SELECT id, url, title FROM pages");
    if (!pages) return false;
    while (pages.Step() == SQLITE_ROW)
      if (!IndexWords(pages.Int(0), {}, IndexWordsOf(pages.Text(1), pages.Text(2)))) return false;
  }
  if (from < 4) {
    if (!Exec(kSchema4)) return false;
    // A file made now is whole; an older one is read through at its first use.
    Statement checked(db_, "INSERT INTO store_notes(name, value) VALUES('checked', ?1)");
    if (from == 0 && !checked.Bind(1, g_get_real_time()).Run()) return false;
  }
  return Exec(("PRAGMA user_version = " + std::to_string(kSchemaVersion)).c_str());
}

bool HistoryStore::Remove(const std::string& path, std::string* why) {
  for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
    const std::string p = path + suffix;
    if (g_unlink(p.c_str()) != 0 && errno != ENOENT) {
      *why = std::string("the history file cannot be removed (") + g_strerror(errno) + ")";
      return false;
    }
  }
  return true;
}

HistoryStore::~HistoryStore() {
  for (const auto& [sql, stmt] : kept_) sqlite3_finalize(stmt);
  sqlite3_close(db_);
}

std::pair<sqlite3_stmt*, bool> HistoryStore::Kept(const std::string& sql) {
  auto it = kept_.find(sql);
  const bool keep = it == kept_.end() || !sqlite3_stmt_busy(it->second);
  if (it != kept_.end() && keep) return {it->second, true};
  // The same text still running further up (nothing does so today): a copy of its own.
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v3(db_, sql.c_str(), -1, keep ? SQLITE_PREPARE_PERSISTENT : 0, &stmt, nullptr) != SQLITE_OK) {
    sqlite3_finalize(stmt);
    return {nullptr, false};
  }
  if (keep) kept_.emplace(sql, stmt);
  return {stmt, keep};
}

bool HistoryStore::Exec(const char* sql) {
  char* message = nullptr;
  if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
  error_ = Why(db_);
  sqlite3_free(message);
  return false;
}

bool HistoryStore::Begin() { return Exec("BEGIN IMMEDIATE"); }

bool HistoryStore::Commit() {
  if (Exec("COMMIT")) return true;
  const std::string reason = error_;
  Exec("ROLLBACK");
  error_ = reason;
  return false;
}

bool HistoryStore::IndexWords(int64_t page, const std::vector<std::string>& old, const std::vector<std::string>& now) {
  const std::set<std::string> before(old.begin(), old.end()), after(now.begin(), now.end());
  std::vector<std::string> gone, added;
  for (const std::string& w : before)
    if (!after.count(w)) gone.push_back(w);
  for (const std::string& w : after)
    if (!before.count(w)) added.push_back(w);
  // One statement each way: a page's words come and go together. ?1 is the page, ?2 on
  // the words.
  auto places = [](size_t n, bool pairs) {
    std::string out;
    for (size_t i = 0; i < n; ++i) {
      const std::string word = "?" + std::to_string(i + 2);
      out += (i ? ", " : "") + (pairs ? "(" + word + ", ?1)" : word);
    }
    return out;
  };
  if (!gone.empty()) {
    const std::string sql =
        "DELETE FROM page_words WHERE page_id = ?1 AND word IN (" + places(gone.size(), false) + ")";
    Statement del(db_, Kept(sql));
    del.Bind(1, page);
    for (size_t i = 0; i < gone.size(); ++i) del.Bind(static_cast<int>(i + 2), gone[i]);
    if (!del.Run()) return false;
  }
  if (!added.empty()) {
    const std::string sql = "INSERT OR IGNORE INTO page_words(word, page_id) VALUES " + places(added.size(), true);
    Statement add(db_, Kept(sql));
    add.Bind(1, page);
    for (size_t i = 0; i < added.size(); ++i) add.Bind(static_cast<int>(i + 2), added[i]);
    if (!add.Run()) return false;
  }
  return true;
}

bool HistoryStore::Retitle(int64_t page, const std::string& url, const std::string& old, const std::string& title) {
  if (title.empty() || title == old) return true;
  Statement set(db_, Kept("UPDATE pages SET title = ?1 WHERE id = ?2"));
  return set.Bind(1, title).Bind(2, page).Run() && IndexWords(page, IndexWordsOf(url, old), IndexWordsOf(url, title));
}

bool HistoryStore::AddVisit(const std::string& url, const std::string& title, int64_t time) {
  auto failed = [this] {
    error_ = Why(db_);
    return false;
  };
  int64_t id = 0;
  std::string old;
  {
    Statement find(db_, Kept("SELECT id, title FROM pages WHERE url = ?1"));
    const int rc = find.Bind(1, url).Step();
    if (rc == SQLITE_ROW) {
      id = find.Int(0);
      old = find.Text(1);
    } else if (rc != SQLITE_DONE) {
      return failed();
    }
  }
  if (id == 0) {
    Statement page(db_, Kept("INSERT INTO pages(url, title, host, visit_count, last_visit) VALUES(?1, ?2, ?3, 1, ?4)"));
    if (!page.Bind(1, url).Bind(2, title).Bind(3, HostOf(url)).Bind(4, time).Run()) return failed();
    id = sqlite3_last_insert_rowid(db_);
    if (!IndexWords(id, {}, IndexWordsOf(url, title))) return failed();
  } else {
    Statement page(
        db_, Kept("UPDATE pages SET visit_count = visit_count + 1, last_visit = max(last_visit, ?1) WHERE id = ?2"));
    if (!page.Bind(1, time).Bind(2, id).Run() || !Retitle(id, url, old, title)) return failed();
  }
  Statement visit(db_, Kept("INSERT INTO visits(page_id, time) VALUES(?1, ?2)"));
  if (visit.Bind(1, id).Bind(2, time).Run() && Touch()) return true;
  return failed();
}

bool HistoryStore::SetTitle(const std::string& url, const std::string& title) {
  int64_t id = 0;
  std::string old;
  {
    Statement find(db_, Kept("SELECT id, title FROM pages WHERE url = ?1"));
    const int rc = find.Bind(1, url).Step();
    if (rc == SQLITE_DONE) return true;
    if (rc == SQLITE_ROW) {
      id = find.Int(0);
      old = find.Text(1);
    }
  }
  if (id != 0 && Retitle(id, url, old, title) && Touch()) return true;
  error_ = Why(db_);
  return false;
}

bool HistoryStore::Touch() {
  Statement touch(db_, Kept("INSERT INTO store_notes(name, value) VALUES('changed', 1)"
                            " ON CONFLICT(name) DO UPDATE SET value = value + 1"));
  if (touch.Run()) return true;
  error_ = Why(db_);
  return false;
}

int64_t HistoryStore::Number(const char* sql) {
  Statement q(db_, Kept(sql));
  if (q.Step() == SQLITE_ROW) return q.Int(0);
  error_ = Why(db_);
  return -1;
}

bool HistoryStore::TidyPages(const std::vector<int64_t>& pages, bool sweepWords) {
  auto failed = [this] {
    error_ = Why(db_);
    return false;
  };
  Statement count(db_, Kept("SELECT count(*), max(time) FROM visits WHERE page_id = ?1"));
  bool swept = false;
  for (int64_t page : pages) {
    count.Reset();
    if (count.Bind(1, page).Step() != SQLITE_ROW) return failed();
    const int64_t visits = count.Int(0), last = count.Int(1);
    count.Reset();
    if (visits > 0) {
      Statement set(db_, Kept("UPDATE pages SET visit_count = ?1, last_visit = ?2 WHERE id = ?3"));
      if (!set.Bind(1, visits).Bind(2, last).Bind(3, page).Run()) return failed();
      continue;
    }
    Statement del(db_, Kept("DELETE FROM pages WHERE id = ?1"));
    // The last page's number is given again to the next new page, which must not find
    // the old one's words under it.
    if (sweepWords && page < Number("SELECT max(id) FROM pages")) {
      if (!del.Bind(1, page).Run()) return failed();
      swept = true;
      continue;
    }
    // The page goes with its words, found by its own address and title.
    std::vector<std::string> words;
    {
      Statement find(db_, Kept("SELECT url, title FROM pages WHERE id = ?1"));
      const int rc = find.Bind(1, page).Step();
      if (rc == SQLITE_DONE) continue;
      if (rc != SQLITE_ROW) return failed();
      words = IndexWordsOf(find.Text(0), find.Text(1));
    }
    if (!IndexWords(page, words, {}) || !del.Bind(1, page).Run()) return failed();
  }
  // The sweep begins from the first word (again, if one was under way).
  if (swept) {
    Statement from(db_, Kept("INSERT OR REPLACE INTO store_notes(name, value) VALUES('swept_to_word', x''),"
                             " ('swept_to_page', -1)"));
    if (!from.Run()) return failed();
  }
  return true;
}

bool HistoryStore::PagesOfVisits(const std::string& sql, int64_t a, int64_t b, std::vector<int64_t>* pages) {
  Statement q(db_, Kept(sql));
  q.Bind(1, a).Bind(2, b);
  int rc;
  while ((rc = q.Step()) == SQLITE_ROW) pages->push_back(q.Int(0));
  std::sort(pages->begin(), pages->end());
  pages->erase(std::unique(pages->begin(), pages->end()), pages->end());
  if (rc == SQLITE_DONE) return true;
  error_ = Why(db_);
  return false;
}

bool HistoryStore::DeleteVisits(const std::vector<int64_t>& ids) {
  std::vector<int64_t> pages;
  for (int64_t id : ids) {
    if (!PagesOfVisits("SELECT page_id FROM visits WHERE id = ?1", id, 0, &pages)) return false;
    Statement del(db_, Kept("DELETE FROM visits WHERE id = ?1"));
    if (!del.Bind(1, id).Run()) {
      error_ = Why(db_);
      return false;
    }
  }
  return TidyPages(pages) && Touch();
}

bool HistoryStore::DeleteHost(const std::string& host) {
  std::vector<int64_t> pages;
  {
    Statement find(db_, Kept("SELECT id FROM pages WHERE host = ?1"));
    find.Bind(1, host);
    while (find.Step() == SQLITE_ROW) pages.push_back(find.Int(0));
  }
  Statement del(db_, Kept("DELETE FROM visits WHERE page_id IN (SELECT id FROM pages WHERE host = ?1)"));
  if (!del.Bind(1, host).Run()) {
    error_ = Why(db_);
    return false;
  }
  return TidyPages(pages) && Touch();
}

bool HistoryStore::DeleteBetween(int64_t from, int64_t to) {
  std::vector<int64_t> pages;
  if (!PagesOfVisits("SELECT DISTINCT page_id FROM visits WHERE time >= ?1 AND time < ?2", from, to, &pages))
    return false;
  Statement del(db_, Kept("DELETE FROM visits WHERE time >= ?1 AND time < ?2"));
  if (!del.Bind(1, from).Bind(2, to).Run()) {
    error_ = Why(db_);
    return false;
  }
  return TidyPages(pages) && Touch();
}

int64_t HistoryStore::DeleteOldest(int64_t time, int64_t limit, bool sweepWords) {
  // The oldest first, by the index of times, so that the two statements take the same.
  std::vector<int64_t> pages;
  if (!PagesOfVisits("SELECT page_id FROM visits WHERE time < ?1 ORDER BY time, id LIMIT ?2", time, limit, &pages))
    return -1;
  if (pages.empty()) return 0;
  Statement del(
      db_, Kept("DELETE FROM visits WHERE id IN (SELECT id FROM visits WHERE time < ?1 ORDER BY time, id LIMIT ?2)"));
  if (!del.Bind(1, time).Bind(2, limit).Run()) {
    error_ = Why(db_);
    return -1;
  }
  const int64_t removed = sqlite3_changes64(db_);
  return TidyPages(pages, sweepWords) ? removed : -1;
}

bool HistoryStore::DeleteBefore(int64_t time) {
  int64_t removed;
  while ((removed = DeleteOldest(time, kTrimBatch, false)) == kTrimBatch) {
  }
  return removed >= 0 && Touch();
}

bool HistoryStore::DeleteAll() {
  // Without foreign keys, each table is emptied whole rather than row by row.
  return Exec("DELETE FROM visits") && Exec("DELETE FROM page_words") && Exec("DELETE FROM pages") && Touch();
}

HistoryStore::Step HistoryStore::TrimStep(int64_t time) {
  struct Cache {
    HistoryStore& store;
    Cache(HistoryStore& s) : store(s) { store.Exec(kTrimCache); }
    ~Cache() { store.Exec(kWriterCache); }
  } cache(*this);
  if (!Begin()) return Step::Failed;
  // The old visits first, then the words of the pages they took along.
  int64_t removed = DeleteOldest(time, kTrimBatch, true);
  bool more = removed == kTrimBatch;
  if (removed >= 0 && !more) {
    removed = SweepWords();
    more = removed > 0;
  }
  if (removed < 0) {
    const std::string reason = error_;
    Exec("ROLLBACK");
    error_ = reason;
    return Step::Failed;
  }
  // Its batches leave the suggestions' most visited pages as they are until the end: a
  // page they took is not read again, and is not suggested.
  if (!more && !Touch()) {
    Exec("ROLLBACK");
    return Step::Failed;
  }
  if (!Commit()) return Step::Failed;
  return more ? Step::More : Step::Done;
}

int64_t HistoryStore::SweepWords() {
  std::string word;
  int64_t page = 0;
  {
    Statement at(db_, Kept("SELECT (SELECT value FROM store_notes WHERE name = 'swept_to_word'),"
                           " (SELECT value FROM store_notes WHERE name = 'swept_to_page')"));
    if (at.Step() != SQLITE_ROW) {
      error_ = Why(db_);
      return -1;
    }
    if (sqlite3_column_type(at.stmt(), 0) == SQLITE_NULL) return 0;  // no sweep under way
    word = at.Text(0);
    page = at.Int(1);
  }
  std::vector<std::pair<std::string, int64_t>> gone;
  int64_t read = 0;
  {
    Statement next(db_, Kept("SELECT w.word, w.page_id, p.id IS NULL FROM page_words w"
                             " LEFT JOIN pages p ON p.id = w.page_id"
                             " WHERE (w.word, w.page_id) > (?1, ?2) ORDER BY w.word, w.page_id LIMIT ?3"));
    next.Bind(1, word).Bind(2, page).Bind(3, kSweepBatch);
    int rc;
    while ((rc = next.Step()) == SQLITE_ROW) {
      ++read;
      word = next.Text(0);
      page = next.Int(1);
      if (next.Int(2)) gone.emplace_back(word, page);
    }
    if (rc != SQLITE_DONE) {
      error_ = Why(db_);
      return -1;
    }
  }
  for (const auto& [w, p] : gone) {
    Statement del(db_, Kept("DELETE FROM page_words WHERE word = ?1 AND page_id = ?2"));
    if (!del.Bind(1, w).Bind(2, p).Run()) {
      error_ = Why(db_);
      return -1;
    }
  }
  // Where the next step goes on; the notes go once the last word is read. The word is
  // kept as bytes, which no column's type turns into a number.
  Statement note(db_, read < kSweepBatch
                          ? Kept("DELETE FROM store_notes WHERE name IN ('swept_to_word', 'swept_to_page')")
                          : Kept("INSERT OR REPLACE INTO store_notes(name, value) VALUES('swept_to_word', CAST(?1 AS BLOB)),"
                                 " ('swept_to_page', ?2)"));
  if (read >= kSweepBatch) note.Bind(1, word).Bind(2, page);
  if (!note.Run()) {
    error_ = Why(db_);
    return -1;
  }
  return read < kSweepBatch ? 0 : read;
}

HistoryStore::Step HistoryStore::ReclaimStep() {
  const int64_t free = Number("PRAGMA freelist_count"), pages = Number("PRAGMA page_count"),
                mode = Number("PRAGMA auto_vacuum");
  if (free < 0 || pages < 0 || mode < 0) return Step::Failed;
  // The log holds what the steps moved: folded in and cut back at the end.
  auto done = [this] {
    Exec("PRAGMA wal_checkpoint(TRUNCATE)");
    return Step::Done;
  };
  if (free == 0) return Step::Done;
  if (mode == 2) {  // incremental
    if (!Exec(("PRAGMA incremental_vacuum(" + std::to_string(kReclaimPages) + ")").c_str())) return Step::Failed;
    return free > kReclaimPages ? Step::More : done();
  }
  // A little free space is taken again by the visits to come.
  if (free * 4 < pages) return Step::Done;
  // Written whole once, the file can give its space back a step at a time from then on.
  if (!Exec("PRAGMA auto_vacuum = INCREMENTAL") || !Exec("VACUUM")) return Step::Failed;
  return done();
}

bool HistoryStore::CheckDue(int64_t now) {
  Statement q(db_, Kept("SELECT value FROM store_notes WHERE name = 'checked'"));
  if (q.Step() != SQLITE_ROW) return true;
  const int64_t checked = q.Int(0);
  // A clock set back far counts as a week gone.
  return now - checked >= kCheckEveryUs || checked - now >= kCheckEveryUs;
}

HistoryStore::Check HistoryStore::CheckWhole(int64_t now) {
  // Unlike quick_check, this reads every index against its table; the first fault is
  // enough to know.
  int rc;
  std::string first;
  {
    Statement check(db_, "PRAGMA integrity_check(1)");
    rc = check.Step();
    if (rc == SQLITE_ROW) first = check.Text(0);
  }
  if (rc == SQLITE_INTERRUPT) return Check::Interrupted;
  if (rc == SQLITE_CORRUPT || rc == SQLITE_NOTADB || (rc == SQLITE_ROW && first != "ok")) {
    error_ = "the history file is damaged";
    return Check::Damaged;
  }
  if (rc != SQLITE_ROW) {
    error_ = Why(db_);
    return Check::Failed;
  }
  Statement note(db_, Kept("INSERT OR REPLACE INTO store_notes(name, value) VALUES('checked', ?1)"));
  if (note.Bind(1, now).Run()) return Check::Whole;
  error_ = Why(db_);
  return Check::Failed;
}

void HistoryStore::Interrupt() { sqlite3_interrupt(db_); }

std::vector<HistoryVisit> HistoryStore::Visits(const std::string& containing, size_t limit) {
  Statement q(db_, Kept("SELECT v.id, p.url, p.title, v.time FROM visits v JOIN pages p ON p.id = v.page_id"
                        " WHERE ?1 = '' OR p.url LIKE ?2 ESCAPE '\\' OR p.title LIKE ?2 ESCAPE '\\'"
                        " ORDER BY v.time DESC, v.id DESC LIMIT ?3"));
  q.Bind(1, containing).Bind(2, LikeAnywhere(containing)).Bind(3, static_cast<int64_t>(limit));
  std::vector<HistoryVisit> out;
  while (q.Step() == SQLITE_ROW) out.push_back({q.Int(0), q.Text(1), q.Text(2), q.Int(3)});
  return out;
}

std::vector<HistoryVisit> HistoryStore::VisitsAfter(const std::string& containing, VisitKey after, int64_t since,
                                                    size_t limit) {
  // The time bounds alone make the range the index walks; the id orders one instant's visits.
  Statement q(db_, Kept("SELECT v.id, p.url, p.title, v.time FROM visits v JOIN pages p ON p.id = v.page_id"
                        " WHERE v.time <= ?4 AND v.time >= ?6 AND (v.time < ?4 OR v.id < ?5)"
                        " AND (?1 = '' OR p.url LIKE ?2 ESCAPE '\\' OR p.title LIKE ?2 ESCAPE '\\')"
                        " ORDER BY v.time DESC, v.id DESC LIMIT ?3"));
  q.Bind(1, containing).Bind(2, LikeAnywhere(containing)).Bind(3, static_cast<int64_t>(limit));
  q.Bind(4, after.time).Bind(5, after.id).Bind(6, since);
  std::vector<HistoryVisit> out;
  while (q.Step() == SQLITE_ROW) out.push_back({q.Int(0), q.Text(1), q.Text(2), q.Int(3)});
  return out;
}

std::vector<HistoryVisit> HistoryStore::VisitsWrittenAfter(const std::string& containing, int64_t id, size_t limit) {
  // By id alone: the planner would rather walk the whole time index than sort a few.
  Statement q(db_, Kept("SELECT v.id, p.url, p.title, v.time"
                        " FROM visits v NOT INDEXED JOIN pages p ON p.id = v.page_id"
                        " WHERE v.id > ?4"
                        " AND (?1 = '' OR p.url LIKE ?2 ESCAPE '\\' OR p.title LIKE ?2 ESCAPE '\\')"
                        " ORDER BY v.time DESC, v.id DESC LIMIT ?3"));
  q.Bind(1, containing).Bind(2, LikeAnywhere(containing)).Bind(3, static_cast<int64_t>(limit)).Bind(4, id);
  std::vector<HistoryVisit> out;
  while (q.Step() == SQLITE_ROW) out.push_back({q.Int(0), q.Text(1), q.Text(2), q.Int(3)});
  return out;
}

std::vector<HistoryVisit> HistoryStore::VisitsOfPages(const std::string& containing, int64_t fromPage,
                                                      int64_t toPage) {
  // The pages in the file's order, each visit reached from its page: no page read twice.
  Statement q(db_, Kept("SELECT v.id, p.url, p.title, v.time FROM pages p JOIN visits v ON v.page_id = p.id"
                        " WHERE p.id >= ?3 AND p.id < ?4"
                        " AND (?1 = '' OR p.url LIKE ?2 ESCAPE '\\' OR p.title LIKE ?2 ESCAPE '\\')"));
  q.Bind(1, containing).Bind(2, LikeAnywhere(containing)).Bind(3, fromPage).Bind(4, toPage);
  std::vector<HistoryVisit> out;
  while (q.Step() == SQLITE_ROW) out.push_back({q.Int(0), q.Text(1), q.Text(2), q.Int(3)});
  return out;
}

HistoryStore::VisitSpan HistoryStore::Span() {
  // Apart, so that each is one step down its index rather than a walk of all visits.
  Statement q(db_, Kept("SELECT ifnull((SELECT max(id) FROM visits), 0), ifnull((SELECT min(time) FROM visits), 0),"
                        " ifnull((SELECT max(id) FROM pages), 0)"));
  if (q.Step() != SQLITE_ROW) return {};
  return {q.Int(0), q.Int(1), q.Int(2)};
}

void HistoryStore::Prepare() {
  // One read for the version and the pages, as a key's.
  if (!Exec("BEGIN")) return;
  TopPages();
  Exec("COMMIT");
}

const std::vector<HistoryStore::LoweredPage>& HistoryStore::TopPages() {
  // The writer counts its changes in the file, but for the trim's batches (only its end),
  // which would have every key read the pages again while it runs; total_changes counts
  // this connection's own.
  Statement version(db_, Kept("SELECT value FROM store_notes WHERE name = 'changed'"));
  const std::pair<int64_t, int64_t> now{version.Step() == SQLITE_ROW ? version.Int(0) : -1,
                                        sqlite3_total_changes64(db_)};
  if (top_ && now == topVersion_ && now.first != -1) return *top_;
  topVersion_ = now;
  top_.emplace();
  topText_.clear();
  Statement walk(db_, Kept("SELECT id, url, title FROM pages ORDER BY visit_count DESC, last_visit DESC LIMIT ?1"));
  walk.Bind(1, static_cast<int64_t>(kWalked));
  int rc;
  while ((rc = walk.Step()) == SQLITE_ROW) {
    const size_t start = topText_.size();
    topText_ += LowerCase(AddressForMatching(walk.Text(1)));
    const size_t split = topText_.size();
    topText_ += LowerCase(walk.Text(2));
    top_->push_back({walk.Int(0), start, split, topText_.size()});
  }
  // Kept until the file changes: no room held beyond what they take.
  top_->shrink_to_fit();
  topText_.shrink_to_fit();
  if (rc != SQLITE_DONE) {
    g_warning("history_store: the most visited pages could not be read: %s", sqlite3_errmsg(db_));
    top_.reset();  // tried again at the next key
    static const std::vector<LoweredPage> none;
    return none;
  }
  return *top_;
}

std::optional<std::unordered_set<int64_t>> HistoryStore::PagesOfWord(const std::string& key) {
  // A key that begins a common one is commoner still: not worth counting again.
  for (const std::string& common : commonKeys_)
    if (common.rfind(key, 0) == 0) return std::nullopt;
  // No word holds the byte 0xff: key + it lies above every word the key begins.
  const std::string above = key + "\xff";
  // Counted inside SQLite first: a common key's rows are never brought out one by one.
  Statement many(db_, Kept("SELECT 1 FROM page_words WHERE word >= ?1 AND word < ?2 LIMIT 1 OFFSET ?3"));
  many.Bind(1, key).Bind(2, above).Bind(3, static_cast<int64_t>(kWordPages));
  const int counted = many.Step();
  if (counted == SQLITE_ROW) {
    commonKeys_.push_back(key);
    return std::nullopt;
  }
  if (counted != SQLITE_DONE) return std::nullopt;
  Statement q(db_, Kept("SELECT page_id FROM page_words WHERE word >= ?1 AND word < ?2 LIMIT ?3"));
  q.Bind(1, key).Bind(2, above).Bind(3, static_cast<int64_t>(kWordPages) + 1);
  std::unordered_set<int64_t> ids;
  size_t rows = 0;
  int rc;
  while ((rc = q.Step()) == SQLITE_ROW) {
    ids.insert(q.Int(0));
    ++rows;
  }
  if (rc != SQLITE_DONE) return std::nullopt;
  if (rows > kWordPages) {
    commonKeys_.push_back(key);
    return std::nullopt;
  }
  return ids;
}

std::vector<HistoryPage> HistoryStore::PagesWith(const std::vector<std::string>& words, size_t limit) {
  // One read for all the statements below, rather than a lock taken and given back by each.
  struct Reading {
    HistoryStore& store;
    const bool begun = store.Exec("BEGIN");
    ~Reading() {
      if (begun) store.Exec("COMMIT");
    }
  } reading{*this};
  // The pages with every typed word's parts; not known when all of them are common.
  std::optional<std::unordered_set<int64_t>> ids;
  for (const std::string& w : words) {
    for (const std::string& key : IndexKeysOf(w)) {
      std::optional<std::unordered_set<int64_t>> these = PagesOfWord(key);
      if (!these) continue;
      if (ids)
        std::erase_if(*ids, [&](int64_t id) { return !these->count(id); });
      else
        ids = std::move(these);
    }
  }
  Statement page(db_, Kept("SELECT url, title, visit_count, last_visit FROM pages WHERE id = ?1"));
  auto read = [&](int64_t id, HistoryPage* out) {
    page.Reset();
    if (page.Bind(1, id).Step() != SQLITE_ROW) return false;
    *out = {page.Text(0), page.Text(1), page.Int(2), page.Int(3)};
    return true;
  };
  std::vector<HistoryPage> out;
  // The most visited pages first, matched in memory: every other page ranks below them.
  const std::vector<LoweredPage>& top = TopPages();
  size_t matched = 0;
  std::vector<int64_t> metInTop;
  for (const LoweredPage& p : top) {
    if (out.size() >= limit || matched >= kMatched) return out;
    if (ids) {
      if (!ids->count(p.id)) continue;
      metInTop.push_back(p.id);
    }
    ++matched;
    const std::string_view text(topText_);
    if (HistoryPage found; SuitsLowerCase(text.substr(p.start, p.split - p.start),
                                          text.substr(p.split, p.end - p.split), words) &&
                           read(p.id, &found))
      out.push_back(std::move(found));
  }
  // With every part common, the most visited are all that is looked at.
  if (!ids) return out;
  for (int64_t id : metInTop) ids->erase(id);
  if (ids->size() <= kFewPages) {
    // Put in order by their counts first: only the best are read whole and matched.
    struct Ranked {
      int64_t id, visits, last;
    };
    std::vector<Ranked> ranked;
    Statement rank(db_, Kept("SELECT visit_count, last_visit FROM pages WHERE id = ?1"));
    // In the file's order: neighbouring pages share the file's pages.
    std::vector<int64_t> inOrder(ids->begin(), ids->end());
    std::sort(inOrder.begin(), inOrder.end());
    for (int64_t id : inOrder) {
      rank.Reset();
      if (rank.Bind(1, id).Step() == SQLITE_ROW) ranked.push_back({id, rank.Int(0), rank.Int(1)});
    }
    std::sort(ranked.begin(), ranked.end(), [](const Ranked& a, const Ranked& b) {
      return a.visits != b.visits ? a.visits > b.visits : a.last != b.last ? a.last > b.last : a.id < b.id;
    });
    for (size_t i = 0; i < ranked.size() && matched++ < kMatched && out.size() < limit; ++i)
      if (HistoryPage p; read(ranked[i].id, &p) && SuitsWords(p.url, p.title, words)) out.push_back(std::move(p));
    return out;
  }
  // Met in order below the most visited: with the pages known, only their place is read.
  Statement walk(db_, Kept("SELECT id FROM pages ORDER BY visit_count DESC, last_visit DESC LIMIT -1 OFFSET ?1"));
  walk.Bind(1, static_cast<int64_t>(top.size()));
  int rc = SQLITE_ROW;
  while (out.size() < limit && matched < kMatched && (rc = walk.Step()) == SQLITE_ROW) {
    HistoryPage p;
    if (!ids->count(walk.Int(0))) continue;
    ++matched;
    if (read(walk.Int(0), &p) && SuitsWords(p.url, p.title, words)) out.push_back(std::move(p));
  }
  if (rc != SQLITE_ROW && rc != SQLITE_DONE)
    g_warning("history_store: the suggestions' query failed: %s", sqlite3_errmsg(db_));
  return out;
}

}  // namespace zlv
