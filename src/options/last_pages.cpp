#include "options/last_pages.h"

#include <glib.h>
#include <glib/gstdio.h>
#include <glibmm/main.h>
#include <sys/stat.h>

#include <cerrno>
#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <thread>

#include "engine/web_browser.h"
#include "engine/web_session.h"
#include "options/internet_options.h"
#include "options/kept_session.h"

namespace zlv {
namespace {

constexpr const char kPrefix[] = "last-pages-";
// A pane's history is a few hundred kilobytes at most.
constexpr goffset kMaxKeptSize = 64 << 20;
constexpr const char kSuffix[] = ".session";
// The mark of a run that has not closed yet.
constexpr const char kRunningMark[] = "running";
// How long after a navigation its pages are written: the title and the history's last
// changes come in meanwhile, and a page that changes its title all the time is written
// at most this often.
constexpr unsigned kKeepDelayMs = 300;

std::string KeptPath(const std::string& pane) { return InternetOptions::Folder() + "/" + kPrefix + pane + kSuffix; }
std::string MarkPath() { return InternetOptions::Folder() + "/" + kRunningMark; }

// Removes a kept state; one that stays (and would open again) is logged.
void Forget(const std::string& path) {
  if (g_unlink(path.c_str()) != 0 && errno != ENOENT)
    g_warning("Cannot remove the last pages kept in %s: %s", path.c_str(), g_strerror(errno));
}

bool Wanted() { return InternetOptions::Get().Values().atStart == AtStart::LastPages && !SessionIsEphemeral(); }

// The engine's state of the pane's history, cleaned of what was typed and posted, as the
// pane's file holds it; nullopt when the engine's state is in a form that cannot be cleaned.
std::optional<std::string> KeptBytes(const std::string& serialized) {
  const std::optional<std::string> page = WithoutFormData(serialized);
  if (!page) return std::nullopt;
  return FormatKeptPages({{*page}, 0});
}

// `told`: the failure was logged already (a write while the program runs, again after
// one that failed); it is logged again once a write has gone through.
bool WriteKept(const std::string& path, const std::string& serialized, bool told = false) {
  const std::optional<std::string> kept = KeptBytes(serialized);
  if (!kept) {
    if (!told)
      g_warning("Not keeping the last pages in %s: the engine's history is in a form this program cannot clean",
                path.c_str());
    Forget(path);
    return false;
  }
  g_mkdir_with_parents(InternetOptions::Folder().c_str(), 0700);
  GError* error = nullptr;
  if (!g_file_set_contents_full(path.c_str(), kept->data(), static_cast<gssize>(kept->size()),
                                G_FILE_SET_CONTENTS_CONSISTENT, 0600, &error)) {
    if (!told) g_warning("Cannot keep the last pages in %s: %s", path.c_str(), error->message);
    g_error_free(error);
    return false;
  }
  return true;
}

// The engine's state of a view's history, serialized.
std::string Serialized(WebKitWebView* view) {
  WebKitWebViewSessionState* state = webkit_web_view_get_session_state(view);
  GBytes* bytes = webkit_web_view_session_state_serialize(state);
  webkit_web_view_session_state_unref(state);
  gsize length = 0;
  const auto* data = static_cast<const gchar*>(g_bytes_get_data(bytes, &length));
  std::string out(data, length);
  g_bytes_unref(bytes);
  return out;
}

// Cleans and writes the states handed to it on a thread of its own, the latest of each
// file only: a navigation never waits for the disk.
class Writer {
 public:
  static Writer& Get() {
    static Writer writer;
    return writer;
  }
  void Put(const std::string& path, std::string serialized) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      waiting_[path] = std::move(serialized);
      if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
    }
    wake_.notify_all();
  }
  void Flush() {
    std::unique_lock<std::mutex> lock(mutex_);
    idle_.wait(lock, [this] { return waiting_.empty() && !busy_; });
  }
  ~Writer() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
  }

 private:
  void Run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      wake_.wait(lock, [this] { return stopping_ || !waiting_.empty(); });
      if (waiting_.empty()) return;  // stopping, and nothing left to write
      auto next = waiting_.extract(waiting_.begin());
      busy_ = true;
      lock.unlock();
      // A folder that cannot be written is said once, not at every navigation.
      const bool told = failing_.count(next.key()) > 0;
      if (WriteKept(next.key(), next.mapped(), told))
        failing_.erase(next.key());
      else
        failing_.insert(next.key());
      lock.lock();
      busy_ = false;
      if (waiting_.empty()) idle_.notify_all();
    }
  }
  std::mutex mutex_;
  std::condition_variable wake_, idle_;
  std::map<std::string, std::string> waiting_;
  std::set<std::string> failing_;  // the writer thread's own
  bool busy_ = false, stopping_ = false;
  std::thread thread_;
};

