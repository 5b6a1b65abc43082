#pragma once
// One live page: a WebKit view with its history, what its web process is doing and the
// questions it has open. It belongs to one browser control at a time and reports its
// events to that control; two controls may trade their pages while they run.
#include <gtkmm/widget.h>
#include <webkit/webkit.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/link_commands.h"

namespace zlv {

class PageHooks;
class WebBrowser;

class WebPage {
 public:
  // `related`: the view that opened this one (a page's new window), or null.
  WebPage(WebBrowser& owner, WebKitWebView* related);
  ~WebPage();
  WebPage(const WebPage&) = delete;
  WebPage& operator=(const WebPage&) = delete;

  // The control the page reports to from now on.
  void SetOwner(WebBrowser& owner) { owner_ = &owner; }

  void GoHome();
  void GoBack();
  void GoForward();
  void Refresh();
  void Stop();
  void Navigate(const std::string& text);
  std::string LocationURL() const;
  std::string LocationName() const;
  void ReadSource(std::function<void(std::optional<std::string>)> done);
  bool IsNotSecure() const;
  bool ShowsErrorPage() const { return error_page_shown_; }
  const std::string& CommittedURL() const { return committed_uri_; }
  double Zoom() const;
  void SetZoom(double level);
  // Commands that already reach no further than their owner's life.
  // `following`: a plain click on a link runs the first command too.
  void SetLinkCommands(std::vector<LinkCommand> commands, bool following);
  void SetNewWindowLinkCommands(std::vector<LinkCommand> commands);
  // Reports to the owner what a navigation would: the title, back and forward, the
  // progress; and that no link is under the pointer.
  void ReportState();
  // Whether "This page is not responding" is up; Wait and Stop page (see WebBrowser).
  bool NotResponding() const { return not_responding_shown_; }
  void WaitForPage();
  void StopPage();

  // For the hooks (page_hooks.h): a load the user asked for; the program's own page in
  // place of the one at that address; the plain http form of a host typed without a
  // scheme whose https load failed, when that was the load (true: it is under way).
  void LoadUserAddress(const std::string& uri);
  void ShowOwnPage(const std::string& html, const std::string& uri);
  bool TryPlainHttp(const std::string& failing);

  Gtk::Widget& widget() { return *widget_; }
  WebKitWebView* view() const { return view_; }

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
  bool DecideResponse(WebKitResponsePolicyDecision* decision);
  // Back and forward as they stand, when they changed since the last report or `always`.
  void ReportCommandState(bool always = false);
  void ReportProgress();
  // Runs a user's command; a page that does not let it through (a script dialog up, a
  // script that never ends) has its web process ended and the command is run again.
  void Command(std::function<void()> act);
  void Probe(guint grace_ms, std::function<void()> redo);
  void AskPage();
  void PageAnswered();  // the page's process showed that it listens
  void StopTimers();    // the checks on the page, all of them
  void WatchAfterInput();
  void EndWebProcess(std::function<void()> then);
  void SetNotResponding(bool shown);
  void ShowStopped(const std::string& why);
  template <bool Full>
  static gboolean OnPageFullScreen(WebKitWebView*, gpointer self);
  static void OnMouseTarget(WebKitWebView*, WebKitHitTestResult*, guint, gpointer self);
  void ReportHover(const std::string& uri);
  bool OnScroll(double dy);
  struct SourceRead;
  void ReadDeliveredSource(SourceRead* read);

  WebBrowser* owner_;
  WebKitWebView* view_ = nullptr;
  std::string stopped_uri_;  // the page whose web process ended, until it loads again
  std::string https_first_;  // a typed address tried over https, which may fall back to http
  bool user_load_pending_ = false;    // the next navigation is one the user asked for
  bool asked_load_pending_ = false;   // a load this program asked for, not yet started
  bool stop_at_start_ = false;        // a stop that waits for that start
  bool error_page_next_ = false;      // the next commit is our page about a failure
  bool error_page_shown_ = false;
  std::string committed_uri_;
  // What the owner was last told of back and forward (each load event and history
  // change asks again; most change nothing).
  std::optional<bool> told_back_, told_forward_;
  std::function<void()> pending_command_;  // the last command, until the page answers
  std::function<void()> after_end_;        // what to run once the ended process is gone
  bool ending_ = false, ended_for_command_ = false;
  bool dialog_seen_ = false;  // the page showed a script dialog since it last answered
  bool not_responding_shown_ = false;
  guint probe_timer_ = 0, unresponsive_timer_ = 0;
  guint probe_ask_ = 0;  // asks the page, unless it shows first that it listens
  unsigned probe_serial_ = 0;
  // Cancelled when the page goes, so a source read still under way never calls back
  // into an owner that no longer exists.
  GCancellable* reads_ = g_cancellable_new();
  std::unique_ptr<PageHooks> hooks_;
  Gtk::Widget* widget_ = nullptr;
  std::string hovered_;
  double scroll_sum_ = 0;  // smooth scrolling, gathered into whole steps
  std::vector<LinkCommand> new_window_commands_;
};

}  // namespace zlv
