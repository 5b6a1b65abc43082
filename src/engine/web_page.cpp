#include "engine/web_page.h"

#include <glib.h>
#include <gtkmm/eventcontrollerkey.h>
#include <gtkmm/eventcontrollermotion.h>
#include <gtkmm/eventcontrollerscroll.h>
#include <gtkmm/gestureclick.h>
#include <gtkmm/window.h>

#include <memory>

#include "engine/address.h"
#include "engine/memory_trim.h"
#include "engine/page_gestures.h"
#include "engine/page_hooks.h"
#include "engine/web_browser.h"
#include "engine/web_session.h"
#include "platform/caption_text.h"

namespace zlv {
namespace {

PageFactory* g_factory = nullptr;

// How long a page may stay silent after a user's command before its web process is
// ended so the command gets through, and after a click or key in it (or once the engine
// finds it unresponsive) before the user is asked whether to wait. A page busy for a
// few seconds is not stuck.
constexpr guint kSilenceGraceMs = 5000;
// A page is asked whether it listens only when it shows no sign of life this soon.
constexpr guint kProbeAskDelayMs = 150;
// The source read runs in a world of the program's own, out of the page's reach. Once a
// page's process has run a script in a world, every later page it loads sets that world
// up again (measured at some 0.7 ms a navigation), so nothing else runs a script.
constexpr char kOwnWorld[] = "zelvane";

// A view that shares the program's session and settings; only a WebBrowser makes one,
// so none goes without the program's side of it (see page_hooks.h).
WebKitWebView* NewProgramWebView(WebKitWebView* related) {
  PrepareWebContext();
  static const bool prepared = [] {
    if (g_factory)
      g_factory->BeforeFirstView();
    else
      g_warning("web_page: no page factory is installed (SetPageFactory); pages go without the program's guards");
    return true;
  }();
  (void)prepared;
  // One settings object and one session for all: an option changed once reaches every
  // view. A related view takes its opener's session and process, but not its settings.
  WebKitWebView* view = nullptr;
  if (related) {
    view = WEBKIT_WEB_VIEW(
        g_object_new(WEBKIT_TYPE_WEB_VIEW, "related-view", related, "settings", SharedWebSettings(), nullptr));
  } else {
    view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", ProgramWebContext(), "network-session",
                                        SharedNetworkSession(), "settings", SharedWebSettings(), nullptr));
  }
  // The inspector is a window of its own: inside the pane it would take the page's room.
  g_signal_connect(webkit_web_view_get_inspector(view), "attach", G_CALLBACK(+[](WebKitWebInspector* i, gpointer) {
                     webkit_web_inspector_detach(i);
                     return TRUE;
                   }),
                   nullptr);
  return view;
}

}  // namespace

void SetPageFactory(PageFactory* factory) { g_factory = factory; }

struct WebPage::SourceRead {
  std::function<void(std::optional<std::string>)> done;
  GCancellable* reads;
};

