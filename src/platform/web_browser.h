#pragma once
// One web browser control: a WebKit view with the operations and events the panes use.
#include <gtkmm/widget.h>
#include <webkit/webkit.h>

#include <functional>
#include <optional>
#include <string>

namespace zlv {

class WebBrowser {
 public:
  WebBrowser();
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
  std::string LocationURL() const;   // "" before the first page
  std::string LocationName() const;  // the page title, "" when it has none
  // The markup inside the document's root element, read in a script world of its own so
  // the page cannot fake it; nullopt when there is no document to read.
  void ReadSource(std::function<void(std::optional<std::string>)> done);
  void SetFocus();

  // Events.
  sigc::signal<void(int, int)>& signal_progress_change() { return progress_change_; }
  sigc::signal<void(int, bool)>& signal_command_state_change() { return command_state_change_; }
  sigc::signal<void()>& signal_navigate_complete2() { return navigate_complete2_; }
  // A handler that sets the flag refuses the new window.
  sigc::signal<void(bool&)>& signal_new_window2() { return new_window2_; }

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
  void ReportCommandState();

  WebKitWebView* view_ = nullptr;
  std::string stopped_uri_;  // the page whose web process ended, until it loads again
  Gtk::Widget* widget_ = nullptr;
  sigc::signal<void(int, int)> progress_change_;
  sigc::signal<void(int, bool)> command_state_change_;
  sigc::signal<void()> navigate_complete2_;
  sigc::signal<void(bool&)> new_window2_;
};

// Creates a web view that shares the program's session and settings.
WebKitWebView* NewProgramWebView(WebKitWebView* related);

}  // namespace zlv
