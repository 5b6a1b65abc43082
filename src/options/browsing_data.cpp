#include "options/browsing_data.h"

#include <webkit/webkit.h>

#include <string>

#include "options/last_pages.h"
#include "engine/web_browser.h"
#include "engine/web_session.h"

namespace zlv {
namespace {

struct Job {
  std::vector<WebKitWebView*> views;  // weak: a pane that goes meanwhile is left out
  std::function<void()> done;
  int pending = 0;

  void Finished() {
    if (--pending > 0) return;
    for (WebKitWebView*& v : views)
      if (v) g_object_remove_weak_pointer(G_OBJECT(v), reinterpret_cast<gpointer*>(&v));
    auto d = std::move(done);
    delete this;
    if (d) d();
  }
};

// The engine cannot empty a history, but it takes a whole one from a session state. A
// hidden view of the same process is given the pane's address alone (as substitute
// content, so nothing is fetched for it); its one-entry history then replaces the
// pane's, and the pane loads that entry.
struct HistoryReset {
  Job* job;
  WebKitWebView** target;
  WebBrowser* helper;

  static void OnLoad(WebKitWebView* helper, WebKitLoadEvent event, gpointer data) {
    if (event != WEBKIT_LOAD_FINISHED) return;
    auto* r = static_cast<HistoryReset*>(data);
    g_signal_handlers_disconnect_by_data(helper, r);
    if (WebKitWebView* view = *r->target) {
      WebKitWebViewSessionState* state = webkit_web_view_get_session_state(helper);
      webkit_web_view_restore_session_state(view, state);
      webkit_web_view_session_state_unref(state);
      if (WebKitBackForwardListItem* item =
              webkit_back_forward_list_get_current_item(webkit_web_view_get_back_forward_list(view)))
        webkit_web_view_go_to_back_forward_list_item(view, item);
    }
    // Not from inside its own signal.
    g_idle_add_once([](gpointer b) { delete static_cast<WebBrowser*>(b); }, r->helper);
    Job* job = r->job;
    delete r;
    job->Finished();
  }
};

void ResetHistory(Job* job, WebKitWebView** target) {
  const char* uri = *target ? webkit_web_view_get_uri(*target) : nullptr;
  if (!uri || !*uri) return;
  auto* helper = new WebBrowser(*target);
  auto* r = new HistoryReset{job, target, helper};
  ++job->pending;
  g_signal_connect(helper->view(), "load-changed", G_CALLBACK(HistoryReset::OnLoad), r);
  webkit_web_view_load_alternate_html(helper->view(), "", uri, nullptr);
}

}  // namespace

void DeleteBrowsingData(const std::vector<WebBrowser*>& browsers, std::function<void()> done) {
  auto* job = new Job{{}, std::move(done), 1};
  job->views.reserve(browsers.size());  // the weak pointers point into this vector
  for (WebBrowser* b : browsers) {
    job->views.push_back(b->view());
    g_object_add_weak_pointer(G_OBJECT(job->views.back()), reinterpret_cast<gpointer*>(&job->views.back()));
  }
  ForgetBrowserSessions();
  WebKitWebsiteDataManager* data = webkit_network_session_get_website_data_manager(SharedNetworkSession());
  webkit_website_data_manager_clear(
      data, WEBKIT_WEBSITE_DATA_ALL, 0, nullptr,
      [](GObject* source, GAsyncResult* result, gpointer p) {
        GError* error = nullptr;
        if (!webkit_website_data_manager_clear_finish(WEBKIT_WEBSITE_DATA_MANAGER(source), result, &error)) {
          g_warning("Deleting browsing data failed: %s", error->message);
          g_error_free(error);
        }
        auto* job = static_cast<Job*>(p);
        for (WebKitWebView*& v : job->views) ResetHistory(job, &v);
        job->Finished();
      },
      job);
}

}  // namespace zlv