// This run's own mark, so that a second window of one process does not take the
// first's mark for a crash.
const std::string& RunToken() {
  static const std::string token = [] {
    gchar* t = g_uuid_string_random();
    std::string out = t;
    g_free(t);
    return out;
  }();
  return token;
}

// The kept pages' current page, as the engine takes it; null when there is none.
WebKitWebViewSessionState* StateOf(const std::string& kept, const std::string& where) {
  const std::optional<KeptPages> pages = ParseKeptPages(kept);
  WebKitWebViewSessionState* state = nullptr;
  if (pages) {
    const std::string& page = pages->pages[pages->current];
    GBytes* bytes = g_bytes_new(page.data(), page.size());
    state = webkit_web_view_session_state_new(bytes);
    g_bytes_unref(bytes);
  }
  if (!state) g_warning("Ignoring the damaged last pages kept in %s", where.c_str());
  return state;
}

// Loads the restored history's current page as Back or Forward would, so that a page
// that fails shows the engine's error page in the pane; home when there is none.
void OpenCurrent(WebBrowser& browser) {
  WebKitWebView* view = browser.view();
  WebKitBackForwardListItem* current =
      webkit_back_forward_list_get_current_item(webkit_web_view_get_back_forward_list(view));
  if (current)
    webkit_web_view_go_to_back_forward_list_item(view, current);
  else
    browser.GoHome();
}

}  // namespace

