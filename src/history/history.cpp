#include "history/history.h"

#include <glib.h>

#include <algorithm>
#include <chrono>

#include "options/internet_options.h"
#include "engine/web_session.h"

namespace zlv {
namespace {

constexpr int64_t kDay = int64_t{86400} * 1000000;
// Visits that come close together (a page and its title, a few quick clicks) are
// written as one.
constexpr auto kBatchWait = std::chrono::milliseconds(300);
// The upkeep waits this long after the suggestions were last read.
constexpr int64_t kTypingUs = 1500000;

std::unique_ptr<History>* g_history = nullptr;
bool g_keep_none = false;

// Runs on the user-interface thread, unless the history has gone by then.
void OnMain(const std::shared_ptr<bool>& alive, std::function<void()> f) {
  // Holds the flag weakly, so a waiting call does not keep it alive: once the History is destroyed
  // the flag has expired and f is skipped.
  struct Call {
    std::weak_ptr<bool> alive;
    std::function<void()> f;
  };
  g_idle_add_once(
      [](gpointer data) {
        // Takes ownership back from the raw pointer, so the call is freed even when it is not run.
        std::unique_ptr<Call> call(static_cast<Call*>(data));
        if (!call->alive.expired()) call->f();
      },
      new Call{alive, std::move(f)});
}

}  // namespace

History& History::Get() {
  if (!g_history) g_history = new std::unique_ptr<History>();  // lives as long as the process
  if (!*g_history) *g_history = std::unique_ptr<History>(new History());
  return **g_history;
}

void History::Reset() {
  if (g_history) g_history->reset();
}

void History::KeepNone() { g_keep_none = true; }

std::string History::FilePath() {
  gchar* p = g_build_filename(g_get_user_data_dir(), "zelvane", "history.db", nullptr);
  std::string out = p;
  g_free(p);
  return out;
}

History::History() {
  if (g_keep_none) {
    state_ = State::Closed;
    return;
  }
  // The private copy must leave no trace of where it went.
  if (SessionIsEphemeral()) {
    state_ = State::Private;
    return;
  }
  Start(InternetOptions::Get().Values().historyDays);
}

History::~History() { Close(); }

void History::Close() {
  // The reader goes first: the writer's connection, closing last, folds the log into
  // the file and removes it.
  reader_.reset();
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
    CutUpkeepShort();
  }
  wake_.notify_all();
  if (writer_.joinable()) writer_.join();
  // What the writer still had to tell the window is of a history that is closed.
  alive_ = std::make_shared<bool>(true);
  if (state_ == State::Open || state_ == State::Opening) state_ = State::Shut;
}

void History::Reopen() {
  if (state_ == State::Shut) Start(InternetOptions::Get().Values().historyDays);
}

void History::Start(int keepDays) {
  state_ = State::Opening;
  stopping_ = false;
  opened_ = false;
  const int64_t keepFrom = g_get_real_time() - keepDays * kDay;
  writer_ = std::thread(&History::Run, this, FilePath(), keepFrom);
}

void History::Run(std::string path, int64_t keepFrom) {
  std::string why;
  std::unique_ptr<HistoryStore> store = HistoryStore::Open(path, HistoryStore::Access::ReadWrite, &why);
  const bool usable = store != nullptr;
  OnMain(alive_, [this, usable, why] {
    if (!usable) return Failed(why);
    if (state_ == State::Opening) state_ = State::Open;
    changed_.emit();
  });
  std::unique_lock<std::mutex> lock(mutex_);
  std::deque<Chore>& chores = chores_;
  if (store) {
    if (store->CheckDue(g_get_real_time())) chores.push_back(Chore::Check);
    // Visits older than the days kept go at each start.
    chores.push_back(Chore::Trim);
    chores.push_back(Chore::Reclaim);
  }
  opened_ = true;
  bool writing = usable;
  while (true) {
    wake_.wait(lock, [&] { return stopping_ || !jobs_.empty() || (writing && !chores.empty()); });
    if (stopping_ || !writing) chores.clear();
    // Nothing is written before the file is known whole.
    if (!chores.empty() && chores.front() == Chore::Check) {
      writing = DoChore(*store, chores, keepFrom, lock);
      continue;
    }
    if (jobs_.empty()) {
      if (stopping_) break;
      if (chores.empty()) continue;
      // Each step changes the file, and the suggestions read the most visited pages
      // again after a change: none while the user types.
      const int64_t typing = kTypingUs - (g_get_monotonic_time() - typed_);
      if (typing > 0) {
        wake_.wait_for(lock, std::chrono::microseconds(typing));
        continue;
      }
      writing = DoChore(*store, chores, keepFrom, lock);
      continue;
    }
    if (writing) wake_.wait_for(lock, kBatchWait, [&] { return stopping_ || waiting_ > 0; });
    std::deque<Posted> batch;
    batch.swap(jobs_);
    lock.unlock();
    bool frees = false;
    if (writing) {
      bool ok = store->Begin();
      for (Posted& job : batch) {
        ok = ok && job.run(*store);
        frees = frees || job.frees;
      }
      ok = ok && store->Commit();
      if (!ok) {
        writing = false;  // the rest of the run goes without history
        const std::string reason = store->LastError();
        OnMain(alive_, [this, reason] { Failed(reason); });
      } else {
        OnMain(alive_, [this] { changed_.emit(); });
      }
    }
    lock.lock();
    if (frees && writing && std::find(chores.begin(), chores.end(), Chore::Reclaim) == chores.end())
      chores.push_back(Chore::Reclaim);
    done_ += batch.size();
    written_.notify_all();
  }
  chores.clear();
  lock.unlock();
  // The last connection to close folds the log in and removes it.
  store.reset();
}

