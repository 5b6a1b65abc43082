#pragma once
// One web browser control: a WebKit view with the operations and events the panes use.
#include <gtkmm/widget.h>
#include <webkit/webkit.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/link_commands.h"

namespace zlv {

// Every web view of the program is made here, with every guard of the program's pages:
// the sign-in question, its own error and certificate pages, the download, permission,
// print and pop-up rules, the unresponsive-page rule and the memory limit.
class WebBrowser {
 public:
  // `related`: the view that opened this one (a page's new window), or null.
  explicit WebBrowser(WebKitWebView* related = nullptr);
  ~WebBrowser();
  WebBrowser(const WebBrowser&) = delete;
  WebBrowser& operator=(const WebBrowser&) = delete;

  void GoHome();
  void GoBack();
  void GoForward();
  void Refresh();
  void Stop();
  // The text is completed into an address as an address bar would; never run by a shell.
  void Navigate(const std::string& text);
  std::string LocationURL() const;   // "" before the first page; never shows a password
  std::string LocationName() const;  // the page title, "" when it has none
  // The markup inside the document's root element, read in a script world of its own so
  // the page cannot fake it; nullopt when there is no document to read.
  void ReadSource(std::function<void(std::optional<std::string>)> done);
  void SetFocus();
  // The page arrived over plain http, or over https the user let through despite its
  // certificate.
  bool IsNotSecure() const;

  // The page's zoom, 1 for its own size.
  double Zoom() const;
  void SetZoom(double level);

  // Commands on the page's links: in its context menu, the first also on a middle click
  // or Ctrl+click. Those for new windows go into the windows its pages open.
  void SetLinkCommands(std::vector<LinkCommand> commands);
  void SetNewWindowLinkCommands(std::vector<LinkCommand> commands);

  // Events.
  sigc::signal<void(int, int)>& signal_progress_change() { return progress_change_; }
  sigc::signal<void(int, bool)>& signal_command_state_change() { return command_state_change_; }
  sigc::signal<void()>& signal_navigate_complete2() { return navigate_complete2_; }
  // A handler that sets the flag refuses the new window.
  sigc::signal<void(bool&)>& signal_new_window2() { return new_window2_; }
  // The address of the link under the pointer, "" when it leaves the link.
  sigc::signal<void(const std::string&)>& signal_link_hover() { return link_hover_; }
  // Ctrl with the scroll wheel: +1 a step up (zoom in), -1 a step down.
  sigc::signal<void(int)>& signal_zoom_scroll() { return zoom_scroll_; }

  Gtk::Widget& widget() { return *widget_; }
  WebKitWebView* view() const { return view_; }

  static constexpr int kCommandForward = 1;
  static constexpr int kCommandBack = 2;

 private:
  static void OnLoadChanged(WebKitWebView*, WebKitLoadEvent, gpointer self);
  static void OnTitle(GObject*, GParamSpec*, gpointer self);
  static void OnProgress(GObject*, GParamSpec*, gpointer self);
  static void OnHistoryChanged(WebKitBackForwardList*, WebKitBackForwardListItem*, gpointer, gpointer self);
  static GtkWidget* OnCreate(WebKitWebView*, WebKitNavigationAction*, gpointer self);
  static void OnWebProcessTerminated(WebKitWebView*, WebKitWebProcessTerminationReason, gpointer self);
  static void OnResponsiveChanged(GObject*, GParamSpec*, gpointer self);
  static gboolean OnLoadFailed(WebKitWebView*, WebKitLoadEvent, gchar* uri, GError* error, gpointer self);
  static gboolean OnTlsFailed(WebKitWebView*, gchar* uri, GTlsCertificate*, GTlsCertificateFlags, gpointer self);
  static gboolean OnDecidePolicy(WebKitWebView*, WebKitPolicyDecision*, WebKitPolicyDecisionType, gpointer self);
  void ReportCommandState();
  void LoadUserAddress(const std::string& uri);
  // Runs a user's command; a page that does not let it through (a script dialog up, a
  // script that never ends) has its web process ended and the command is run again.
  void Command(std::function<void()> act);
  void Probe(guint grace_ms, std::function<void()> redo);
  void AskPage();
  void PageAnswered();  // the page's process showed that it listens
  void StopTimers();    // the checks on the page, all of them
  void WatchAfterInput();
  void EndWebProcess(std::function<void()> then);
  void ShowStopped(const std::string& why);
  bool AskBeforeSendingCredentials(WebKitPolicyDecision* decision, const std::string& uri);
  static void OnMouseTarget(WebKitWebView*, WebKitHitTestResult*, guint, gpointer self);
  void ReportHover(const std::string& uri);
  bool OnScroll(double dy);
  // Commands that reach no further than this browser's life.
  std::vector<LinkCommand> Guarded(std::vector<LinkCommand> commands) const;
  struct SourceRead;
  void ReadDeliveredSource(SourceRead* read);

  WebKitWebView* view_ = nullptr;
  std::string stopped_uri_;  // the page whose web process ended, until it loads again
  std::string https_first_;  // a typed address tried over https, which may fall back to http
  std::string approved_credentials_;  // the address with a password the user let through
  bool user_load_pending_ = false;    // the next navigation is one the user asked for
  bool asked_load_pending_ = false;   // a load this program asked for, not yet started
  bool stop_at_start_ = false;        // a stop that waits for that start
  struct Exemption {  // a certificate the user may let through for this run
    std::string token, uri, host;
    GTlsCertificate* certificate = nullptr;
  } exemption_;
  std::function<void()> pending_command_;  // the last command, until the page answers
  std::function<void()> after_end_;        // what to run once the ended process is gone
  bool ending_ = false, ended_for_command_ = false;
  bool dialog_seen_ = false;  // the page showed a script dialog since it last answered
  guint probe_timer_ = 0, unresponsive_timer_ = 0;
  guint probe_ask_ = 0;  // asks the page, unless it shows first that it listens
  unsigned probe_serial_ = 0;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);  // for answers that come later
  Gtk::Widget* widget_ = nullptr;
  sigc::signal<void(int, int)> progress_change_;
  sigc::signal<void(int, bool)> command_state_change_;
  sigc::signal<void()> navigate_complete2_;
  sigc::signal<void(bool&)> new_window2_;
  sigc::signal<void(const std::string&)> link_hover_;
  sigc::signal<void(int)> zoom_scroll_;
  std::string hovered_;
  double scroll_sum_ = 0;  // smooth scrolling, gathered into whole steps
  std::vector<LinkCommand> new_window_commands_;
};

}  // namespace zlv
