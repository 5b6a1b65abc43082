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
  char header[16] = {};
  bool ok = false;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    *why = "the history file is not a regular file";
  } else if (st.st_size == 0) {
    *empty = ok = true;
  } else if (read(fd, header, sizeof header) != static_cast<ssize_t>(sizeof header) ||
             std::memcmp(header, "SQLite format 3", 16) != 0) {
    *why = "the history file is not a database";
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
  // The writer checks the whole file once; a reader trusts that check.
  if (access == Access::ReadWrite) {
    Statement check(db, "PRAGMA quick_check");
    const int rc = check.Step();
    if (rc != SQLITE_ROW) return fail(Why(db));
    if (check.Text(0) != "ok") return fail("the history file is damaged");
  }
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
  if (!store->Exec("PRAGMA foreign_keys = ON") || !store->Exec("PRAGMA journal_mode = WAL") ||
      !store->Exec("PRAGMA synchronous = NORMAL"))
    return fail(Why(db));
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
  if (visit.Bind(1, id).Bind(2, time).Run()) return true;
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
  if (id != 0 && Retitle(id, url, old, title)) return true;
  error_ = Why(db_);
  return false;
}

bool HistoryStore::Tidy() {
  // The words of the pages that go, found by their own address and title.
  {
    Statement gone(db_, Kept("SELECT id, url, title FROM pages"
                             " WHERE NOT EXISTS (SELECT 1 FROM visits WHERE page_id = pages.id)"));
    if (!gone) {
      error_ = Why(db_);
      return false;
    }
    std::vector<std::pair<int64_t, std::vector<std::string>>> pages;
    while (gone.Step() == SQLITE_ROW) pages.emplace_back(gone.Int(0), IndexWordsOf(gone.Text(1), gone.Text(2)));
    for (const auto& [id, words] : pages)
      if (!IndexWords(id, words, {})) {
        error_ = Why(db_);
        return false;
      }
  }
  return Exec("DELETE FROM pages WHERE NOT EXISTS (SELECT 1 FROM visits WHERE page_id = pages.id)") &&
         Exec("UPDATE pages SET visit_count = (SELECT count(*) FROM visits WHERE page_id = pages.id),"
              " last_visit = (SELECT max(time) FROM visits WHERE page_id = pages.id)");
}

bool HistoryStore::DeleteVisits(const std::vector<int64_t>& ids) {
  for (int64_t id : ids) {
    Statement del(db_, Kept("DELETE FROM visits WHERE id = ?1"));
    if (!del.Bind(1, id).Run()) {
      error_ = Why(db_);
      return false;
    }
  }
  return Tidy();
}

bool HistoryStore::DeleteHost(const std::string& host) {
  Statement del(db_, Kept("DELETE FROM visits WHERE page_id IN (SELECT id FROM pages WHERE host = ?1)"));
  if (!del.Bind(1, host).Run()) {
    error_ = Why(db_);
    return false;
  }
  return Tidy();
}

bool HistoryStore::DeleteBetween(int64_t from, int64_t to) {
  Statement del(db_, Kept("DELETE FROM visits WHERE time >= ?1 AND time < ?2"));
  if (!del.Bind(1, from).Bind(2, to).Run()) {
    error_ = Why(db_);
    return false;
  }
  // Trimmed at every start: most starts have nothing to trim.
  return sqlite3_changes(db_) == 0 || Tidy();
}

bool HistoryStore::DeleteBefore(int64_t time) { return DeleteBetween(INT64_MIN, time); }

bool HistoryStore::DeleteAll() {
  return Exec("DELETE FROM visits") && Exec("DELETE FROM page_words") && Exec("DELETE FROM pages");
}

std::vector<HistoryVisit> HistoryStore::Visits(const std::string& containing, size_t limit) {
  Statement q(db_, Kept("SELECT v.id, p.url, p.title, v.time FROM visits v JOIN pages p ON p.id = v.page_id"
                        " WHERE ?1 = '' OR p.url LIKE ?2 ESCAPE '\\' OR p.title LIKE ?2 ESCAPE '\\'"
                        " ORDER BY v.time DESC, v.id DESC LIMIT ?3"));
  q.Bind(1, containing).Bind(2, LikeAnywhere(containing)).Bind(3, static_cast<int64_t>(limit));
  std::vector<HistoryVisit> out;
  while (q.Step() == SQLITE_ROW) out.push_back({q.Int(0), q.Text(1), q.Text(2), q.Int(3)});
  return out;
}

void HistoryStore::Prepare() {
  // One read for the version and the pages, as a key's.
  if (!Exec("BEGIN")) return;
  TopPages();
  Exec("COMMIT");
}

const std::vector<HistoryStore::LoweredPage>& HistoryStore::TopPages() {
  // data_version changes when another connection (this program's writer or another
  // copy's) wrote, total_changes when this one did.
  Statement version(db_, Kept("PRAGMA data_version"));
  const std::pair<int64_t, int64_t> now{version.Step() == SQLITE_ROW ? version.Int(0) : -1,
                                        sqlite3_total_changes64(db_)};
  if (top_ && now == topVersion_ && now.first != -1) return *top_;
  topVersion_ = now;
  top_.emplace();
  Statement walk(db_, Kept("SELECT id, url, title, visit_count, last_visit FROM pages"
                 " ORDER BY visit_count DESC, last_visit DESC LIMIT ?1"));
  walk.Bind(1, static_cast<int64_t>(kWalked));
  int rc;
  while ((rc = walk.Step()) == SQLITE_ROW) {
    HistoryPage p{walk.Text(1), walk.Text(2), walk.Int(3), walk.Int(4)};
    std::string address = LowerCase(AddressForMatching(p.url)), title = LowerCase(p.title);
    top_->push_back({walk.Int(0), std::move(p), std::move(address), std::move(title)});
  }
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
    if (SuitsLowerCase(p.address, p.title, words)) out.push_back(p.page);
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