WebPage::WebPage(WebBrowser& owner, WebKitWebView* related) : owner_(&owner) {
  view_ = NewProgramWebView(related);
  g_object_ref_sink(view_);
  widget_ = Glib::wrap(GTK_WIDGET(view_));
  widget_->set_hexpand(false);
  widget_->set_vexpand(false);
  hooks_ = g_factory ? g_factory->SetUp(*this) : nullptr;
  g_signal_connect(view_, "load-changed", G_CALLBACK(OnLoadChanged), this);
  g_signal_connect(view_, "notify::title", G_CALLBACK(OnTitle), this);
  g_signal_connect(view_, "notify::is-loading", G_CALLBACK(+[](GObject* view, GParamSpec*, gpointer self) {
                     auto* b = static_cast<WebPage*>(self);
                     if (!webkit_web_view_is_loading(WEBKIT_WEB_VIEW(view))) b->asked_load_pending_ = b->stop_at_start_ = false;
                   }),
                   this);
  g_signal_connect(view_, "notify::estimated-load-progress", G_CALLBACK(OnProgress), this);
  g_signal_connect(view_, "create", G_CALLBACK(OnCreate), this);
  g_signal_connect(view_, "web-process-terminated", G_CALLBACK(OnWebProcessTerminated), this);
  g_signal_connect(view_, "notify::is-web-process-responsive", G_CALLBACK(OnResponsiveChanged), this);
  // A click or key is the user's gesture, which a page may spend (see page_gestures.h);
  // a user who clicks or types in a page that no longer answers gets the notice.
  auto input = [this] {
    NoteGesture(view_);
    WatchAfterInput();
  };
  auto click = Gtk::GestureClick::create();
  click->set_button(0);
  click->set_propagation_phase(Gtk::PropagationPhase::CAPTURE);
  click->signal_pressed().connect([input](int, double, double) { input(); });
  widget_->add_controller(click);
  auto keys = Gtk::EventControllerKey::create();
  keys->set_propagation_phase(Gtk::PropagationPhase::CAPTURE);
  keys->signal_key_pressed().connect(
      [input](guint, guint, Gdk::ModifierType) {
        input();
        return false;
      },
      false);
  widget_->add_controller(keys);
  g_signal_connect(view_, "load-failed", G_CALLBACK(OnLoadFailed), this);
  g_signal_connect(view_, "script-dialog", G_CALLBACK(+[](WebKitWebView*, WebKitScriptDialog*, gpointer self) {
                     static_cast<WebPage*>(self)->dialog_seen_ = true;
                     return FALSE;
                   }),
                   this);
  g_signal_connect(view_, "load-failed-with-tls-errors", G_CALLBACK(OnTlsFailed), this);
  g_signal_connect(view_, "decide-policy", G_CALLBACK(OnDecidePolicy), this);
  g_signal_connect(webkit_web_view_get_back_forward_list(view_), "changed", G_CALLBACK(OnHistoryChanged), this);
  g_signal_connect(view_, "mouse-target-changed", G_CALLBACK(OnMouseTarget), this);
  // The page's element full screen: the window around the page makes room for it.
  g_signal_connect(view_, "enter-fullscreen", G_CALLBACK(OnPageFullScreen<true>), this);
  g_signal_connect(view_, "leave-fullscreen", G_CALLBACK(OnPageFullScreen<false>), this);
  // The engine reports no target once the pointer has left the view.
  auto motion = Gtk::EventControllerMotion::create();
  motion->signal_leave().connect([this] { ReportHover(""); });
  widget_->add_controller(motion);
  // Ahead of the page, which would scroll instead.
  auto scroll = Gtk::EventControllerScroll::create();
  scroll->set_flags(Gtk::EventControllerScroll::Flags::VERTICAL);
  scroll->set_propagation_phase(Gtk::PropagationPhase::CAPTURE);
  scroll->signal_scroll().connect(
      [this, s = scroll.get()](double, double dy) {
        if ((s->get_current_event_state() & Gdk::ModifierType::CONTROL_MASK) != Gdk::ModifierType::CONTROL_MASK) {
          scroll_sum_ = 0;
          return false;
        }
        return OnScroll(dy);
      },
      false);
  widget_->add_controller(scroll);
}

WebPage::~WebPage() {
  hooks_.reset();
  g_cancellable_cancel(reads_);
  g_object_unref(reads_);
  StopTimers();
  g_signal_handlers_disconnect_by_data(view_, this);
  g_signal_handlers_disconnect_by_data(webkit_web_view_get_back_forward_list(view_), this);
  // The inspector goes with its page.
  if (WebKitWebInspector* inspector = webkit_web_view_get_inspector(view_)) webkit_web_inspector_close(inspector);
  g_object_unref(view_);
}

template <bool Full>
gboolean WebPage::OnPageFullScreen(WebKitWebView*, gpointer self) {
  static_cast<WebPage*>(self)->owner_->signal_page_full_screen().emit(Full);
  return FALSE;  // the engine goes on to make the window full screen, or back
}

void WebPage::GoHome() {
  Command([this] { LoadUserAddress(hooks_ ? hooks_->HomePage() : "about:blank"); });
}

