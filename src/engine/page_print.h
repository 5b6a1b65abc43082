#pragma once
// Printing a page through the system's print dialog. The settings and the page set-up
// of the last print are offered again for the rest of the run.
#include <webkit/webkit.h>

namespace zlv {

// Shows the print dialog for the operation over the view's window; prints when the
// user accepts, and does nothing otherwise.
void RunPrintDialog(WebKitWebView* view, WebKitPrintOperation* operation);

// The user's own print command on the view's page.
void PrintPage(WebKitWebView* view);

}  // namespace zlv
