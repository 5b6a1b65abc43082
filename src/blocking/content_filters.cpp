/*
 * Keeps one compiled filter per ad-blocking list address and puts those filters on every attached
 * web view. A change of options loads new lists from the engine's store on disk; a list missing
 * there, or a day old, goes on to be fetched, compiled back into the store and applied. All the
 * slow steps are asynchronous, so each callback checks that its list is still wanted before it
 * keeps the filter. The callbacks, timers and views share the sets and maps of one object that
 * lives as long as the process.
 */
#include "blocking/content_filters.h"

#include <gio/gio.h>
#include <libsoup/soup.h>

#include <algorithm>
#include <ctime>
#include <string>

#include "engine/web_session.h"
#include "options/internet_options.h"

namespace zlv {
namespace {

constexpr gint64 kFetchEverySeconds = 24 * 60 * 60;
// A list that is fresh enough waits this long after the start before it is fetched
// again, out of the way of the first pages.
constexpr unsigned kStaleFetchDelaySeconds = 10;
// Far more than any list (EasyList is some 3 MB); a server that sends more is refused.
constexpr gsize kMaxListBytes = 64u << 20;
// Wait between attempts for a list that has no filter yet and whose server could not be reached.
constexpr unsigned kRetrySeconds = 60 * 60;

// Turns an address into a short name that is fit for both the store and a file: "list-" and the
// first 24 hex digits of its SHA-256, 29 characters in all. The same address gives the same name
// at each start, which is how Load finds what Compile saved. Changing this scheme orphans every
// stored list and its stamp.
std::string Identifier(const std::string& address) {
  gchar* sum = g_compute_checksum_for_string(G_CHECKSUM_SHA256, address.c_str(), -1);
  std::string id = std::string("list-") + std::string(sum).substr(0, 24);
  g_free(sum);
  return id;
}

// A list on this machine (a file, or a server on the loopback address) is fetched at
// once; one on the web only once the user goes there: a start, and a session of local
// pages alone, never reach out to the network for it.
bool Local(const std::string& address) {
  if (address.rfind("file:", 0) == 0) return true;
  GUri* uri = g_uri_parse(address.c_str(), G_URI_FLAGS_NONE, nullptr);
  // An address that cannot be parsed counts as not local, so it waits like a list on the web.
  if (!uri) return false;
  const std::string host = g_uri_get_host(uri) ? g_uri_get_host(uri) : "";
  g_uri_unref(uri);
  // The whole 127.x.x.x range is loopback, hence the prefix. The IPv6 address is accepted with or
  // without its brackets.
  return host == "localhost" || host == "::1" || host == "[::1]" || host.rfind("127.", 0) == 0;
}

bool OnTheWeb(const char* uri) {
  if (!uri) return false;
  const std::string address = uri;
  return (address.rfind("https://", 0) == 0 || address.rfind("http://", 0) == 0) && !Local(address);
}

// Made at the first fetch and then shared by all of them. The timeout is in seconds, so a silent
// server ends as a failed fetch after a minute.
SoupSession* Session() {
  static SoupSession* session = soup_session_new_with_options("user-agent", "Zelvane", "timeout", 60, nullptr);
  return session;
}

std::string Message(GError* error) { return error && error->message ? error->message : "unknown error"; }

}  // namespace

ContentFilters& ContentFilters::Get() {
  // Lives as long as the process: views reach it until their last moment.
  static ContentFilters* filters = new ContentFilters();
  return *filters;
}

// The folder must exist before the stamps are written into it, and the store must be open before
// FollowOptions, which may load from it at once. The handler can capture this because the object
// is never destroyed.
ContentFilters::ContentFilters() {
  gchar* folder = g_build_filename(g_get_user_cache_dir(), "zelvane", "content-filters", nullptr);
  folder_ = folder;
  g_free(folder);
  g_mkdir_with_parents(folder_.c_str(), 0700);
  store_ = webkit_user_content_filter_store_new(folder_.c_str());
  InternetOptions::Get().signal_changed().connect([this] { FollowOptions(); });
  FollowOptions();
}

// Brings the state in line with the options, at the start and after each change. If the lists go
// from A, B to B, C, then A's filter is released, B is left alone and C is loaded. Switching
// blocking off keeps the filters held, so switching it on again needs no new load for them.
void ContentFilters::FollowOptions() {
  const EngineOptions& o = InternetOptions::Get().Values();
  on_ = o.blockAds;
  lists_ = o.filterLists;
  // A removed address is forgotten here, so that adding it again later loads it again.
  std::erase_if(settled_, [&](const std::string& a) { return std::find(lists_.begin(), lists_.end(), a) == lists_.end(); });
  for (auto it = filters_.begin(); it != filters_.end();) {
    if (std::find(lists_.begin(), lists_.end(), it->first) == lists_.end()) {
      // Gives up the reference held by the map; ApplyToAll below then takes the filter off the
      // views.
      webkit_user_content_filter_unref(it->second);
      it = filters_.erase(it);
    } else {
      ++it;
    }
  }
  if (on_)
    for (const std::string& address : lists_)
      if (!settled_.count(address)) Load(address);
  ApplyToAll();
}

// From the store first: no network at the start.
void ContentFilters::Load(const std::string& address) {
  // Marked before the answer comes, so a second change of options while the store is still reading
  // does not start the same load twice.
  settled_.insert(address);
  struct Asked {
    ContentFilters* self;
    std::string address;
  };
  webkit_user_content_filter_store_load(
      store_, Identifier(address).c_str(), nullptr,
      +[](GObject* source, GAsyncResult* result, gpointer data) {
        // Takes back ownership of the request, so each return below frees it.
        std::unique_ptr<Asked> asked(static_cast<Asked*>(data));
        ContentFilters& self = *asked->self;
        GError* error = nullptr;
        WebKitUserContentFilter* filter =
            webkit_user_content_filter_store_load_finish(WEBKIT_USER_CONTENT_FILTER_STORE(source), result, &error);
        if (error) g_error_free(error);
        const std::string& address = asked->address;
        // The options may have changed while the store was reading. A filter for a list no longer
        // wanted is released here, since nothing else would hold it.
        if (std::find(self.lists_.begin(), self.lists_.end(), address) == self.lists_.end()) {
          if (filter) webkit_user_content_filter_unref(filter);
          return;
        }
        if (!filter) {
          self.FetchWhenDue(address, 0);  // never fetched, or the store was cleared
          return;
        }
        if (auto old = self.filters_.find(address); old != self.filters_.end())
          webkit_user_content_filter_unref(old->second);
        self.filters_[address] = filter;
        self.ApplyToAll();
        // Fetched again once a day; a private copy leaves that to the copy that owns the cache.
        gchar* stamp = nullptr;
        const std::string stampPath = self.folder_ + "/" + Identifier(address) + ".fetched";
        // Without a readable stamp the time stays 0, so the age is counted from 1970 and the list
        // is due.
        gint64 fetched = 0;
        if (g_file_get_contents(stampPath.c_str(), &stamp, nullptr, nullptr)) fetched = g_ascii_strtoll(stamp, nullptr, 10);
        g_free(stamp);
        const gint64 age = static_cast<gint64>(std::time(nullptr)) - fetched;
        // With a stamp of 1000000 and a clock at 1086400 the age is 86400, just due. A negative
        // age means the clock was set back since the stamp; fetching then avoids waiting until it
        // catches up.
        if ((age < 0 || age >= kFetchEverySeconds) && !SessionIsEphemeral())
          self.FetchWhenDue(address, kStaleFetchDelaySeconds);
      },
      new Asked{this, address});
}

// Decides between parking the list in due_, fetching at once and fetching by timer. A parked list
// loses the delay asked for here; OnLoadChanged gives it a new one when it calls again.
void ContentFilters::FetchWhenDue(const std::string& address, unsigned delaySeconds) {
  if (!Local(address) && !web_seen_) {
    due_.insert(address);
    return;
  }
  if (delaySeconds == 0) {
    Fetch(address);
    return;
  }
  // The timer outlives the caller's string, so it gets its own copy, which the destroy callback
  // deletes once the source is removed.
  auto* later = new std::string(address);
  g_timeout_add_seconds_full(
      G_PRIORITY_LOW, delaySeconds,
      +[](gpointer d) {
        ContentFilters::Get().Fetch(*static_cast<std::string*>(d));
        return G_SOURCE_REMOVE;
      },
      later, +[](gpointer d) { delete static_cast<std::string*>(d); });
}

// Goes straight to Fetch, past the daily stamp and the wait for a web page. It still does nothing
// while blocking is off.
void ContentFilters::FetchNow() {
  for (const std::string& address : lists_) Fetch(address);
}

void ContentFilters::Fetch(const std::string& address) {
  // Checked here because timers arrive long after they were set: blocking may be off by then, or
  // the same list already on its way.
  if (!on_ || fetching_.count(address)) return;
  struct Asked {
    ContentFilters* self;
    std::string address;
  };
  fetching_.insert(address);
  if (address.rfind("file:", 0) == 0) {
    GFile* file = g_file_new_for_uri(address.c_str());
    g_file_load_bytes_async(
        file, nullptr,
        +[](GObject* source, GAsyncResult* result, gpointer data) {
          std::unique_ptr<Asked> asked(static_cast<Asked*>(data));
          GError* error = nullptr;
          GBytes* bytes = g_file_load_bytes_finish(G_FILE(source), result, nullptr, &error);
          // Cleared before the outcome is handled, so that a later fetch of this list is not
          // turned away.
          asked->self->fetching_.erase(asked->address);
          if (!bytes) {
            // A file that cannot be read counts as reached: the user is told at once and no hourly
            // retry is set.
            asked->self->Failed(asked->address, Message(error), true);
          } else {
            asked->self->Compile(asked->address, bytes);
            g_bytes_unref(bytes);
          }
          if (error) g_error_free(error);
        },
        new Asked{this, address});
    // The running read holds its own reference to the file.
    g_object_unref(file);
    return;
  }
  SoupMessage* message = soup_message_new("GET", address.c_str());
  // No message is made from an address that does not parse. No callback will run, so the fetching_
  // mark has to be cleared here.
  if (!message) {
    fetching_.erase(address);
    Failed(address, "not an address that can be fetched", true);
    return;
  }
  soup_session_send_and_read_async(
      Session(), message, G_PRIORITY_LOW, nullptr,
      +[](GObject* source, GAsyncResult* result, gpointer data) {
        std::unique_ptr<Asked> asked(static_cast<Asked*>(data));
        GError* error = nullptr;
        GBytes* bytes = soup_session_send_and_read_finish(SOUP_SESSION(source), result, &error);
        SoupMessage* m = soup_session_get_async_result_message(SOUP_SESSION(source), result);
        const guint status = m ? soup_message_get_status(m) : 0;
        asked->self->fetching_.erase(asked->address);
        // No bytes means the exchange itself broke down, the one case passed on as not reached. A
        // wrong status, such as 404, still has a body and is reported as an answer.
        if (!bytes) {
          asked->self->Failed(asked->address, Message(error), false);
        } else if (status != SOUP_STATUS_OK) {
          asked->self->Failed(asked->address, "the server answered " + std::to_string(status), true);
        } else if (g_bytes_get_size(bytes) > kMaxListBytes) {
          asked->self->Failed(asked->address, "the list is far too large", true);
        } else {
          asked->self->Compile(asked->address, bytes);
        }
        if (bytes) g_bytes_unref(bytes);
        if (error) g_error_free(error);
      },
      new Asked{this, address});
  g_object_unref(message);
}

// The engine compiles the list into its store; until that succeeds the last good one
// stays in use.
void ContentFilters::Compile(const std::string& address, GBytes* list) {
  struct Asked {
    ContentFilters* self;
    std::string address;
  };
  webkit_user_content_filter_store_save(
      store_, Identifier(address).c_str(), list, nullptr,
      +[](GObject* source, GAsyncResult* result, gpointer data) {
        std::unique_ptr<Asked> asked(static_cast<Asked*>(data));
        ContentFilters& self = *asked->self;
        GError* error = nullptr;
        WebKitUserContentFilter* filter =
            webkit_user_content_filter_store_save_finish(WEBKIT_USER_CONTENT_FILTER_STORE(source), result, &error);
        const std::string& address = asked->address;
        if (!filter) {
          self.Failed(address, Message(error), true);
          if (error) g_error_free(error);
          return;
        }
        // The stamp is written only after a successful compile, so a list that fails stays due at
        // the next start. It comes before the check below because the store now holds the new copy
        // even if the options dropped the list meanwhile.
        const std::string stampPath = self.folder_ + "/" + Identifier(address) + ".fetched";
        const std::string now = std::to_string(static_cast<long long>(std::time(nullptr)));
        if (!g_file_set_contents(stampPath.c_str(), now.c_str(), -1, nullptr))
          g_warning("content_filters.cpp: could not write %s", stampPath.c_str());
        if (std::find(self.lists_.begin(), self.lists_.end(), address) == self.lists_.end()) {
          webkit_user_content_filter_unref(filter);
          return;
        }
        if (auto old = self.filters_.find(address); old != self.filters_.end())
          webkit_user_content_filter_unref(old->second);
        self.filters_[address] = filter;
        // After a success the next failure is news again and may be said once more.
        self.told_.erase(address);
        self.ApplyToAll();
      },
      new Asked{this, address});
}

// Either sets a silent retry or tells the user. An unreachable server with no filter in place
// leads to another Fetch in an hour, and so on while that lasts; with an older filter in place the
// same error is told instead.
void ContentFilters::Failed(const std::string& address, const std::string& why, bool reached) {
  // A list never fetched, on a machine without the network (a first start offline), is
  // tried again later without a word; one that came damaged, or that could not be
  // updated, is said.
  if (!reached && !filters_.count(address)) {
    g_message("content_filters.cpp: the list %s could not be fetched (%s); trying again in an hour", address.c_str(),
              why.c_str());
    auto* later = new std::string(address);
    g_timeout_add_seconds_full(
        G_PRIORITY_LOW, kRetrySeconds,
        +[](gpointer d) {
          ContentFilters::Get().Fetch(*static_cast<std::string*>(d));
          return G_SOURCE_REMOVE;
        },
        later, +[](gpointer d) { delete static_cast<std::string*>(d); });
    return;
  }
  g_message("content_filters.cpp: the list %s could not be used: %s", address.c_str(), why.c_str());
  // The log gets every such failure, the user only the first one until the list compiles again.
  if (told_.count(address)) return;
  told_.insert(address);
  problem_.emit(filters_.count(address)
                    ? "The ad-blocking list " + address + " could not be updated (" + why +
                          "); the last one is still used."
                    : "Ads are not blocked by the list " + address + ": it could not be read (" + why + ").");
}

bool ContentFilters::Ready() const {
  // With blocking off there is nothing to wait for; an empty set of lists is ready too.
  if (!on_) return true;
  for (const std::string& address : lists_)
    if (!filters_.count(address)) return false;
  return true;
}

// Keeps the view without owning it; the weak reference removes it from views_ when it goes. Call
// it once per view, or the handler and the entry are doubled.
void ContentFilters::Attach(WebKitWebView* view) {
  views_.push_back(view);
  g_object_weak_ref(G_OBJECT(view), OnViewGone, this);
  g_signal_connect(view, "load-changed", G_CALLBACK(OnLoadChanged), this);
  ApplyTo(view);
}

void ContentFilters::OnViewGone(gpointer self, GObject* view) {
  auto& views = static_cast<ContentFilters*>(self)->views_;
  // The view is already being torn down, so its pointer is only compared, not used.
  std::erase(views, reinterpret_cast<WebKitWebView*>(view));
}

// The filters follow the site each load goes to, before the page asks for anything else.
void ContentFilters::OnLoadChanged(WebKitWebView* view, WebKitLoadEvent event, gpointer self) {
  // A redirect may lead to a site with another setting, so it is checked like a start. The later
  // events of a load change nothing here.
  if (event != WEBKIT_LOAD_STARTED && event != WEBKIT_LOAD_REDIRECTED) return;
  auto& filters = *static_cast<ContentFilters*>(self);
  filters.ApplyTo(view);
  if (!filters.web_seen_ && OnTheWeb(webkit_web_view_get_uri(view))) {
    // Must be set before the loop: FetchWhenDue would otherwise put each list back into due_, the
    // set being walked, and fetch nothing.
    filters.web_seen_ = true;
    // Out of the way of the page's own first requests.
    for (const std::string& address : filters.due_) filters.FetchWhenDue(address, kStaleFetchDelaySeconds);
    filters.due_.clear();
  }
}

// Rebuilds the view's filters from nothing, so it can be called any number of times without adding
// one twice. An allowed site, or blocking switched off, leaves the view with none.
void ContentFilters::ApplyTo(WebKitWebView* view) {
  WebKitUserContentManager* manager = webkit_web_view_get_user_content_manager(view);
  webkit_user_content_manager_remove_all_filters(manager);
  // Null before the first load, hence the empty string below.
  const char* uri = webkit_web_view_get_uri(view);
  if (!on_ || AdsAllowed(InternetOptions::Get().Values(), uri ? uri : "")) return;
  for (const auto& [address, filter] : filters_) webkit_user_content_manager_add_filter(manager, filter);
}

void ContentFilters::ApplyToAll() {
  for (WebKitWebView* view : views_) ApplyTo(view);
}

}  // namespace zlv