// Going nowhere is not an error worth more than doing nothing.
void WebPage::GoBack() {
  Command([this] {
    stopped_uri_.clear();
    if (webkit_web_view_can_go_back(view_)) {
      asked_load_pending_ = true;
      webkit_web_view_go_back(view_);
    }
  });
}
void WebPage::GoForward() {
  Command([this] {
    stopped_uri_.clear();
    if (webkit_web_view_can_go_forward(view_)) {
      asked_load_pending_ = true;
      webkit_web_view_go_forward(view_);
    }
  });
}
void WebPage::Refresh() {
  Command([this] {
    // After a crash the view shows our notice; refreshing means the page that was lost.
    if (!stopped_uri_.empty()) {
      LoadUserAddress(std::string(stopped_uri_));
      return;
    }
    user_load_pending_ = asked_load_pending_ = true;
    webkit_web_view_reload(view_);
  });
}
void WebPage::Stop() {
  Command([this] {
    // A page that had to be ended to be stopped says so.
    if (ended_for_command_)
      ShowStopped("it did not respond");
    else if (asked_load_pending_ && webkit_web_view_is_loading(view_))
      // A stop before the engine has started a load it was asked for (one that moves to a
      // new web process) is lost, and the view then says it loads for ever: the stop waits
      // for that start.
      stop_at_start_ = true;
    else
      webkit_web_view_stop_loading(view_);
  });
}

void WebPage::Navigate(const std::string& text) {
  const std::string uri =
      CompleteAddress(text, [](const std::string& p) { return g_file_test(p.c_str(), G_FILE_TEST_EXISTS); });
  const std::string trimmed = text.substr(text.find_first_not_of(" \t\r\n") == std::string::npos
                                              ? 0
                                              : text.find_first_not_of(" \t\r\n"));
  // Only a host typed without a scheme may be tried again over plain http.
  const bool typedWithoutScheme = uri.rfind("https://", 0) == 0 && trimmed.rfind("https://", 0) != 0;
  Command([this, uri, typedWithoutScheme] {
    LoadUserAddress(uri);
    if (typedWithoutScheme) https_first_ = uri;
  });
}

void WebPage::LoadUserAddress(const std::string& uri) {
  stopped_uri_.clear();
  https_first_.clear();
  error_page_next_ = false;
  user_load_pending_ = asked_load_pending_ = true;
  NoteUserAsked(view_, uri);
  webkit_web_view_load_uri(view_, uri.c_str());
}

void WebPage::Command(std::function<void()> act) {
  if (ending_) {  // the stuck process is on its way out: this command replaces the last
    after_end_ = std::move(act);
    return;
  }
  // The user was already told the page does not respond: the command gets out at once.
  if (not_responding_shown_) {
    EndWebProcess(std::move(act));
    return;
  }
  // A page that floods the user with requests would cancel the command's load with its
  // next one: it is ended first, and the command runs on a new process.
  if (hooks_ && hooks_->KeepsAsking()) {
    EndWebProcess(std::move(act));
    return;
  }
  act();
  Probe(kSilenceGraceMs, std::move(act));
}

void WebPage::WatchAfterInput() {
  if (probe_timer_ || ending_ || not_responding_shown_) return;  // already being watched
  // A page waiting on its alert or confirm is not stuck: the user answers it in time.
  Probe(dialog_seen_ ? 0 : kSilenceGraceMs, nullptr);
}

void WebPage::WaitForPage() {
  if (!not_responding_shown_) return;
  SetNotResponding(false);
  Probe(kSilenceGraceMs, nullptr);
}

void WebPage::StopPage() {
  if (!not_responding_shown_) return;
  SetNotResponding(false);
  EndWebProcess(nullptr);
}

void WebPage::SetNotResponding(bool shown) {
  if (shown == not_responding_shown_) return;
  not_responding_shown_ = shown;
  owner_->signal_not_responding().emit(shown);
}

