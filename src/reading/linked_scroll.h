#pragma once
// Link Scrolling: while it is on, a scroll of either pane's page (wheel, keys,
// scrollbar, find, an in-page link) moves the other one to the same share of its page,
// or to the same pixel when both show one address. The pages report their scrolls from
// a script of the program's own world, put into them only while this is on, so a page
// costs nothing for it when it is off. A scroll this makes is marked in the page and
// its echo is not reported back, so the panes never chase each other.
#include <webkit/webkit.h>

#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "reading/scroll_share.h"

namespace zlv {

class WebBrowser;

class LinkedScroll {
 public:
  LinkedScroll(WebBrowser& top, WebBrowser& bottom);
  ~LinkedScroll();
  LinkedScroll(const LinkedScroll&) = delete;
  LinkedScroll& operator=(const LinkedScroll&) = delete;

  bool On() const { return on_; }
  // Off leaves both pages where they are.
  void SetOn(bool on);
  // Where the follower goes instead of the same share of its page: from the leading
  // pane, its top and both views' heights, the follower's top (held within its page
  // here), or nullopt for the same share. None by default.
  using Placer = std::function<std::optional<double>(int from, double top, double view, double otherView)>;
  void SetPlacer(Placer placer) { placer_ = std::move(placer); }

 private:
  struct Watched {
    WebKitWebView* view;  // held while watched
    WebKitUserScript* script;
    gulong handler;
  };
  void Watch(WebKitWebView* view);
  void UnwatchAll();
  // The pane whose page `view` is now (pages trade panes), or -1.
  int PaneOf(WebKitWebView* view) const;
  void Reported(WebKitWebView* view, JSCValue* value);
  static void OnMessage(WebKitUserContentManager* manager, JSCValue* value, gpointer self);

  std::array<WebBrowser*, 2> panes_;
  std::array<double, 2> scrollable_{0, 0};
  std::array<double, 2> view_{0, 0};  // each page's view height, as last reported
  Placer placer_;
  std::vector<Watched> watched_;
  bool on_ = false;
};

}  // namespace zlv
