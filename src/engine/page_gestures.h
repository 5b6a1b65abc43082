#pragma once
// What the user did in a view. A user's click or key in it is one gesture, and a page
// may spend each gesture once on each thing a page does only for the user: one new
// window, one print dialog; the next needs the next click or key. And the addresses the
// user asked the view for, which the download rules read.
#include <webkit/webkit.h>

#include <string>

namespace zlv {

enum class GestureUse { NewWindow, Print };

// The user clicked in the view or pressed a key in it.
void NoteGesture(WebKitWebView* view);
// True when the user acted in the view in the last moments.
bool RecentGesture(WebKitWebView* view);
// True, once, when there is a recent gesture not yet spent on that use.
bool SpendGesture(WebKitWebView* view, GestureUse use);

// The user asked the view for this address (typed it, chose it, clicked it): a download
// it turns into starts without a question.
void NoteUserAsked(WebKitWebView* view, const std::string& uri);
bool UserAsked(WebKitWebView* view, const std::string& uri);
// The user chose to save this address (an image, a link) from the page's menu: the
// download it starts asks where to save it. Taken once.
void NoteUserSavesAs(WebKitWebView* view, const std::string& uri);
bool TakeUserSavesAs(WebKitWebView* view, const std::string& uri);

}  // namespace zlv