void WebPage::Probe(guint grace_ms, std::function<void()> redo) {
  pending_command_ = std::move(redo);
  if (probe_timer_) g_source_remove(probe_timer_);
  probe_timer_ = 0;
  if (grace_ms > 0)
    probe_timer_ = g_timeout_add(
      grace_ms,
      [](gpointer self) -> gboolean {
        auto* b = static_cast<WebPage*>(self);
        b->probe_timer_ = 0;
        // A command the page keeps from running ends it; a click it does not answer
        // leaves the choice to the user.
        if (b->pending_command_)
          b->EndWebProcess(std::move(b->pending_command_));
        else
          b->SetNotResponding(true);
        return G_SOURCE_REMOVE;
      },
      this);
  if (probe_ask_) g_source_remove(probe_ask_);
  probe_ask_ = g_timeout_add(
      kProbeAskDelayMs,
      [](gpointer self) -> gboolean {
        auto* b = static_cast<WebPage*>(self);
        b->probe_ask_ = 0;
        b->AskPage();
        return G_SOURCE_REMOVE;
      },
      this);
}

void WebPage::AskPage() {
  // Any answer from the page's process shows that it still listens. The question is one
  // its main thread answers without running a script: at start-up, while the processes
  // are still starting, it is asked of every pane.
  struct Call {
    WebPage* page;
    unsigned serial;
    GCancellable* reads;
  };
  auto* call = new Call{this, ++probe_serial_, G_CANCELLABLE(g_object_ref(reads_))};
  webkit_web_view_can_execute_editing_command(
      view_, WEBKIT_EDITING_COMMAND_COPY, nullptr,
      [](GObject* source, GAsyncResult* result, gpointer data) {
        std::unique_ptr<Call> p(static_cast<Call*>(data));
        webkit_web_view_can_execute_editing_command_finish(WEBKIT_WEB_VIEW(source), result, nullptr);
        const bool gone = g_cancellable_is_cancelled(p->reads);
        g_object_unref(p->reads);
        WebPage* b = p->page;
        if (gone) return;
        b->dialog_seen_ = false;
        if (p->serial == b->probe_serial_) b->PageAnswered();
      },
      call);
}

void WebPage::PageAnswered() {
  SetNotResponding(false);
  if (probe_ask_) g_source_remove(probe_ask_);
  probe_ask_ = 0;
  if (!probe_timer_) return;
  g_source_remove(probe_timer_);
  probe_timer_ = 0;
  pending_command_ = nullptr;
}

void WebPage::StopTimers() {
  for (guint* timer : {&probe_timer_, &unresponsive_timer_, &probe_ask_})
    if (*timer) {
      g_source_remove(*timer);
      *timer = 0;
    }
}

void WebPage::EndWebProcess(std::function<void()> then) {
  if (ending_) return;
  ending_ = true;
  after_end_ = std::move(then);
  webkit_web_view_terminate_web_process(view_);
}

std::string WebPage::LocationURL() const {
  const char* uri = webkit_web_view_get_uri(view_);
  return uri ? WithoutPassword(uri) : "";
}

bool WebPage::IsNotSecure() const {
  const std::string uri = LocationURL();
  if (uri.rfind("http://", 0) == 0) return true;
  if (uri.rfind("https://", 0) != 0) return false;
  GTlsCertificateFlags errors = static_cast<GTlsCertificateFlags>(0);
  return !webkit_web_view_get_tls_info(view_, nullptr, &errors) || errors != 0;
}

std::string WebPage::LocationName() const {
  const char* title = webkit_web_view_get_title(view_);
  const char* mime = nullptr;
  if (WebKitWebResource* page = webkit_web_view_get_main_resource(view_))
    if (WebKitURIResponse* response = webkit_web_resource_get_response(page))
      mime = webkit_uri_response_get_mime_type(response);
  return PageName(title ? title : "", LocationURL(), mime ? mime : "");
}

void WebPage::ReadSource(std::function<void(std::optional<std::string>)> done) {
  GCancellable* reads = reads_;
  auto* read = new SourceRead{std::move(done), G_CANCELLABLE(g_object_ref(reads))};
  if (!webkit_settings_get_enable_javascript(webkit_web_view_get_settings(view_))) {
    ReadDeliveredSource(read);
    return;
  }
  static const char kScript[] =
      "(document.documentElement && document.documentElement.innerHTML !== undefined) ? "
      "document.documentElement.innerHTML : null";
  webkit_web_view_evaluate_javascript(
      view_, kScript, -1, kOwnWorld, nullptr, reads,
      [](GObject* source, GAsyncResult* result, gpointer data) {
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
        // The read then gives no text, as for a page without markup.
        if (error && !g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED))
          g_warning("View Source: the page's markup could not be read by script: %s", error->message);
        g_clear_error(&error);
        const bool gone = g_cancellable_is_cancelled(read->reads);
        g_object_unref(read->reads);
        if (!gone) read->done(text);
      },
      read);
}

