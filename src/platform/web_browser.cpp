/*
 * Wraps one WebKit view: commands become calls on the view, and the view's signals reach static
 * handlers that get the browser as their data and raise its own signals or, when a web process
 * ends, load a notice. The address of such a lost page waits in stopped_uri_ for the next Refresh,
 * and a navigation through the other commands clears it. Source reads finish later and share one
 * cancellable stored on the view, which the destructor cancels before it lets the view go.
 */
#include "platform/web_browser.h"

#include <glib.h>
#include <gtkmm/window.h>

#include <memory>

#include "platform/address.h"
#include "platform/popup_window.h"
#include "platform/web_session.h"

namespace zlv {
namespace {

// Cancelled when the browser goes, so a source read still under way never calls back
// into an owner that no longer exists.
constexpr const char kReadsKey[] = "zelvane-source-reads";

// The pointer is borrowed: the view owns the cancellable and releases it when it is itself
// finalized.
GCancellable* Reads(WebKitWebView* view) {
  return static_cast<GCancellable*>(g_object_get_data(G_OBJECT(view), kReadsKey));
}

// What one read needs when its answer comes. It holds its own reference to the cancellable,
// because the browser and its view may be gone by then.
struct SourceRead {
  std::function<void(std::optional<std::string>)> done;
  GCancellable* reads;
};

}  // namespace

WebKitWebView* NewProgramWebView(WebKitWebView* related) {
  PrepareWebContext();
  if (related) {
    // WebKit requires the view made for a page's new window to be related to the view that asked
    // for it.
    return WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "related-view", related, nullptr));
  }
  WebKitSettings* settings = webkit_settings_new();
  // Scripts may ask for new windows; whether they get one is the panes' decision.
  webkit_settings_set_javascript_can_open_windows_automatically(settings, TRUE);
  auto* view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "network-session", SharedNetworkSession(),
                                            "settings", settings, nullptr));
  // The view holds its own reference to the settings, so the one from their creation is dropped
  // here.
  g_object_unref(settings);
  return view;
}

WebBrowser::WebBrowser() {
  view_ = NewProgramWebView(nullptr);
  // A new widget starts with a floating reference. Taking it over keeps the view alive until the
  // destructor, even if a container drops it earlier.
  g_object_ref_sink(view_);
  widget_ = Glib::wrap(GTK_WIDGET(view_));
  widget_->set_hexpand(false);
  widget_->set_vexpand(false);
  g_object_set_data_full(G_OBJECT(view_), kReadsKey, g_cancellable_new(), g_object_unref);
  // The handlers get a bare pointer to this browser, so each connection has to be undone in the
  // destructor.
  g_signal_connect(view_, "load-changed", G_CALLBACK(OnLoadChanged), this);
  g_signal_connect(view_, "notify::title", G_CALLBACK(OnTitle), this);
  g_signal_connect(view_, "notify::estimated-load-progress", G_CALLBACK(OnProgress), this);
  g_signal_connect(view_, "create", G_CALLBACK(OnCreate), this);
  g_signal_connect(view_, "web-process-terminated", G_CALLBACK(OnWebProcessTerminated), this);
  g_signal_connect(webkit_web_view_get_back_forward_list(view_), "changed", G_CALLBACK(OnHistoryChanged), this);
}

WebBrowser::~WebBrowser() {
  // Comes first, so that a read finishing later sees the cancellation and does not call its owner.
  g_cancellable_cancel(Reads(view_));
  g_signal_handlers_disconnect_by_data(view_, this);
  // The history list is an object of its own; disconnecting from the view does not reach its
  // handler.
  g_signal_handlers_disconnect_by_data(webkit_web_view_get_back_forward_list(view_), this);
  // Last, since the steps above still use the view. It may live on if a container holds it, but no
  // longer calls back here.
  g_object_unref(view_);
}

void WebBrowser::GoHome() {
  stopped_uri_.clear();
  webkit_web_view_load_uri(view_, kHomeURI);
}

// Going nowhere is not an error worth more than doing nothing.
void WebBrowser::GoBack() {
  stopped_uri_.clear();
  if (webkit_web_view_can_go_back(view_)) webkit_web_view_go_back(view_);
}
void WebBrowser::GoForward() {
  stopped_uri_.clear();
  if (webkit_web_view_can_go_forward(view_)) webkit_web_view_go_forward(view_);
}
void WebBrowser::Refresh() {
  // After a crash the view shows our notice; refreshing means the page that was lost.
  if (!stopped_uri_.empty()) {
    // Copied before the member is cleared, which would otherwise empty the address about to be
    // loaded.
    const std::string uri = stopped_uri_;
    stopped_uri_.clear();
    webkit_web_view_load_uri(view_, uri.c_str());
    return;
  }
  webkit_web_view_reload(view_);
}
void WebBrowser::Stop() { webkit_web_view_stop_loading(view_); }

void WebBrowser::Navigate(const std::string& text) {
  stopped_uri_.clear();
  // The check passed in is true for folders as well as files.
  const std::string uri =
      CompleteAddress(text, [](const std::string& p) { return g_file_test(p.c_str(), G_FILE_TEST_EXISTS); });
  webkit_web_view_load_uri(view_, uri.c_str());
}

std::string WebBrowser::LocationURL() const {
  const char* uri = webkit_web_view_get_uri(view_);
  // WebKit returns null before there is an address, and a std::string must not be built from null.
  return uri ? uri : "";
}

std::string WebBrowser::LocationName() const {
  const char* title = webkit_web_view_get_title(view_);
  return title ? title : "";
}