bool History::Upkeeping() {
  std::lock_guard<std::mutex> lock(mutex_);
  return writer_.joinable() && (!opened_ || !chores_.empty() || done_ < posted_);
}

bool History::DoChore(HistoryStore& store, std::deque<Chore>& chores, int64_t keepFrom,
                      std::unique_lock<std::mutex>& lock) {
  const Chore chore = chores.front();
  // Read through another time rather than while someone waits.
  if (chore == Chore::Check && waiting_ > 0) {
    chores.pop_front();
    return true;
  }
  // A caller who waits (or the close) may cut the step short.
  upkeep_ = &store;
  cut_ = false;
  lock.unlock();
  HistoryStore::Step step = HistoryStore::Step::Done;
  std::string reason;
  bool damaged = false;
  switch (chore) {
    case Chore::Check:
      switch (store.CheckWhole(g_get_real_time())) {
        case HistoryStore::Check::Whole:
        case HistoryStore::Check::Interrupted:  // due again at the next start
          break;
        case HistoryStore::Check::Damaged:
          damaged = true;
          break;
        case HistoryStore::Check::Failed:
          step = HistoryStore::Step::Failed;
          break;
      }
      break;
    case Chore::Trim:
      step = store.TrimStep(keepFrom);
      break;
    case Chore::Reclaim:
      step = store.ReclaimStep();
      break;
  }
  reason = store.LastError();
  lock.lock();
  upkeep_ = nullptr;
  // A step cut short is begun again once the jobs are written (a check at the next
  // start); it undid what it had done.
  const bool cut = cut_ && step == HistoryStore::Step::Failed && chore != Chore::Check;
  if (!cut && step != HistoryStore::Step::More) chores.pop_front();
  // A trim that cannot write means nothing else can; the others only say so.
  const bool usable = !damaged && (cut || step != HistoryStore::Step::Failed || chore != Chore::Trim);
  if (!cut && step == HistoryStore::Step::Failed && chore != Chore::Trim)
    g_warning("The history file's upkeep failed: %s (%s)", reason.c_str(), FilePath().c_str());
  if (!usable) OnMain(alive_, [this, reason] { Failed(reason); });
  if (usable && chore == Chore::Trim && step == HistoryStore::Step::Done) OnMain(alive_, [this] { changed_.emit(); });
  return usable;
}

void History::CutUpkeepShort() {
  if (!upkeep_) return;
  cut_ = true;
  upkeep_->Interrupt();
}

void History::Failed(const std::string& why) {
  state_ = State::Closed;
  why_not_ = why;
  reader_.reset();
  g_warning("History is not being kept: %s (%s)", why.c_str(), FilePath().c_str());
  not_kept_.emit(why);
}

void History::Post(Job job, bool frees) {
  Reopen();
  if (!Kept()) return;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    jobs_.push_back({std::move(job), frees});
    ++posted_;
  }
  wake_.notify_one();
}

void History::PostAndWait(Job job) {
  Reopen();
  if (!Kept()) return;
  std::unique_lock<std::mutex> lock(mutex_);
  jobs_.push_back({std::move(job), true});
  WaitWritten(lock, ++posted_);
}