// With scripts off no script can read the document, and none can have changed it
// either: the markup as the page delivered it is the source.
void WebPage::ReadDeliveredSource(SourceRead* read) {
  WebKitWebResource* resource = webkit_web_view_get_main_resource(view_);
  if (!resource || LocationURL().empty()) {
    std::unique_ptr<SourceRead> nothing(read);
    g_object_unref(nothing->reads);
    nothing->done(std::nullopt);
    return;
  }
  webkit_web_resource_get_data(
      resource, read->reads,
      [](GObject* source, GAsyncResult* result, gpointer data) {
        std::unique_ptr<SourceRead> read(static_cast<SourceRead*>(data));
        gsize length = 0;
        GError* error = nullptr;
        guchar* bytes = webkit_web_resource_get_data_finish(WEBKIT_WEB_RESOURCE(source), result, &length, &error);
        std::optional<std::string> text;
        if (bytes) text = std::string(reinterpret_cast<const char*>(bytes), length);
        g_free(bytes);
        if (error && !g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED))
          g_warning("View Source: the page's markup as it came could not be read: %s", error->message);
        g_clear_error(&error);
        const bool gone = g_cancellable_is_cancelled(read->reads);
        g_object_unref(read->reads);
        if (!gone) read->done(text);
      },
      read);
}

double WebPage::Zoom() const { return webkit_web_view_get_zoom_level(view_); }
void WebPage::SetZoom(double level) {
  if (level > 0 && level != Zoom()) webkit_web_view_set_zoom_level(view_, level);
}

void WebPage::SetLinkCommands(std::vector<LinkCommand> commands, bool following) {
  AddLinkCommands(view_, std::move(commands), following ? LinkCommandsIn::FollowingPane : LinkCommandsIn::Pane);
}

void WebPage::SetNewWindowLinkCommands(std::vector<LinkCommand> commands) {
  new_window_commands_ = std::move(commands);
}

void WebPage::ReportState() {
  // The owner may still show a link of the page it had.
  hovered_.clear();
  owner_->signal_link_hover().emit("");
  owner_->signal_navigate_complete2().emit();
  ReportCommandState(true);
  ReportProgress();
  // The question whether to wait goes with the page.
  owner_->signal_not_responding().emit(not_responding_shown_);
}

void WebPage::OnMouseTarget(WebKitWebView*, WebKitHitTestResult* hit, guint, gpointer self) {
  const char* link = webkit_hit_test_result_context_is_link(hit) ? webkit_hit_test_result_get_link_uri(hit) : nullptr;
  static_cast<WebPage*>(self)->ReportHover(link ? link : "");
}

void WebPage::ReportHover(const std::string& uri) {
  if (uri == hovered_) return;
  hovered_ = uri;
  owner_->signal_link_hover().emit(uri);
}

bool WebPage::OnScroll(double dy) {
  // A wheel click is one step; a touchpad's small moves add up to one.
  scroll_sum_ += dy;
  while (scroll_sum_ <= -1) {
    scroll_sum_ += 1;
    owner_->signal_zoom_scroll().emit(+1);
  }
  while (scroll_sum_ >= 1) {
    scroll_sum_ -= 1;
    owner_->signal_zoom_scroll().emit(-1);
  }
  return true;
}

void WebPage::OnLoadChanged(WebKitWebView*, WebKitLoadEvent event, gpointer self) {
  auto* b = static_cast<WebPage*>(self);
  // The engine reports the load the page was asked for: the page listens.
  if (!b->ending_ && (b->probe_timer_ || b->probe_ask_ || b->not_responding_shown_)) {
    b->dialog_seen_ = false;
    b->PageAnswered();
  }
  if (event == WEBKIT_LOAD_STARTED) {
    b->asked_load_pending_ = false;
    if (b->stop_at_start_) {
      b->stop_at_start_ = false;
      webkit_web_view_stop_loading(b->view_);
    }
  }
  if (event == WEBKIT_LOAD_FINISHED) TrimFreedMemorySoon();
  if (event == WEBKIT_LOAD_COMMITTED) {
    b->error_page_shown_ = b->error_page_next_;
    b->error_page_next_ = false;
    b->committed_uri_ = b->LocationURL();
    // The link that was under the pointer belonged to the page that went.
    b->ReportHover("");
    b->owner_->signal_navigate_complete2().emit();
  }
  b->ReportCommandState();
}