void WebBrowser::ReadSource(std::function<void(std::optional<std::string>)> done) {
  GCancellable* reads = Reads(view_);
  // Allocated on the heap because this method returns before the script has run; the callback
  // takes ownership and frees it.
  auto* read = new SourceRead{std::move(done), G_CANCELLABLE(g_object_ref(reads))};
  // Gives null when there is no root element or it has no innerHTML, which ends as nullopt. An
  // empty root gives an empty string instead, so the two cases stay apart.
  static const char kScript[] =
      "(document.documentElement && document.documentElement.innerHTML !== undefined) ? "
      "document.documentElement.innerHTML : null";
  webkit_web_view_evaluate_javascript(
      view_, kScript, -1, "zelvane-source", nullptr, reads,
      [](GObject* source, GAsyncResult* result, gpointer data) {
        // The callback also runs after a cancellation or a failed script, so the read is freed on
        // each path.
        std::unique_ptr<SourceRead> read(static_cast<SourceRead*>(data));
        GError* error = nullptr;
        JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source), result, &error);
        std::optional<std::string> text;
        if (value && jsc_value_is_string(value)) {
          gchar* s = jsc_value_to_string(value);
          text = s ? s : "";
          g_free(s);
        }
        if (value) g_object_unref(value);
        g_clear_error(&error);
        // Asked even when a value came back, because the browser may have gone after the script
        // finished but before this callback ran.
        const bool gone = g_cancellable_is_cancelled(read->reads);
        g_object_unref(read->reads);
        // Called last, with nothing of the browser used after it, so the caller may destroy the
        // browser from inside it.
        if (!gone) read->done(text);
      },
      read);
}

void WebBrowser::SetFocus() { widget_->grab_focus(); }

void WebBrowser::OnLoadChanged(WebKitWebView*, WebKitLoadEvent event, gpointer self) {
  auto* b = static_cast<WebBrowser*>(self);
  // At the commit the view has taken on the new page's address, so handlers that ask for
  // LocationURL get that page and not the one before.
  if (event == WEBKIT_LOAD_COMMITTED) b->navigate_complete2_.emit();
  b->ReportCommandState();
}

void WebBrowser::OnTitle(GObject*, GParamSpec*, gpointer self) {
  // The title often arrives after the commit; report again so the panel ends with it.
  auto* b = static_cast<WebBrowser*>(self);
  // Without an address there is no page to report. Otherwise this raises the same signal as the
  // commit, so handlers must bear more than one for a page.
  if (b->LocationURL().empty()) return;
  b->navigate_complete2_.emit();
}

void WebBrowser::OnProgress(GObject*, GParamSpec*, gpointer self) {
  auto* b = static_cast<WebBrowser*>(self);
  const double p = webkit_web_view_get_estimated_load_progress(b->view_);
  // Adding a half rounds to the nearest percent: 0.426 becomes 43 of 100.
  b->progress_change_.emit(static_cast<int>(p * 100.0 + 0.5), 100);
}

void WebBrowser::OnHistoryChanged(WebKitBackForwardList*, WebKitBackForwardListItem*, gpointer, gpointer self) {
  static_cast<WebBrowser*>(self)->ReportCommandState();
}

void WebBrowser::ReportCommandState() {
  // Both states are sent each time, changed or not, so handlers must accept repeats.
  command_state_change_.emit(kCommandForward, webkit_web_view_can_go_forward(view_));
  command_state_change_.emit(kCommandBack, webkit_web_view_can_go_back(view_));
}

void WebBrowser::OnWebProcessTerminated(WebKitWebView*, WebKitWebProcessTerminationReason reason, gpointer self) {
  // The page's process is gone and the view would stay blank: say so in the pane, and
  // keep the address so Refresh brings the page back. The program itself goes on.
  auto* b = static_cast<WebBrowser*>(self);
  // Read before the notice is loaded, while the view still has the lost page's address.
  const std::string uri = b->LocationURL();
  b->stopped_uri_ = uri;
  const char* why = reason == WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT ? "it used too much memory"
                                                                      : "its web process ended unexpectedly";
  // The address goes into markup, where an ampersand or an angle bracket in it would otherwise be
  // read as part of the notice.
  gchar* escaped = g_markup_escape_text(uri.c_str(), -1);
  gchar* html = g_strdup_printf(
      "<!DOCTYPE html><html><head><title>Page stopped</title></head>"
      "<body style=\"font-family:sans-serif;margin:2em;color:#333\"><h2>This page stopped</h2>"
      "<p>The page <b>%s</b> stopped because %s.</p><p>Choose Refresh in this pane's menu to load it again.</p>"
      "</body></html>",
      escaped, why);
  // The notice is loaded under the lost page's address, so the pane goes on showing that address;
  // about:blank stands in when there was none.
  webkit_web_view_load_alternate_html(b->view_, html, uri.empty() ? "about:blank" : uri.c_str(), nullptr);
  g_free(html);
  g_free(escaped);
}

GtkWidget* WebBrowser::OnCreate(WebKitWebView* view, WebKitNavigationAction*, gpointer self) {
  auto* b = static_cast<WebBrowser*>(self);
  bool cancel = false;
  // The handlers run before emit returns and share the flag by reference. With no handler
  // connected it stays false and the window opens.
  b->new_window2_.emit(cancel);
  if (cancel) return nullptr;  // window.open() then returns null to the page
  return GTK_WIDGET(OpenPopupWindow(view));
}

}  // namespace zlv
