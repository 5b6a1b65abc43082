#pragma once
// Compare Panes: the text blocks of both panes' pages are read, matched off the window's
// thread, and the differences marked in both pages (blocks only in one page, changed
// blocks with their changed words, moved blocks, and a thin mark where the other page
// has blocks this one lacks). Next and Previous bring both panes to a difference side by
// side, and with Link Scrolling on the panes scroll by content. The reading and the
// marks are the program's own script world's work; the marks are the engine's text
// highlights, so the pages' own markup is never touched and turning it off leaves them
// as they were drawn before.
#include <webkit/webkit.h>

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <sigc++/sigc++.h>

#include "compare/block_match.h"

namespace zlv {

class WebBrowser;
class LinkedScroll;

class ComparePanes {
 public:
  ComparePanes(WebBrowser& first, WebBrowser& second, LinkedScroll& link);
  ~ComparePanes();
  ComparePanes(const ComparePanes&) = delete;
  ComparePanes& operator=(const ComparePanes&) = delete;

  bool On() const { return on_; }
  void SetOn(bool on);
  // Both panes to the next or previous difference; from the first, or the last, when
  // none was shown yet.
  void Next();
  void Previous();

  // What the bar says: "12 differences", "No differences", "Nothing to compare",
  // "Comparing...".
  const std::string& State() const { return state_; }
  sigc::signal<void(const std::string&)>& signal_state() { return state_changed_; }
  // The comparison the marks show; empty while none is made.
  const Comparison& Result() const { return result_; }
  int Shown() const { return shown_; }

 private:
  struct Watched {
    WebKitWebView* view;
    gulong handler;
  };
  void WatchPages();
  void UnwatchPages();
  static void OnLoadChanged(WebKitWebView* view, WebKitLoadEvent event, gpointer self);
  // A comparison is asked for; it comes at most once a second, however often pages change.
  void Again();
  void Read();
  void GotBlocks(int pane, unsigned generation, std::optional<std::vector<TextBlock>> blocks);
  void Compared(unsigned generation, Comparison result);
  void Mark();
  void Unmark();
  void Go(int step);
  void SetState(std::string state);
  std::optional<double> Place(int from, double top, double view, double otherView) const;

  std::array<WebBrowser*, 2> panes_;
  LinkedScroll& link_;
  std::vector<Watched> watched_;
  std::array<std::optional<std::vector<TextBlock>>, 2> read_;
  std::array<std::vector<TextBlock>, 2> blocks_;  // those the result was made of
  Comparison result_;
  bool on_ = false, have_result_ = false;
  unsigned generation_ = 0;
  int shown_ = -1;
  gint64 last_read_ = 0;
  sigc::connection again_;
  std::string state_;
  sigc::signal<void(const std::string&)> state_changed_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  WebKitUserStyleSheet* sheet_ = nullptr;
  std::array<WebKitUserContentManager*, 2> sheet_in_{nullptr, nullptr};
};

}  // namespace zlv