void WebPage::OnTitle(GObject*, GParamSpec*, gpointer self) {
  // The title often arrives after the commit; report again so the panel ends with it.
  auto* b = static_cast<WebPage*>(self);
  if (b->LocationURL().empty()) return;
  b->owner_->signal_navigate_complete2().emit();
}

void WebPage::OnProgress(GObject*, GParamSpec*, gpointer self) { static_cast<WebPage*>(self)->ReportProgress(); }

void WebPage::ReportProgress() {
  const double p = webkit_web_view_get_estimated_load_progress(view_);
  owner_->signal_progress_change().emit(static_cast<int>(p * 100.0 + 0.5), 100);
}

void WebPage::OnHistoryChanged(WebKitBackForwardList*, WebKitBackForwardListItem*, gpointer, gpointer self) {
  static_cast<WebPage*>(self)->ReportCommandState();
}

void WebPage::ReportCommandState(bool always) {
  const bool forward = webkit_web_view_can_go_forward(view_), back = webkit_web_view_can_go_back(view_);
  if (always || told_forward_ != forward) {
    told_forward_ = forward;
    owner_->signal_command_state_change().emit(WebBrowser::kCommandForward, forward);
  }
  if (always || told_back_ != back) {
    told_back_ = back;
    owner_->signal_command_state_change().emit(WebBrowser::kCommandBack, back);
  }
}

void WebPage::OnWebProcessTerminated(WebKitWebView*, WebKitWebProcessTerminationReason reason, gpointer self) {
  auto* b = static_cast<WebPage*>(self);
  b->StopTimers();
  b->SetNotResponding(false);
  if (b->ending_) {
    // Ended by us so a user's command could get through: it now runs on a new process.
    b->ending_ = false;
    auto then = std::move(b->after_end_);
    b->after_end_ = nullptr;
    if (then) {
      const char* uri = webkit_web_view_get_uri(b->view_);
      b->stopped_uri_ = uri ? uri : "";
      b->ended_for_command_ = true;
      then();
      b->ended_for_command_ = false;
      return;
    }
    b->ShowStopped("it stopped responding");
    return;
  }
  b->ShowStopped(reason == WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT ? "it used too much memory"
                                                                   : "its web process ended unexpectedly");
}

void WebPage::ShowStopped(const std::string& why) {
  // The page's process is gone and the view would stay blank: say so in the pane, and
  // keep the address so Refresh brings the page back. The program itself goes on.
  const char* raw = webkit_web_view_get_uri(view_);
  stopped_uri_ = raw ? raw : "";
  if (hooks_) hooks_->ShowStopped(stopped_uri_, why);
}

void WebPage::ShowOwnPage(const std::string& html, const std::string& uri) {
  https_first_.clear();
  error_page_next_ = true;
  webkit_web_view_load_alternate_html(view_, html.c_str(), uri.empty() ? "about:blank" : uri.c_str(), nullptr);
}

bool WebPage::TryPlainHttp(const std::string& failing) {
  if (failing != https_first_) return false;
  https_first_.clear();
  const auto plain = PlainHttpForm(failing);
  if (!plain) return false;
  user_load_pending_ = true;
  NoteUserAsked(view_, *plain);
  webkit_web_view_load_uri(view_, plain->c_str());
  return true;
}