std::optional<std::string> ReadKeptPages(const std::string& pane) {
  const std::string path = KeptPath(pane);
  GStatBuf st;
  if (g_stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  if (st.st_size > kMaxKeptSize) {
    g_warning("Ignoring the last pages kept in %s: too large", path.c_str());
    return std::nullopt;
  }
  gchar* data = nullptr;
  gsize length = 0;
  GError* error = nullptr;
  if (!g_file_get_contents(path.c_str(), &data, &length, &error)) {
    g_warning("Cannot read the last pages kept in %s: %s", path.c_str(), error->message);
    g_error_free(error);
    return std::nullopt;
  }
  std::string out(data, length);
  g_free(data);
  return out;
}

bool HoldsMoreThanHome(const std::string& kept) {
  const std::optional<KeptPages> pages = ParseKeptPages(kept);
  if (!pages) return false;
  if (pages->pages.size() > 1) return true;
  const std::vector<std::string> history = HistoryAddresses(pages->pages[0]);
  return !history.empty() && !(history.size() == 1 && history[0] == InternetOptions::Get().HomePageURI());
}

bool RestoreBrowser(WebBrowser& browser, const std::string& kept) {
  WebKitWebViewSessionState* state = StateOf(kept, "the pages to restore");
  if (!state) return false;
  webkit_web_view_restore_session_state(browser.view(), state);
  webkit_web_view_session_state_unref(state);
  OpenCurrent(browser);
  return true;
}

void StartBrowser(WebBrowser& browser, const std::string& pane, const std::function<void()>& open) {
  const std::optional<std::string> kept = Wanted() ? ReadKeptPages(pane) : std::nullopt;
  WebKitWebViewSessionState* state = kept ? StateOf(*kept, KeptPath(pane)) : nullptr;
  if (!state) {
    if (open)
      open();
    else
      browser.GoHome();
    return;
  }
  webkit_web_view_restore_session_state(browser.view(), state);
  webkit_web_view_session_state_unref(state);
  if (open)
    open();
  else
    OpenCurrent(browser);
}

void KeepBrowserSession(WebBrowser& browser, const std::string& pane) {
  if (SessionIsEphemeral()) return;
  const std::string path = KeptPath(pane);
  // What the run handed on must not land after this.
  Writer::Get().Flush();
  if (!Wanted() || browser.LocationURL().empty()) {
    Forget(path);
    return;
  }
  WriteKept(path, Serialized(browser.view()));
}

void ForgetBrowserSessions() {
  if (SessionIsEphemeral()) return;
  Writer::Get().Flush();
  GDir* dir = g_dir_open(InternetOptions::Folder().c_str(), 0, nullptr);
  if (!dir) return;
  while (const gchar* name = g_dir_read_name(dir)) {
    if (g_str_has_prefix(name, kPrefix) && g_str_has_suffix(name, kSuffix))
      Forget(InternetOptions::Folder() + "/" + name);
  }
  g_dir_close(dir);
}

bool BeginRun() {
  if (SessionIsEphemeral()) return false;
  const std::string path = MarkPath();
  gchar* data = nullptr;
  gsize length = 0;
  const bool marked = g_file_get_contents(path.c_str(), &data, &length, nullptr);
  const bool earlier = marked && std::string(data, length) != RunToken();
  g_free(data);
  g_mkdir_with_parents(InternetOptions::Folder().c_str(), 0700);
  GError* error = nullptr;
  if (!g_file_set_contents_full(path.c_str(), RunToken().data(), static_cast<gssize>(RunToken().size()),
                                G_FILE_SET_CONTENTS_CONSISTENT, 0600, &error)) {
    g_warning("Cannot mark the run in %s (a crash will not be told from a close): %s", path.c_str(),
              error->message);
    g_error_free(error);
  }
  return earlier;
}

void EndRun() {
  if (SessionIsEphemeral()) return;
  Forget(MarkPath());
}

void FlushKeptPages() { Writer::Get().Flush(); }

PagesKeptWhileRunning::PagesKeptWhileRunning(WebBrowser& browser, std::string pane)
    : browser_(browser), pane_(std::move(pane)) {
  if (SessionIsEphemeral()) return;
  // A commit, a title, a trade of pages with the other pane: each reports here; a page's
  // own moves in its history (a link within it, a script's pushState) change the list.
  navigated_ = browser_.signal_navigate_complete2().connect([this] { Soon(); });
  taken_ = browser_.signal_page_taken().connect([this](const std::string&) {
    Follow();
    Soon();
  });
  Follow();
}

PagesKeptWhileRunning::~PagesKeptWhileRunning() {
  navigated_.disconnect();
  taken_.disconnect();
  timer_.disconnect();
  Unfollow();
}

void PagesKeptWhileRunning::Stop() {
  navigated_.disconnect();
  taken_.disconnect();
  timer_.disconnect();
  Unfollow();
  FlushKeptPages();
}

void PagesKeptWhileRunning::Follow() {
  Unfollow();
  list_ = webkit_web_view_get_back_forward_list(browser_.view());
  list_changed_ = g_signal_connect(
      list_, "changed",
      G_CALLBACK(+[](WebKitBackForwardList*, WebKitBackForwardListItem*, gpointer, gpointer self) {
        static_cast<PagesKeptWhileRunning*>(self)->Soon();
      }),
      this);
}

void PagesKeptWhileRunning::Unfollow() {
  if (list_ && list_changed_) g_signal_handler_disconnect(list_, list_changed_);
  list_ = nullptr;
  list_changed_ = 0;
}

void PagesKeptWhileRunning::Soon() {
  if (timer_.connected()) return;
  timer_ = Glib::signal_timeout().connect(
      [this] {
        Write();
        return false;
      },
      kKeepDelayMs);
}

void PagesKeptWhileRunning::Write() {
  if (browser_.LocationURL().empty()) return;
  std::string serialized = Serialized(browser_.view());
  if (serialized == written_) return;
  written_ = serialized;
  Writer::Get().Put(KeptPath(pane_), std::move(serialized));
}

}  // namespace zlv
