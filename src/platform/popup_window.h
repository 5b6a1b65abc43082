#pragma once
#include <webkit/webkit.h>

namespace zlv {

// A small top-level browser window for a page's new window, related to its opener so
// that pop-ups that talk back (sign-in windows) work. It closes when the page closes it.
WebKitWebView* OpenPopupWindow(WebKitWebView* opener);

}  // namespace zlv