void WebPage::OnResponsiveChanged(GObject*, GParamSpec*, gpointer self) {
  auto* b = static_cast<WebPage*>(self);
  const bool responsive = webkit_web_view_get_is_web_process_responsive(b->view_);
  if (responsive) {
    if (b->unresponsive_timer_) g_source_remove(b->unresponsive_timer_);
    b->unresponsive_timer_ = 0;
    if (!b->probe_timer_) b->SetNotResponding(false);
    return;
  }
  if (b->unresponsive_timer_) return;
  b->unresponsive_timer_ = g_timeout_add(
      kSilenceGraceMs,
      [](gpointer self) -> gboolean {
        auto* b = static_cast<WebPage*>(self);
        b->unresponsive_timer_ = 0;
        if (!webkit_web_view_get_is_web_process_responsive(b->view_) && !b->ending_) b->SetNotResponding(true);
        return G_SOURCE_REMOVE;
      },
      b);
}

GtkWidget* WebPage::OnCreate(WebKitWebView* view, WebKitNavigationAction* action, gpointer self) {
  // A pop-up without a user's click never opens, whatever the option says, and one
  // click opens one at most.
  if (!webkit_navigation_action_is_user_gesture(action) || !SpendGesture(view, GestureUse::NewWindow)) return nullptr;
  auto* b = static_cast<WebPage*>(self);
  bool cancel = false;
  b->owner_->signal_new_window2().emit(cancel);
  if (cancel || !b->hooks_) return nullptr;  // window.open() then returns null to the page
  return GTK_WIDGET(b->hooks_->OpenWindow(b->new_window_commands_));
}

gboolean WebPage::OnLoadFailed(WebKitWebView*, WebKitLoadEvent, gchar* uri, GError* error, gpointer self) {
  auto* b = static_cast<WebPage*>(self);
  return b->hooks_ && b->hooks_->LoadFailed(uri ? uri : "", error);
}

gboolean WebPage::OnTlsFailed(WebKitWebView*, gchar* uri, GTlsCertificate* certificate, GTlsCertificateFlags errors,
                              gpointer self) {
  auto* b = static_cast<WebPage*>(self);
  return b->hooks_ && b->hooks_->CertificateFailed(uri ? uri : "", certificate, errors);
}

// The one policy handler of the view. What a user's click loads is what the user asked
// for, a download included, as is what the user typed or chose.
gboolean WebPage::OnDecidePolicy(WebKitWebView* view, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                                 gpointer self) {
  auto* b = static_cast<WebPage*>(self);
  if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) return b->DecideResponse(WEBKIT_RESPONSE_POLICY_DECISION(decision));
  if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION && type != WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION)
    return FALSE;
  WebKitNavigationAction* action =
      webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
  const std::string uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  if (webkit_navigation_action_is_user_gesture(action)) NoteUserAsked(view, uri);
  if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) return FALSE;
  if (b->user_load_pending_) NoteUserAsked(view, uri);
  b->user_load_pending_ = false;
  return b->hooks_ && b->hooks_->DecideNavigation(decision, uri);
}

namespace {

bool MarkedAsAttachment(WebKitURIResponse* response) {
  SoupMessageHeaders* headers = webkit_uri_response_get_http_headers(response);
  const char* disposition = headers ? soup_message_headers_get_one(headers, "Content-Disposition") : nullptr;
  return disposition && g_ascii_strncasecmp(disposition, "attachment", 10) == 0;
}

}  // namespace

// A response the engine cannot show is downloaded as one marked as an attachment is,
// rather than dropped without a word. A pane that had nothing to show says so.
bool WebPage::DecideResponse(WebKitResponsePolicyDecision* decision) {
  WebKitURIResponse* response = webkit_response_policy_decision_get_response(decision);
  const bool shown = webkit_response_policy_decision_is_mime_type_supported(decision);
  const bool attachment = MarkedAsAttachment(response);
  if (shown && !attachment) return false;
  if (!shown) webkit_policy_decision_download(WEBKIT_POLICY_DECISION(decision));
  if (webkit_response_policy_decision_is_main_frame_main_resource(decision) && hooks_ &&
      (committed_uri_.empty() || committed_uri_ == "about:blank")) {
    const char* suggested = webkit_uri_response_get_suggested_filename(response);
    const char* uri = webkit_uri_response_get_uri(response);
    hooks_->ShowDownloading(suggested && *suggested ? suggested : "", uri ? uri : "");
  }
  return !shown;  // an attachment the engine shows goes its own way to a download
}

}  // namespace zlv
