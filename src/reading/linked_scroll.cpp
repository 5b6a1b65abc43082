/*
 * Keeps the pages of two panes scrolling together by way of a script put into each. Watch
 * registers a message handler and installs the script, whose messages go through OnMessage to
 * Reported. That stores the sender's sizes and, for a scroll, works out the other pane's top and
 * sends it to the script there. Turning the link off undoes each step of Watch and lets the views
 * go.
 */
#include "reading/linked_scroll.h"

#include <glib.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/own_world.h"
#include "engine/web_browser.h"

namespace zlv {
namespace {

// The script and the signal name in Watch spell this out again; all three must agree or no report
// arrives.
constexpr char kHandler[] = "zelvaneScroll";

// Reports [kind, top, scrollable, view height]: kind 0 for a scroll, 1 for a change of size only.
// A scroll asked for by the program is remembered and its own scroll event not reported.
constexpr char kReporter[] = R"JS((() => {
  if (window.__zelvaneLink) return;
  const post = (kind) => {
    const s = document.scrollingElement || document.documentElement;
    if (!s) return;
    try {
      window.webkit.messageHandlers.zelvaneScroll.postMessage(
          [kind, window.scrollY, Math.max(0, s.scrollHeight - window.innerHeight), window.innerHeight]);
    } catch (e) {}
  };
  let asked = null;
  const onScroll = () => {
    if (asked !== null && Math.abs(window.scrollY - asked) < 1.5) { asked = null; return; }
    asked = null;
    post(0);
  };
  const onSize = () => post(1);
  const sizes = new ResizeObserver(onSize);
  const start = () => { if (document.documentElement) sizes.observe(document.documentElement); onSize(); };
  window.addEventListener('scroll', onScroll, {passive: true});
  window.addEventListener('resize', onSize, {passive: true});
  if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', start); else start();
  window.__zelvaneLink = {
    go(top) {
      const t = Math.round(top);
      if (Math.abs(window.scrollY - t) < 1) return;
      asked = t;
      window.scrollTo({top: t, left: window.scrollX, behavior: 'instant'});
    },
    off() {
      window.removeEventListener('scroll', onScroll);
      window.removeEventListener('resize', onSize);
      sizes.disconnect();
      delete window.__zelvaneLink;
    },
  };
})();)JS";


// Compares what stands before the '#', so "a.html#x" and "a.html#y" are the same. Without a '#',
// find gives npos and substr takes the whole text. An empty address matches nothing, not even
// another empty one.
bool SameAddress(const std::string& a, const std::string& b) {
  if (a.empty()) return false;
  return a.substr(0, a.find('#')) == b.substr(0, b.find('#'));
}

}  // namespace

LinkedScroll::LinkedScroll(WebBrowser& top, WebBrowser& bottom) : panes_{&top, &bottom} {
  // A page traded to the other pane stays watched; a page new to a pane is watched too.
  for (WebBrowser* b : panes_)
    b->signal_page_taken().connect([this, b](const std::string&) {
      // While the link is off nothing is watched; SetOn takes up whatever pages the panes show by
      // then.
      if (on_) Watch(b->view());
    });
}

LinkedScroll::~LinkedScroll() { UnwatchAll(); }

void LinkedScroll::SetOn(bool on) {
  if (on == on_) return;
  on_ = on;
  if (on) {
    // Sizes from an earlier time may be out of date. At 0 a page counts as not yet reported, and
    // the placer is not asked about it as a follower.
    scrollable_ = {0, 0};
    for (WebBrowser* b : panes_) Watch(b->view());
  } else {
    UnwatchAll();
  }
}

