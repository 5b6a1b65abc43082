#pragma once
// One web browser control: the operations and events the panes use, on the live page
// the control shows. The control is the pane's, the page is not: two controls may trade
// their pages, each page going on as it was (see page_exchange.h).
#include <gtkmm/eventcontroller.h>
#include <gtkmm/widget.h>
#include <webkit/webkit.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/link_commands.h"
#include "engine/web_page.h"

namespace zlv {

// Every web view of the program is made by one, as its page; the view factory (views/)
// gives each page every guard of the program's pages: the sign-in question, its own
// error and certificate pages, the download, permission, print and pop-up rules. The
// unresponsive-page rule and the memory limit are the engine's own.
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
  // The page title, "" when it has none; a PDF or another document without one goes by
  // its file name.
  std::string LocationName() const;
  // The markup inside the document's root element, read in a script world of its own so
  // the page cannot fake it; nullopt when there is no document to read.
  void ReadSource(std::function<void(std::optional<std::string>)> done);
  void SetFocus();
  // The page arrived over plain http, or over https the user let through despite its
  // certificate.
  bool IsNotSecure() const;
  // The pane shows the program's page about a load that failed or a page that stopped,
  // under the failed page's address.
  bool ShowsErrorPage() const { return page_->ShowsErrorPage(); }
  // The address of the page whose load last committed (LocationURL, once a load that
  // has started reaches the page).
  const std::string& CommittedURL() const { return page_->CommittedURL(); }

  // The user's commands on the page: print it through the print dialog, open the
  // engine's inspector on it (a window of its own). Save As is the downloads' (save_page.h).
  void Print();
  void ShowInspector();
  bool InspectorShown() const;

  // The page's zoom, 1 for its own size.
  double Zoom() const;
  void SetZoom(double level);

  // Commands on the page's links: in its context menu, the first also on a middle click
  // or Ctrl+click. Those for new windows go into the windows its pages open.
  void SetLinkCommands(std::vector<LinkCommand> commands);
  void SetNewWindowLinkCommands(std::vector<LinkCommand> commands);
  // A following control runs the first link command on a plain click on a link to
  // another page as well; it stays with the control when it takes another page.
  void SetFollowing(bool on);
  bool Following() const { return following_; }

  // Events.
  sigc::signal<void(int, int)>& signal_progress_change() { return progress_change_; }
  sigc::signal<void(int, bool)>& signal_command_state_change() { return command_state_change_; }
  sigc::signal<void()>& signal_navigate_complete2() { return navigate_complete2_; }
  // A handler that sets the flag refuses the new window.
  sigc::signal<void(bool&)>& signal_new_window2() { return new_window2_; }
  // The address of the link under the pointer, "" when it leaves the link.
  sigc::signal<void(const std::string&)>& signal_link_hover() { return link_hover_; }
  // The page put one of its elements full screen (true) or took it back (false); the
  // engine itself makes the window full screen and back.
  sigc::signal<void(bool)>& signal_page_full_screen() { return page_full_screen_; }
  // Ctrl with the scroll wheel: +1 a step up (zoom in), -1 a step down.
  sigc::signal<void(int)>& signal_zoom_scroll() { return zoom_scroll_; }
  // The page has given no answer for a while since the user's click or key in it (true),
  // or the question is over (false): the host shows "This page is not responding" with
  // Wait and Stop page. A page is never ended for that alone; a command still ends it.
  sigc::signal<void(bool)>& signal_not_responding() { return not_responding_; }
  bool NotResponding() const { return page_->NotResponding(); }
  // Wait: the page is given the time again. Stop page: its process is ended, and the
  // view says so.
  void WaitForPage() { page_->WaitForPage(); }
  void StopPage() { page_->StopPage(); }

  // The pane's own handlers of input on its page. They stay with this control when it
  // takes another page, and leave the page it gives away.
  void AddPageController(const Glib::RefPtr<Gtk::EventController>& controller);
  // Raised when the control shows another live page, with the address of the one it
  // gave away: what was tied to the old page's view must follow.
  sigc::signal<void(const std::string&)>& signal_page_taken() { return page_taken_; }

  // The page's widget and view; another page's after a trade.
  Gtk::Widget& widget() { return page_->widget(); }
  WebKitWebView* view() const { return page_->view(); }

  static constexpr int kCommandForward = 1;
  static constexpr int kCommandBack = 2;

 private:
  friend void ExchangePages(WebBrowser& a, WebBrowser& b);
  // Takes the other control's page and gives it this one's, each with all that is tied
  // to it; each control then reports its new page as after a navigation.
  void TradePages(WebBrowser& other);
  // Commands that reach no further than this browser's life.
  std::vector<LinkCommand> Guarded(std::vector<LinkCommand> commands) const;

  std::unique_ptr<WebPage> page_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  std::vector<LinkCommand> link_commands_, new_window_commands_;
  bool following_ = false;
  std::vector<Glib::RefPtr<Gtk::EventController>> page_controllers_;
  sigc::signal<void(int, int)> progress_change_;
  sigc::signal<void(int, bool)> command_state_change_;
  sigc::signal<void()> navigate_complete2_;
  sigc::signal<void(bool&)> new_window2_;
  sigc::signal<void(const std::string&)> link_hover_;
  sigc::signal<void(int)> zoom_scroll_;
  sigc::signal<void(bool)> not_responding_;
  sigc::signal<void(bool)> page_full_screen_;
  sigc::signal<void(const std::string&)> page_taken_;
};

}  // namespace zlv
