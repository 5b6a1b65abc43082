#pragma once
// The pages the panes have shown, kept in an SQLite file: each page's address, title and
// visit count, and the time of each visit. One object is one connection, used from one
// thread (but for Interrupt). Knows nothing of the toolkit.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace zlv {

struct HistoryVisit {
  int64_t id = 0;
  std::string url, title;
  int64_t time = 0;  // microseconds since 1970, UTC
};

struct HistoryPage {
  std::string url, title;
  int64_t visits = 0;
  int64_t lastVisit = 0;
};

class HistoryStore {
 public:
  enum class Access { ReadWrite, ReadOnly };
  // The schema this program writes; older files are brought up to it when opened for
  // writing, newer ones are left alone.
  static constexpr int kSchemaVersion = 4;
  // The whole file is read through for damage at most this often.
  static constexpr int64_t kCheckEveryUs = int64_t{7} * 86400 * 1000000;

  // nullptr, with the reason in words, when the file cannot be used: it is not SQLite,
  // cut short, another program's, from a newer copy, read-only, or locked by another
  // writer. Such a file is never changed. A missing or empty file becomes a new history.
  // Opening reads only the file's first pages; CheckWhole reads the rest.
  static std::unique_ptr<HistoryStore> Open(const std::string& path, Access access, std::string* why);
  // Removes the file and what SQLite keeps beside it, so that it can be made anew.
  static bool Remove(const std::string& path, std::string* why);
  ~HistoryStore();
  HistoryStore(const HistoryStore&) = delete;
  HistoryStore& operator=(const HistoryStore&) = delete;

  // Writing: false when the file refused it (the reason in LastError()).
  bool Begin();
  bool Commit();
  bool AddVisit(const std::string& url, const std::string& title, int64_t time);
  bool SetTitle(const std::string& url, const std::string& title);
  bool DeleteVisits(const std::vector<int64_t>& ids);
  bool DeleteHost(const std::string& host);
  bool DeleteBetween(int64_t from, int64_t to);  // visits at from <= time < to
  bool DeleteAll();
  bool DeleteBefore(int64_t time);

  // Upkeep in small steps, each a transaction of its own (none may be open), so that
  // visits and deletions are written between them. More: call again.
  enum class Step { More, Done, Failed };
  // Removes a batch of the visits older than `time`, and the pages they leave empty;
  // once none is left, sweeps out a batch of those pages' words.
  Step TrimStep(int64_t time);
  // Gives the space deletions freed back to the file system: a few hundred kilobytes a
  // step, or, for a file made before it could do so, once a whole rewrite.
  Step ReclaimStep();
  // Reads the whole file through, every index against its table; nothing is written
  // before that is known. Interrupted: stopped by Interrupt.
  enum class Check { Whole, Damaged, Interrupted, Failed };
  // Never read through, or kCheckEveryUs ago.
  bool CheckDue(int64_t now);
  Check CheckWhole(int64_t now);
  // From any thread, while the connection is open: the statement running now ends with
  // an error; one started later is not affected.
  void Interrupt();

  // Reading. Visits newest first, those whose address or title holds the text (any
  // text when it is empty).
  std::vector<HistoryVisit> Visits(const std::string& containing, size_t limit);
  // A visit's place in that order: newer time first, then higher id.
  struct VisitKey {
    int64_t time = INT64_MAX, id = INT64_MAX;
  };
  // The next page of that list: the visits after `after` in it, none older than `since`.
  std::vector<HistoryVisit> VisitsAfter(const std::string& containing, VisitKey after, int64_t since, size_t limit);
  // The visits written since the one with this id, in the same order.
  std::vector<HistoryVisit> VisitsWrittenAfter(const std::string& containing, int64_t id, size_t limit);
  // The visits of the pages with ids from `fromPage` up to `toPage`, in no order: for a
  // search that finds few, a pass over the pages costs less than one over every visit.
  std::vector<HistoryVisit> VisitsOfPages(const std::string& containing, int64_t fromPage, int64_t toPage);
  // The highest visit id, the oldest visit's time and the highest page id; all 0 without visits.
  struct VisitSpan {
    int64_t lastId = 0, firstTime = 0, lastPage = 0;
  };
  VisitSpan Span();
  // Pages that suit the typed words (lower case; see SuitsWords), most visited first.
  // A common word is looked for among the most visited pages only.
  std::vector<HistoryPage> PagesWith(const std::vector<std::string>& words, size_t limit);

  // Reads the most visited pages ahead of the first key.
  void Prepare();

  const std::string& LastError() const { return error_; }

  // The host a page is filed under ("" for an address without one).
  static std::string HostOf(const std::string& url);

 private:
  explicit HistoryStore(sqlite3* db) : db_(db) {}
  bool Exec(const char* sql);
  // Removes up to `limit` visits older than `time`, with what they leave empty; the
  // number removed, -1 on a failure.
  int64_t DeleteOldest(int64_t time, int64_t limit, bool sweepWords);
  // The pages' counts and last visits made true again; those left with no visit go,
  // with their words (or, with `sweepWords`, their words later, by SweepWords).
  bool TidyPages(const std::vector<int64_t>& pages, bool sweepWords = false);
  // One step of the sweep of the words of pages gone: the words read, 0 once none is
  // left, -1 on a failure.
  int64_t SweepWords();
  // The pages of the visits the statement lists (with a and b as ?1 and ?2), each once.
  bool PagesOfVisits(const std::string& sql, int64_t a, int64_t b, std::vector<int64_t>* pages);
  int64_t Number(const char* sql);
  // Counts a change the suggestions' most visited pages must be read again for.
  bool Touch();
  bool Migrate(int from);
  // Replaces the page's words `old` with `now`, each a list of IndexWordsOf.
  bool IndexWords(int64_t page, const std::vector<std::string>& old, const std::vector<std::string>& now);
  bool Retitle(int64_t page, const std::string& url, const std::string& old, const std::string& title);
  // The pages with a word the key begins; none when they are too many to list.
  std::optional<std::unordered_set<int64_t>> PagesOfWord(const std::string& key);
  // A page kept for matching in memory: its address as matched and its title, in
  // lower case, lie in topText_, the one after the other. Its address and title as
  // they are are read again only for the pages that suit.
  struct LoweredPage {
    int64_t id;
    size_t start, split, end;  // the address from start to split, the title on to end
  };
  // The kWalked most visited pages, most visited first, read again once the file changed.
  const std::vector<LoweredPage>& TopPages();
  // The statement for the text, prepared once and kept: preparing costs as much as
  // running most of them. Not kept (false) while the kept one is still running.
  std::pair<sqlite3_stmt*, bool> Kept(const std::string& sql);
  sqlite3* db_;
  std::string error_;
  std::unordered_map<std::string, sqlite3_stmt*> kept_;
  std::optional<std::vector<LoweredPage>> top_;
  std::string topText_;
  std::pair<int64_t, int64_t> topVersion_{-1, -1};  // the file's versions when top_ was read
  // Keys known to begin too many pages' words: any key they begin does too. A key stays
  // common as the history grows; the few that pages going makes rarer are still looked
  // for among the most visited.
  std::vector<std::string> commonKeys_;
};

}  // namespace zlv
