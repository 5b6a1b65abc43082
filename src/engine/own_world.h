#pragma once
// The script world of the program's own scripts in a page (Link Scrolling, Compare
// Panes): the page's scripts share its document but never its variables.
#include <webkit/webkit.h>

#include <string>

namespace zlv {

inline constexpr char kOwnWorld[] = "zelvane";

// Runs the script in the page's document in the program's world, not waiting for it. A
// page still without a document takes nothing; that is only logged for debugging.
void RunInOwnWorld(WebKitWebView* view, const std::string& script);

}  // namespace zlv
