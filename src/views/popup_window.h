#pragma once
#include <webkit/webkit.h>

#include <vector>

#include "engine/link_commands.h"

namespace zlv {

// A small top-level browser window for a page's new window, related to its opener so
// that pop-ups that talk back (sign-in windows) work. Its page is a WebBrowser like a
// pane's, set up by the same factory with all of a pane's guards; it opens no further
// windows. Its caption is its
// page's title; it closes when the page closes it, and with Ctrl+W. Its page's context
// menu offers the link commands on its links.
WebKitWebView* OpenPopupWindow(WebKitWebView* opener, const std::vector<LinkCommand>& linkCommands);

}  // namespace zlv
