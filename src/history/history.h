#pragma once
// The history of the pages both panes have shown, while the program runs: visits are
// handed to a writer thread that writes them in batches, so a navigation never waits for
// the disk; what the windows read comes from a connection of their own. Between the
// batches the writer keeps the file in shape in small steps: the old visits removed,
// their space given back, and, once a week, the whole file read through for damage.
// A file that cannot be used stops only the history, which then says why once.
#include <sigc++/signal.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "history/history_store.h"

namespace zlv {

class History {
 public:
  // Opened at first use; a second running copy of the program, which browses privately,
  // keeps none, and only reads the first copy's.
  static History& Get();
  // $XDG_DATA_HOME/zelvane/history.db
  static std::string FilePath();

  // False while the history is not being kept; WhyNot() says why ("" for a private copy).
  bool Kept() const { return state_ == State::Open || state_ == State::Opening || state_ == State::Shut; }
  const std::string& WhyNot() const { return why_not_; }
  // Once, when the history stops being kept for a reason the user should know.
  sigc::signal<void(const std::string&)>& signal_not_kept() { return not_kept_; }
  // The stored visits changed (written, deleted).
  sigc::signal<void()>& signal_changed() { return changed_; }

  void AddVisit(const std::string& url, const std::string& title);
  void SetTitle(const std::string& url, const std::string& title);
  // Deletions are written when these return: what the windows read next lacks them.
  void DeleteVisits(const std::vector<int64_t>& ids);
  void DeleteHost(const std::string& host);
  void DeleteBetween(int64_t from, int64_t to);
  // Empties the history, written a moment later (signal_changed says when); a file that
  // could not be used is made anew.
  void Clear();

  // What is written so far, for the windows.
  std::vector<HistoryVisit> Visits(const std::string& containing, size_t limit);
  std::vector<HistoryVisit> VisitsAfter(const std::string& containing, HistoryStore::VisitKey after, int64_t since,
                                        size_t limit);
  std::vector<HistoryVisit> VisitsWrittenAfter(const std::string& containing, int64_t id, size_t limit);
  std::vector<HistoryVisit> VisitsOfPages(const std::string& containing, int64_t fromPage, int64_t toPage);
  HistoryStore::VisitSpan Span();
  std::vector<HistoryPage> PagesWith(const std::vector<std::string>& words, size_t limit);
  // Reads ahead what the first key's suggestions need, so that it waits for no disk.
  void PrepareSuggestions();

  // Waits until everything handed over is written; a long step of upkeep under way is
  // cut short (and done another time) rather than waited for.
  void Flush();
  // At the program's end: everything handed over is written and the file closed whole,
  // its log folded in and removed. A later use (a test's next window) opens it again.
  void Close();
  // For tests and benchmarks: the upkeep of the start (or after a deletion) is still
  // under way.
  bool Upkeeping();
  // For tests: closes the file; the next Get() opens it again.
  static void Reset();
  // For measuring what the history costs: from the next Get() on, none is kept or read,
  // and nothing says so.
  static void KeepNone();

 private:
  // Shut: closed by Close, opened again at the next use. Closed: not kept.
  enum class State { Opening, Open, Shut, Closed, Private };
  using Job = std::function<bool(HistoryStore&)>;
  struct Posted {
    Job run;
    bool frees;  // deletes rows: their space is to be given back after
  };
  History();
 public:
  ~History();

 private:
  // The upkeep still to do, in this order, each in steps between the batches.
  enum class Chore { Check, Trim, Reclaim };
  void Start(int keepDays);
  // Opens the file again after Close.
  void Reopen();
  void Run(std::string path, int64_t keepFrom);
  // One step of the first chore; false when the history can no longer be written.
  bool DoChore(HistoryStore& store, std::deque<Chore>& chores, int64_t keepFrom, std::unique_lock<std::mutex>& lock);
  void Post(Job job, bool frees = false);
  // Posts and waits until it is written.
  void PostAndWait(Job job);
  // With the lock held: interrupts the step of upkeep under way, if any.
  void CutUpkeepShort();
  // With the lock held: waits until the job numbered `upTo` is written.
  void WaitWritten(std::unique_lock<std::mutex>& lock, uint64_t upTo);
  void Failed(const std::string& why);  // on the user-interface thread
  HistoryStore* Reader();

  State state_ = State::Opening;
  std::string why_not_;
  sigc::signal<void(const std::string&)> not_kept_;
  sigc::signal<void()> changed_;
  std::unique_ptr<HistoryStore> reader_;

  std::mutex mutex_;
  std::condition_variable wake_, written_;
  std::deque<Posted> jobs_;
  bool stopping_ = false;
  bool opened_ = false;  // the writer has opened the file and queued the upkeep
  std::deque<Chore> chores_;
  std::atomic<int64_t> typed_{0};  // when the suggestions were last read (monotonic)
  int waiting_ = 0;  // callers waiting for their jobs to be written
  // The store while a step of upkeep runs on it, for a waiting caller to cut it short.
  HistoryStore* upkeep_ = nullptr;
  bool cut_ = false;  // the step under way was interrupted
  uint64_t posted_ = 0, done_ = 0;
  std::thread writer_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace zlv
