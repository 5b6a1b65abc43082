#pragma once
// Each pane's page and back/forward history (the engine's session state), kept beside
// the engine's options: while the program runs, within a second of each navigation, so
// that a crash loses none; at a close, to open again at the next start when the options
// ask for it. A copy that runs beside another neither opens nor keeps them: the first
// copy's pages are its own.
#include <sigc++/connection.h>
#include <webkit/webkit.h>

#include <functional>
#include <optional>
#include <string>

namespace zlv {

class WebBrowser;

// Opens the pane's kept page, with its history, or else the home page. `pane` names
// what was kept ("top", "bottom"). `open`, when given, opens a page of its own in place
// of either; the kept history stays behind it, for Back.
void StartBrowser(WebBrowser& browser, const std::string& pane, const std::function<void()>& open = nullptr);
// At a close: keeps the pane's page and history when the options ask for them, and
// forgets what an earlier close kept when they do not.
void KeepBrowserSession(WebBrowser& browser, const std::string& pane);
// Forgets every pane's kept pages.
void ForgetBrowserSessions();

// The start of a run of the copy that keeps the pages: it marks that it runs, and says
// whether an earlier run left its mark, that is, did not close properly. A private copy
// neither looks nor marks, and gets false.
bool BeginRun();
// A proper close: the mark goes (after the pages are kept).
void EndRun();

// The pages a pane kept, as its file holds them now; nullopt when there are none.
std::optional<std::string> ReadKeptPages(const std::string& pane);
// Whether kept pages hold more than the home page alone: anything worth bringing back.
bool HoldsMoreThanHome(const std::string& kept);
// Brings the pane back to pages read by ReadKeptPages: its history, and its current page
// loaded as Back or Forward would. False when they cannot be shown.
bool RestoreBrowser(WebBrowser& browser, const std::string& kept);

// While the program runs: every change of the pane's page or history is written to its
// file within a second, off the window's thread (nothing, in a private copy). Ends when
// the object goes or Stop is called.
class PagesKeptWhileRunning {
 public:
  PagesKeptWhileRunning(WebBrowser& browser, std::string pane);
  ~PagesKeptWhileRunning();
  PagesKeptWhileRunning(const PagesKeptWhileRunning&) = delete;
  PagesKeptWhileRunning& operator=(const PagesKeptWhileRunning&) = delete;
  // No more writes; those already handed on reach the disk before it returns.
  void Stop();

 private:
  void Soon();
  void Write();
  // Listens to the history of the page the pane shows now (another after Swap Panes).
  void Follow();
  void Unfollow();
  WebBrowser& browser_;
  std::string pane_;
  std::string written_;  // what was last handed on, to write only what changed
  sigc::connection navigated_, taken_, timer_;
  WebKitBackForwardList* list_ = nullptr;
  gulong list_changed_ = 0;
};

// Waits until every page handed on has reached the disk.
void FlushKeptPages();

}  // namespace zlv