void History::WaitWritten(std::unique_lock<std::mutex>& lock, uint64_t upTo) {
  if (!writer_.joinable()) return;
  ++waiting_;
  CutUpkeepShort();
  wake_.notify_all();
  written_.wait(lock, [&] { return done_ >= upTo; });
  --waiting_;
}

void History::AddVisit(const std::string& url, const std::string& title) {
  // Taken here rather than in the job, so the batch wait does not shift the visit's time.
  const int64_t now = g_get_real_time();
  Post([url, title, now](HistoryStore& s) { return s.AddVisit(url, title, now); });
}

void History::SetTitle(const std::string& url, const std::string& title) {
  Post([url, title](HistoryStore& s) { return s.SetTitle(url, title); });
}

void History::DeleteVisits(const std::vector<int64_t>& ids) {
  PostAndWait([ids](HistoryStore& s) { return s.DeleteVisits(ids); });
}

void History::DeleteHost(const std::string& host) {
  PostAndWait([host](HistoryStore& s) { return s.DeleteHost(host); });
}

void History::DeleteBetween(int64_t from, int64_t to) {
  PostAndWait([from, to](HistoryStore& s) { return s.DeleteBetween(from, to); });
}

void History::Clear() {
  if (state_ == State::Private || g_keep_none) return;
  // Emptying a large file takes the writer a moment: not waited for, the windows hear
  // of it when it is done.
  if (state_ != State::Closed) {
    Post([](HistoryStore& s) { return s.DeleteAll(); }, true);
    return;
  }
  // The user asked for it: a file that could not be used is replaced.
  if (writer_.joinable()) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_all();
    writer_.join();
  }
  std::string why;
  if (!HistoryStore::Remove(FilePath(), &why)) {
    g_warning("Could not clear the history: %s (%s)", why.c_str(), FilePath().c_str());
    return;
  }
  why_not_.clear();
  Start(InternetOptions::Get().Values().historyDays);
  changed_.emit();
}

void History::Flush() {
  std::unique_lock<std::mutex> lock(mutex_);
  WaitWritten(lock, posted_);
}

HistoryStore* History::Reader() {
  // A private copy reads the history the first copy keeps, for the suggestions: reading
  // takes no lock that would hold up its writer.
  Reopen();
  if (state_ != State::Open && state_ != State::Private) return nullptr;
  if (!reader_) {
    std::string why;
    reader_ = HistoryStore::Open(FilePath(), HistoryStore::Access::ReadOnly, &why);
    if (!reader_ && state_ == State::Open)
      g_warning("Could not read the history: %s (%s)", why.c_str(), FilePath().c_str());
  }
  return reader_.get();
}

std::vector<HistoryVisit> History::Visits(const std::string& containing, size_t limit) {
  HistoryStore* r = Reader();
  return r ? r->Visits(containing, limit) : std::vector<HistoryVisit>{};
}

std::vector<HistoryVisit> History::VisitsAfter(const std::string& containing, HistoryStore::VisitKey after,
                                               int64_t since, size_t limit) {
  HistoryStore* r = Reader();
  return r ? r->VisitsAfter(containing, after, since, limit) : std::vector<HistoryVisit>{};
}

std::vector<HistoryVisit> History::VisitsWrittenAfter(const std::string& containing, int64_t id, size_t limit) {
  HistoryStore* r = Reader();
  return r ? r->VisitsWrittenAfter(containing, id, limit) : std::vector<HistoryVisit>{};
}

std::vector<HistoryVisit> History::VisitsOfPages(const std::string& containing, int64_t fromPage, int64_t toPage) {
  HistoryStore* r = Reader();
  return r ? r->VisitsOfPages(containing, fromPage, toPage) : std::vector<HistoryVisit>{};
}

HistoryStore::VisitSpan History::Span() {
  HistoryStore* r = Reader();
  return r ? r->Span() : HistoryStore::VisitSpan{};
}

std::vector<HistoryPage> History::PagesWith(const std::vector<std::string>& words, size_t limit) {
  typed_ = g_get_monotonic_time();
  HistoryStore* r = Reader();
  return r ? r->PagesWith(words, limit) : std::vector<HistoryPage>{};
}

void History::PrepareSuggestions() {
  typed_ = g_get_monotonic_time();
  if (HistoryStore* r = Reader()) r->Prepare();
}

}  // namespace zlv
