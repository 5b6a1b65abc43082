#pragma once
// What a page may not do on its own in any of the program's views: print without a
// click (or twice for one), or use the location, notifications, camera, microphone or
// clipboard without the user allowing it for its host.
#include <webkit/webkit.h>

#include <string>

namespace zlv {

// Called once for every view the program makes.
void GuardPage(WebKitWebView* view);

// The host of the view's page, as the prompts name it.
std::string PageHost(WebKitWebView* view);

}  // namespace zlv
