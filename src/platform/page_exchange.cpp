#include "platform/page_exchange.h"

#include <webkit/webkit.h>

#include "platform/web_browser.h"

namespace zlv {
namespace {

// Shows the current entry of a restored history; a browser with no history shows an
// empty page rather than keep the page it had.
void ShowCurrentEntry(WebKitWebView* view) {
  WebKitBackForwardList* list = webkit_web_view_get_back_forward_list(view);
  if (WebKitBackForwardListItem* item = webkit_back_forward_list_get_current_item(list))
    webkit_web_view_go_to_back_forward_list_item(view, item);
  else
    webkit_web_view_load_uri(view, "about:blank");
}

}  // namespace

void ExchangePages(WebBrowser& a, WebBrowser& b) {
  if (&a == &b) return;
  WebKitWebViewSessionState* sa = webkit_web_view_get_session_state(a.view());
  WebKitWebViewSessionState* sb = webkit_web_view_get_session_state(b.view());
  webkit_web_view_stop_loading(a.view());
  webkit_web_view_stop_loading(b.view());
  webkit_web_view_restore_session_state(a.view(), sb);
  webkit_web_view_restore_session_state(b.view(), sa);
  webkit_web_view_session_state_unref(sa);
  webkit_web_view_session_state_unref(sb);
  ShowCurrentEntry(a.view());
  ShowCurrentEntry(b.view());
}

}  // namespace zlv
