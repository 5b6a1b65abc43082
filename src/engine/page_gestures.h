#pragma once
// A user's click or key in a view is one gesture, and a page may spend each gesture once
// on each thing a page does only for the user: one new window, one print dialog. The
// next needs the next click or key.
#include <webkit/webkit.h>

namespace zlv {

enum class GestureUse { NewWindow, Print };

// The user clicked in the view or pressed a key in it.
void NoteGesture(WebKitWebView* view);
// True when the user acted in the view in the last moments.
bool RecentGesture(WebKitWebView* view);
// True, once, when there is a recent gesture not yet spent on that use.
bool SpendGesture(WebKitWebView* view, GestureUse use);

}  // namespace zlv
