#pragma once
// Reader View of a page: Mozilla's Readability finds the page's article, in the
// program's own script world and on a copy of the document, so the page's scripts see
// nothing of it; the article is then shown as a page of its own after the page in the
// view's history, so Back (or the same command) returns to the page as it was, scroll
// and all, and find, print, save, zoom and the two-pane features work on it as on any page.
#include <webkit/webkit.h>

#include <functional>

namespace zlv {

// Whether the view shows a reader page now.
bool ShowsReaderView(WebKitWebView* view);

// On a page: its article in reader view, `done(true)`; a page without one stays as it
// is, `done(false)`. On a reader page: back to the page, `done(true)`. `done` is not
// called if the view goes away first.
void ToggleReaderView(WebKitWebView* view, bool dark, std::function<void(bool)> done);

}  // namespace zlv
