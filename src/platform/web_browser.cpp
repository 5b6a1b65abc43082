#include "platform/web_browser.h"

#include <glib.h>
#include <gtkmm/window.h>

#include "platform/address.h"
#include "platform/popup_window.h"
#include "platform/web_session.h"

namespace zlv {

WebKitWebView* NewProgramWebView(WebKitWebView* related) {
  PrepareWebContext();
  if (related) {
    return WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "related-view", related, nullptr));
  }
  WebKitSettings* settings = webkit_settings_new();
  // Scripts may ask for new windows; whether they get one is the panes' decision.
  webkit_settings_set_javascript_can_open_windows_automatically(settings, TRUE);
  auto* view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "network-session", SharedNetworkSession(),
                                            "settings", settings, nullptr));
  g_object_unref(settings);
  return view;
}

WebBrowser::WebBrowser() {
  view_ = NewProgramWebView(nullptr);
  g_object_ref_sink(view_);
  widget_ = Glib::wrap(GTK_WIDGET(view_));
  widget_->set_hexpand(false);
  widget_->set_vexpand(false);
  g_signal_connect(view_, "load-changed", G_CALLBACK(OnLoadChanged), this);
  g_signal_connect(view_, "notify::title", G_CALLBACK(OnTitle), this);
  g_signal_connect(view_, "notify::estimated-load-progress", G_CALLBACK(OnProgress), this);
  g_signal_connect(view_, "create", G_CALLBACK(OnCreate), this);
  g_signal_connect(webkit_web_view_get_back_forward_list(view_), "changed", G_CALLBACK(OnHistoryChanged), this);
}

WebBrowser::~WebBrowser() {
  g_signal_handlers_disconnect_by_data(view_, this);
  g_signal_handlers_disconnect_by_data(webkit_web_view_get_back_forward_list(view_), this);
  g_object_unref(view_);
}

void WebBrowser::GoHome() { webkit_web_view_load_uri(view_, kHomeURI); }

// Going nowhere is not an error worth more than doing nothing.
void WebBrowser::GoBack() {
  if (webkit_web_view_can_go_back(view_)) webkit_web_view_go_back(view_);
}
void WebBrowser::GoForward() {
  if (webkit_web_view_can_go_forward(view_)) webkit_web_view_go_forward(view_);
}
void WebBrowser::Refresh() { webkit_web_view_reload(view_); }
void WebBrowser::Stop() { webkit_web_view_stop_loading(view_); }

void WebBrowser::Navigate(const std::string& text) {
  const std::string uri =
      CompleteAddress(text, [](const std::string& p) { return g_file_test(p.c_str(), G_FILE_TEST_EXISTS); });
  webkit_web_view_load_uri(view_, uri.c_str());
}

std::string WebBrowser::LocationURL() const {
  const char* uri = webkit_web_view_get_uri(view_);
  return uri ? uri : "";
}

std::string WebBrowser::LocationName() const {
  const char* title = webkit_web_view_get_title(view_);
  return title ? title : "";
}

void WebBrowser::ReadSource(std::function<void(std::optional<std::string>)> done) {
  auto* holder = new std::function<void(std::optional<std::string>)>(std::move(done));
  static const char kScript[] =
      "(document.documentElement && document.documentElement.innerHTML !== undefined) ? "
      "document.documentElement.innerHTML : null";
  webkit_web_view_evaluate_javascript(
      view_, kScript, -1, "zelvane-source", nullptr, nullptr,
      [](GObject* source, GAsyncResult* result, gpointer data) {
        std::unique_ptr<std::function<void(std::optional<std::string>)>> cb(
            static_cast<std::function<void(std::optional<std::string>)>*>(data));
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
        (*cb)(text);
      },
      holder);
}

void WebBrowser::SetFocus() { widget_->grab_focus(); }

void WebBrowser::OnLoadChanged(WebKitWebView*, WebKitLoadEvent event, gpointer self) {
  auto* b = static_cast<WebBrowser*>(self);
  if (event == WEBKIT_LOAD_COMMITTED) b->navigate_complete2_.emit();
  b->ReportCommandState();
}

void WebBrowser::OnTitle(GObject*, GParamSpec*, gpointer self) {
  // The title often arrives after the commit; report again so the panel ends with it.
  auto* b = static_cast<WebBrowser*>(self);
  if (b->LocationURL().empty()) return;
  b->navigate_complete2_.emit();
}

void WebBrowser::OnProgress(GObject*, GParamSpec*, gpointer self) {
  auto* b = static_cast<WebBrowser*>(self);
  const double p = webkit_web_view_get_estimated_load_progress(b->view_);
  b->progress_change_.emit(static_cast<int>(p * 100.0 + 0.5), 100);
}

void WebBrowser::OnHistoryChanged(WebKitBackForwardList*, WebKitBackForwardListItem*, gpointer, gpointer self) {
  static_cast<WebBrowser*>(self)->ReportCommandState();
}

void WebBrowser::ReportCommandState() {
  command_state_change_.emit(kCommandForward, webkit_web_view_can_go_forward(view_));
  command_state_change_.emit(kCommandBack, webkit_web_view_can_go_back(view_));
}

GtkWidget* WebBrowser::OnCreate(WebKitWebView* view, WebKitNavigationAction*, gpointer self) {
  auto* b = static_cast<WebBrowser*>(self);
  bool cancel = false;
  b->new_window2_.emit(cancel);
  if (cancel) return nullptr;  // window.open() then returns null to the page
  return GTK_WIDGET(OpenPopupWindow(view));
}

}  // namespace zlv