void LinkedScroll::Watch(WebKitWebView* view) {
  // A page traded between the panes is already in the list; a second entry would install and later
  // undo everything twice.
  for (const Watched& w : watched_)
    if (w.view == view) return;
  WebKitUserContentManager* manager = webkit_web_view_get_user_content_manager(view);
  // On refusal nothing has been added yet, so there is nothing to undo and the view stays out of
  // the list.
  if (!webkit_user_content_manager_register_script_message_handler(manager, kHandler, kOwnWorld)) {
    g_warning("linked_scroll.cpp: webkit_user_content_manager_register_script_message_handler refused");
    return;
  }
  WebKitUserScript* script = webkit_user_script_new_for_world(kReporter, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                              WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_END, kOwnWorld,
                                                              nullptr, nullptr);
  webkit_user_content_manager_add_script(manager, script);
  const gulong handler = g_signal_connect(manager, "script-message-received::zelvaneScroll", G_CALLBACK(OnMessage), this);
  // Held so that UnwatchAll still has a live view and manager, even if the pane has let the page
  // go.
  g_object_ref(view);
  watched_.push_back({view, script, handler});
  // The page already shown takes it now; later pages at their load.
  RunInOwnWorld(view, kReporter);
}

void LinkedScroll::UnwatchAll() {
  for (const Watched& w : watched_) {
    WebKitUserContentManager* manager = webkit_web_view_get_user_content_manager(w.view);
    g_signal_handler_disconnect(manager, w.handler);
    webkit_user_content_manager_remove_script(manager, w.script);
    webkit_user_script_unref(w.script);
    webkit_user_content_manager_unregister_script_message_handler(manager, kHandler, kOwnWorld);
    // off() also deletes __zelvaneLink. The script returns early while that exists, so a later
    // Watch could not start it again in the same page.
    RunInOwnWorld(w.view, "if (window.__zelvaneLink) window.__zelvaneLink.off();");
    g_object_unref(w.view);
  }
  watched_.clear();
}

int LinkedScroll::PaneOf(WebKitWebView* view) const {
  // Looked up afresh for each report, since a page's pane can change while it is watched.
  for (int i = 0; i < 2; ++i)
    if (panes_[i]->view() == view) return i;
  return -1;
}

void LinkedScroll::OnMessage(WebKitUserContentManager* manager, JSCValue* value, gpointer self) {
  auto* link = static_cast<LinkedScroll*>(self);
  // The signal names only the manager, so the view is found through it.
  for (const Watched& w : link->watched_)
    if (webkit_web_view_get_user_content_manager(w.view) == manager) return link->Reported(w.view, value);
}

void LinkedScroll::Reported(WebKitWebView* view, JSCValue* value) {
  const int from = PaneOf(view);
  // A report may still come from a page that is in neither pane now.
  if (!on_ || from < 0 || !jsc_value_is_array(value)) return;
  auto number = [value](guint i) {
    JSCValue* item = jsc_value_object_get_property_at_index(value, i);
    // An item that is missing or not a number reads as NaN, which isfinite tells apart below.
    const double n = jsc_value_is_number(item) ? jsc_value_to_double(item) : NAN;
    g_object_unref(item);
    return n;
  };
  const double kind = number(0), top = number(1), scrollable = number(2), height = number(3);
  if (!std::isfinite(scrollable)) return;
  // Stored before the kind is looked at: a report of size alone moves nothing, but the next scroll
  // of either pane needs the figure.
  scrollable_[from] = std::max(0.0, scrollable);
  if (std::isfinite(height)) view_[from] = std::max(0.0, height);
  // NaN differs from 0 too, so a report without a proper kind also ends here.
  if (kind != 0) return;
  const int to = 1 - from;
  std::optional<double> target;
  // The placer goes first, but only once the follower is known to have room to scroll. Its answer
  // is held within the page: 1300 on a page that scrolls 900 becomes 900, and -20 becomes 0.
  if (placer_ && std::isfinite(top) && scrollable_[to] > 0) {
    if (const std::optional<double> placed = placer_(from, top, view_[from], view_[to]))
      target = std::clamp(*placed, 0.0, scrollable_[to]);
  }
  const bool same = SameAddress(panes_[from]->CommittedURL(), panes_[to]->CommittedURL());
  if (!target) target = FollowerTop({top, scrollable_[from]}, scrollable_[to], same);
  if (!target) return;
  // The page may not have the script yet, for instance while it loads; the test then skips the
  // move. The number goes over as text with six decimals, and go() rounds it: 412.500000 becomes
  // pixel 413.
  RunInOwnWorld(panes_[to]->view(), "if (window.__zelvaneLink) window.__zelvaneLink.go(" + std::to_string(*target) + ");");
}

}  // namespace zlv
