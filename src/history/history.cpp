/*
 * Keeps one History per process and hands changes to a writer thread with its own read-write
 * store. Post() queues jobs under mutex_; Run() takes what has gathered, runs it in one
 * transaction and reports back through OnMain(), so state_ and the signals are handled on the
 * user-interface thread. Reads use a second, read-only store and see only what is committed.
 * Flush() bridges the two by waiting until the jobs done catch up with those posted.
 */
#include "history/history.h"

#include <glib.h>

#include <chrono>

#include "options/internet_options.h"
#include "engine/web_session.h"

namespace zlv {
namespace {

constexpr int64_t kDay = int64_t{86400} * 1000000;
// Visits that come close together (a page and its title, a few quick clicks) are
// written as one.
constexpr auto kBatchWait = std::chrono::milliseconds(300);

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

History::~History() {
  *alive_ = false;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Set under the lock so that the writer cannot miss it between testing its condition and going
    // to sleep. It still writes the jobs already queued before it ends.
    stopping_ = true;
  }
  wake_.notify_all();
  if (writer_.joinable()) writer_.join();
}

void History::Start(int keepDays) {
  state_ = State::Opening;
  // Clear() leaves this true after stopping the old writer; a new one would end at once.
  stopping_ = false;
  // In microseconds: 30 days reach back 2592000000000.
  const int64_t keepFrom = g_get_real_time() - keepDays * kDay;
  writer_ = std::thread(&History::Run, this, FilePath(), keepFrom);
}

void History::Run(std::string path, int64_t keepFrom) {
  std::string why;
  std::unique_ptr<HistoryStore> store = HistoryStore::Open(path, HistoryStore::Access::ReadWrite, &why);
  // Visits older than the days kept go at each start.
  if (store && !(store->Begin() && store->DeleteBefore(keepFrom) && store->Commit())) why = store->LastError();
  const bool usable = store && why.empty();
  OnMain(alive_, [this, usable, why] {
    if (!usable) return Failed(why);
    if (state_ == State::Opening) state_ = State::Open;
    changed_.emit();
  });
  std::unique_lock<std::mutex> lock(mutex_);
  bool writing = usable;
  while (true) {
    wake_.wait(lock, [&] { return stopping_ || !jobs_.empty(); });
    if (jobs_.empty() && stopping_) break;
    // Waits up to 300 ms for more jobs to join the batch; new jobs do not end the wait, but a
    // flush or a stop does.
    if (writing) wake_.wait_for(lock, kBatchWait, [&] { return stopping_ || flushing_; });
    std::deque<Job> batch;
    // The jobs are taken out in one go so that they run without the lock and Post() is not held up
    // by the disk.
    batch.swap(jobs_);
    lock.unlock();
    if (writing) {
      bool ok = store->Begin();
      // After the first failure the other jobs of the batch are skipped and nothing is committed.
      for (Job& job : batch) ok = ok && job(*store);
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
    // Counted even when the batch failed or was dropped, or Flush() would wait for ever. This is
    // also why the loop goes on after a failure.
    done_ += batch.size();
    written_.notify_all();
  }
}

void History::Failed(const std::string& why) {
  state_ = State::Closed;
  why_not_ = why;
  reader_.reset();
  g_warning("History is not being kept: %s (%s)", why.c_str(), FilePath().c_str());
  not_kept_.emit(why);
}

void History::Post(Job job) {
  // Jobs are accepted while the file is still being opened; the writer gets to them afterwards.
  if (!Kept()) return;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    jobs_.push_back(std::move(job));
    ++posted_;
  }
  wake_.notify_one();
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
  Post([ids](HistoryStore& s) { return s.DeleteVisits(ids); });
}

void History::DeleteHost(const std::string& host) {
  Post([host](HistoryStore& s) { return s.DeleteHost(host); });
}

void History::DeleteBetween(int64_t from, int64_t to) {
  Post([from, to](HistoryStore& s) { return s.DeleteBetween(from, to); });
}

void History::Clear() {
  if (state_ == State::Private || g_keep_none) return;
  if (state_ != State::Closed) {
    Post([](HistoryStore& s) { return s.DeleteAll(); });
    return;
  }
  // The user asked for it: a file that could not be used is replaced.
  if (writer_.joinable()) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_all();
    // After a failure the writer still runs, emptying its queue. It must end before the file is
    // removed, and before Start() assigns a new thread, since assigning over a joinable one
    // terminates the program.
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
  if (!writer_.joinable()) return;
  // Cuts the batch wait short. With 5 posted and 3 done, the caller then blocks until the other 2
  // are through.
  flushing_ = true;
  wake_.notify_one();
  written_.wait(lock, [&] { return done_ >= posted_; });
  flushing_ = false;
}

// Opens the reading connection at first need. A failed attempt leaves reader_ empty, so the next
// call tries again; a private copy fails without a warning.
HistoryStore* History::Reader() {
  // A private copy reads the history the first copy keeps, for the suggestions: reading
  // takes no lock that would hold up its writer.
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

std::vector<HistoryPage> History::PagesWith(const std::vector<std::string>& words, size_t limit) {
  HistoryStore* r = Reader();
  return r ? r->PagesWith(words, limit) : std::vector<HistoryPage>{};
}

void History::PrepareSuggestions() {
  if (HistoryStore* r = Reader()) r->Prepare();
}

}  // namespace zlv
